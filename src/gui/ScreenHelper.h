// The control hints of every screen (which key or gamepad-button icons to show, with which
// text), read once at start-up from the hint configuration.
#pragma once

#include "framework/PlayerAction.h"

#include <SDL3/SDL_scancode.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vellmarch
{
  class ResourceManager;
  class TextureHandle;

  enum class ScreenHelperStyle : std::uint8_t
  {
    Line = 0,
    OneItemPerLine = 1,
    // Draws nothing.
    Undefined = 2
  };

  // One hint: icons, an optional key-cap label and a text.
  struct HelperItem
  {
    // Layers of the icon texture (the file counts from 1).
    std::optional<std::vector<unsigned>> keyboardIconIDs;
    std::optional<std::vector<unsigned>> controllerIconIDs;
    // Drawn on a blank key cap.
    std::optional<std::string> labelID;
    std::optional<float> labelOffsetX;
    std::optional<Utils::PlayerActionType> actionType;
    std::optional<unsigned> lineNumber;
    std::optional<bool> hackItem;
    std::string textID;
    // The key a click on the hint stands for ("Key", an SDL key name); none: not clickable.
    std::optional<SDL_Scancode> key;
  };

  // One screen's hint line.
  struct ScreenHelperResult
  {
    std::vector<std::shared_ptr<HelperItem>> items;
    std::optional<float> keyboardX;
    std::optional<float> controllerX;
    std::optional<bool> multipleLines;
    // Offsets from the window centre, without and with a gamepad.
    float keyboardY = 0.0f;
    float controllerY = 0.0f;
    ScreenHelperStyle style = ScreenHelperStyle::Undefined;
  };

  class ScreenHelper
  {
  public:
    // Reads the configuration resource of that name. Throws on a missing or wrong entry.
    bool Init(ResourceManager* resourceManager, const std::string& configName);
    // Null for an id the configuration does not define.
    ScreenHelperResult* GetScreenHelper(const std::string& id) const;

    // The icons; icon n is layer n.
    TextureHandle* mTexture = nullptr;
    std::map<std::string, std::shared_ptr<ScreenHelperResult>> mScreenHelpers;
  };
}
