// Where the pieces of a screen's control hints go: icons, key-cap labels and texts in
// window pixels, for the line and the one-item-per-line styles.
#pragma once

#include "gui/ScreenHelper.h"

#include <SDL3/SDL_scancode.h>
#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Vellmarch
{
  struct HintPlacement
  {
    enum class Kind : std::uint8_t
    {
      // An icon centred on the position.
      Icon = 0,
      // A key name drawn on a blank key cap, black; the position is its first baseline start.
      Label = 1,
      // A hint's text, white.
      Text = 2
    };

    Kind kind = Kind::Icon;
    // The hint the piece belongs to: its place in the screen's items.
    std::size_t item = 0;
    // The icon layer.
    unsigned layer = 0;
    std::string text;
    glm::vec2 position{0.0f};
  };

  struct HintLayoutInput
  {
    float windowWidth = 0.0f;
    float windowHeight = 0.0f;
    // The size of one icon of the icon texture.
    float iconTextureWidth = 0.0f;
    float iconTextureHeight = 0.0f;
    bool gamepad = false;
    float scale = 1.0f;
    // The screen's texts by item id.
    std::map<std::string, std::string> texts;
    std::function<float(const std::string&)> textWidth;
    // The font's line height: a hint's text can be clicked over the whole line.
    float lineHeight = 0.0f;
  };

  // Where a click on a hint goes: one box over its icons, its key-cap label and its text.
  struct HintClickArea
  {
    SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
  };

  // The half size of every icon: an icon covers twice these.
  glm::vec2 HintIconSize(const HintLayoutInput& input);

  // The pieces in drawing order. Throws the standard bad-optional-access error for an item
  // that has icons only for the other device, and in the one-per-line style for an item
  // without any icons.
  std::vector<HintPlacement> LayOutScreenHelper(const ScreenHelperResult& screen, const HintLayoutInput& input);

  // The boxes of the hints that have a key, from the pieces as they are drawn.
  std::vector<HintClickArea> HintClickAreas(const ScreenHelperResult& screen, const HintLayoutInput& input,
                                            const std::vector<HintPlacement>& pieces);
}
