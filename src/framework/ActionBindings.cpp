#include "framework/ActionBindings.h"

#include "kelJSON/kelJSONStream.h"

namespace Vellmarch::Utils
{
  bool LoadActionBindings(const std::string& path, PlayerActionMap& actions)
  {
    kelJSON::kelJSONData root;
    kelJSON::kelJSONStream stream;
    if (!stream.ParseFile(path, root, kelJSON::kelJSONType::JSON))
      return false;

    const std::size_t count = root.arraySize();
    for (std::size_t i = 0; i < count; ++i)
    {
      kelJSON::kelJSONData& element = root[i];
      const std::string label = element["LabelID"].toString();
      const unsigned long id = std::stoul(element["ID"].toString());
      const int defaultKey = std::stoi(element["DefaultKey"].toString());
      const int defaultButton = std::stoi(element["DefaultButton"].toString());

      // IDs count from 1; ID 0 wraps to 255, a key no gameplay reads.
      const auto type = static_cast<PlayerActionType>(static_cast<std::uint8_t>(id - 1));
      PlayerAction& action = actions[type];
      action.labelID = label;
      action.type = static_cast<std::uint32_t>(id - 1);
      action.defaultKey = defaultKey;
      action.defaultButton = defaultButton;
      action.key = defaultKey;
      action.button = defaultButton;
      action.active = false;
      action.bindingLocked = false;
    }
    return true;
  }

  bool ActivateBoundActions(const SDL_Event& event, PlayerActionMap& actions)
  {
    bool activated = false;
    if (event.type == SDL_EVENT_KEY_DOWN && !event.key.repeat)
    {
      for (auto& [type, action] : actions)
      {
        if (action.key == static_cast<int>(event.key.scancode))
          action.active = activated = true;
      }
    }
    else if (event.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN)
    {
      for (auto& [type, action] : actions)
      {
        if (action.button == static_cast<int>(event.gbutton.button))
          action.active = activated = true;
      }
    }
    return activated;
  }
}
