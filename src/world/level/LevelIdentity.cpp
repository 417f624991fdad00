// Normalising a level to its playable part in its least orientation, and hashing that.
#include "world/level/LevelIdentity.h"

#include "world/level/LevelCheck.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <vector>

namespace Vellmarch
{
  namespace
  {
    // Written for a cell that holds nothing the game can reach; floor is a space.
    constexpr char Nothing = '~';

    // Applying swaps the axes, then mirrors x, then mirrors y. For example, with swap and mirror
    // x, east (1,0) becomes (0,1), and undoing (0,1) gives (1,0) again.
    Rules::Direction Turn(Rules::Direction direction, bool swapAxes, bool mirrorX, bool mirrorY, bool undo)
    {
      Rules::Step step = Rules::StepOf(direction);
      // Undoing mirrors first and swaps last: the reverse order of applying.
      if (swapAxes && !undo)
        step = {step.dy, step.dx};
      if (mirrorX)
        step.dx = -step.dx;
      if (mirrorY)
        step.dy = -step.dy;
      if (swapAxes && undo)
        step = {step.dy, step.dx};
      return Rules::DirectionOfStep(step.dx, step.dy);
    }

    // The cells the game can reach, as the level's characters, Nothing elsewhere.
    struct PlayablePart
    {
      int width = 0;
      int height = 0;
      std::vector<char> cells;

      char At(int x, int y) const { return cells[static_cast<std::size_t>(x + y * width)]; }
    };

    // Keeps the inside cells and the walls beside them in the four directions, cropped to their
    // bounding box; corner walls and all else become Nothing. InsideCells throws LevelProblem for
    // an unplayable level, and that escapes from LevelIdentity::Of.
    PlayablePart PlayablePartOf(const TextLevel& level)
    {
      const int width = level.Width();
      const int height = level.Height();
      const std::vector<bool> inside = LevelCheck::InsideCells(level);
      const auto isInside = [&](int x, int y)
      { return x >= 0 && y >= 0 && x < width && y < height && inside[static_cast<std::size_t>(x + y * width)]; };
      std::vector<char> kept(inside.size(), Nothing);
      int left = width;
      int top = height;
      int right = -1;
      int bottom = -1;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
          const bool wallTouchingInside = level.CharAt(x, y) == '#' && (isInside(x - 1, y) || isInside(x + 1, y) ||
                                                                         isInside(x, y - 1) || isInside(x, y + 1));
          if (!isInside(x, y) && !wallTouchingInside)
            continue;
          kept[static_cast<std::size_t>(x + y * width)] = level.CharAt(x, y);
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      // The player's cell is always inside, so the box is never empty.
      PlayablePart part{right - left + 1, bottom - top + 1, {}};
      part.cells.reserve(static_cast<std::size_t>(part.width * part.height));
      for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
          part.cells.push_back(kept[static_cast<std::size_t>(x + y * width)]);
      return part;
    }

    // The part as seen through the symmetry: its size, then its cells row by row.
    std::string Written(const PlayablePart& part, const GridSymmetry& symmetry)
    {
      const int width = symmetry.swapAxes ? part.height : part.width;
      const int height = symmetry.swapAxes ? part.width : part.height;
      // The size prefix keeps a 2x3 part apart from a 3x2 part whose cells read the same.
      std::string text = std::to_string(width) + "x" + std::to_string(height) + ":";
      text.reserve(text.size() + static_cast<std::size_t>(width * height));
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
          // Each output cell is mapped back through the mirrors, and then through the swap, to the
          // part cell it shows.
          const int unmirroredX = symmetry.mirrorX ? width - 1 - x : x;
          const int unmirroredY = symmetry.mirrorY ? height - 1 - y : y;
          text += symmetry.swapAxes ? part.At(unmirroredY, unmirroredX) : part.At(unmirroredX, unmirroredY);
        }
      return text;
    }

    std::string TurnLetters(std::string_view solution, const GridSymmetry& symmetry, bool undo)
    {
      std::string turned(solution);
      for (char& letter : turned)
        if (const std::optional<Rules::Direction> direction = Rules::DirectionOfLetter(letter))
        {
          const Rules::Direction to = undo ? symmetry.Undo(*direction) : symmetry.Apply(*direction);
          // Characters that name no direction stay as they are. An upper-case letter stays a push
          // letter, any other a step letter.
          letter = std::isupper(static_cast<unsigned char>(letter)) ? Rules::PushLetter(to) : Rules::StepLetter(to);
        }
      return turned;
    }
  }

  Rules::Direction GridSymmetry::Apply(Rules::Direction direction) const
  {
    return Turn(direction, swapAxes, mirrorX, mirrorY, false);
  }

  Rules::Direction GridSymmetry::Undo(Rules::Direction direction) const
  {
    return Turn(direction, swapAxes, mirrorX, mirrorY, true);
  }

  int GridSymmetry::Code() const
  {
    // Bits: 4 swaps the axes, 2 mirrors x, 1 mirrors y, giving codes 0 to 7.
    return (swapAxes ? 4 : 0) + (mirrorX ? 2 : 0) + (mirrorY ? 1 : 0);
  }

  GridSymmetry GridSymmetry::FromCode(int code)
  {
    // Wraps any integer into 0 to 7, for example -1 to 7 and 9 to 1.
    const int bits = (code % 8 + 8) % 8;
    return {(bits & 4) != 0, (bits & 2) != 0, (bits & 1) != 0};
  }

  LevelIdentity LevelIdentity::Of(const TextLevel& level)
  {
    const PlayablePart part = PlayablePartOf(level);
    LevelIdentity identity;
    std::string least;
    // The eight codes cover every rotation and reflection of the grid. The least text wins, and a
    // tie keeps the lower code, so a symmetric level gets its smallest code.
    for (int code = 0; code < 8; ++code)
    {
      const GridSymmetry symmetry = GridSymmetry::FromCode(code);
      std::string written = Written(part, symmetry);
      if (code == 0 || written < least)
      {
        least = std::move(written);
        identity.symmetry = symmetry;
      }
    }
    // The same byte hash as ContentKey, but over the normalised text. Rotated or mirrored copies,
    // and scenery beyond the kept walls, give the same key.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : least)
    {
      hash ^= static_cast<unsigned char>(c);
      hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    identity.key = std::string("level:") + hex;
    return identity;
  }

  // Maps solution letters into the orientation the key was taken in; FromKeyOrientation maps them
  // back through Undo.
  std::string LevelIdentity::ToKeyOrientation(std::string_view solution) const
  {
    return TurnLetters(solution, symmetry, false);
  }

  std::string LevelIdentity::FromKeyOrientation(std::string_view solution) const
  {
    return TurnLetters(solution, symmetry, true);
  }
}
