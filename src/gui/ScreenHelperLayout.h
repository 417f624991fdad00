// Where the pieces of a screen's control hints go: icons, key-cap labels and texts in
// window pixels, for the line and the one-item-per-line styles.
#pragma once

#include "gui/ScreenHelper.h"

#include <glm/glm.hpp>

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
  };

  // The half size of every icon: an icon covers twice these.
  glm::vec2 HintIconSize(const HintLayoutInput& input);

  // The pieces in drawing order. Throws the standard bad-optional-access error for an item
  // that has icons only for the other device, and in the one-per-line style for an item
  // without any icons.
  std::vector<HintPlacement> LayOutScreenHelper(const ScreenHelperResult& screen, const HintLayoutInput& input);
}
