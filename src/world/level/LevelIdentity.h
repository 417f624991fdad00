// A level's name by what can be played in it, the same however the level is drawn: the outside,
// the cells the player can never reach and the walls that touch none of them are dropped, and of
// the eight turnings and mirrorings of what is left the least is taken. A level re-drawn,
// renamed, moved in its pack or found in two packs keeps its key. Solutions kept under the key
// are written in the key's own orientation and turned back for the level at hand.
#pragma once

#include "world/level/LevelText.h"
#include "world/rules/Direction.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Vellmarch
{
  // One of the eight symmetries of the grid: the axes swapped first, then each mirrored.
  struct GridSymmetry
  {
    bool swapAxes = false;
    bool mirrorX = false;
    bool mirrorY = false;

    Rules::Direction Apply(Rules::Direction direction) const;
    Rules::Direction Undo(Rules::Direction direction) const;
    // 0 to 7, for passing the symmetry on as a number; FromCode takes any number modulo 8.
    int Code() const;
    static GridSymmetry FromCode(int code);
  };

  struct LevelIdentity
  {
    // "level:" and 16 hex digits of a hash over the least orientation of the playable part.
    std::string key;
    // Turns the level as read into the orientation the key was made from.
    GridSymmetry symmetry;

    static LevelIdentity Of(const TextLevel& level);

    // Solution letters of the level as read, turned into the key's orientation, and back;
    // anything but the eight move letters is kept as it is.
    std::string ToKeyOrientation(std::string_view solution) const;
    std::string FromKeyOrientation(std::string_view solution) const;
  };
}
