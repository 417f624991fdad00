// Reading the action bindings file and turning presses into actions.
#include "framework/ActionBindings.h"

#include "kelJSON/kelJSONStream.h"

#include <SDL3/SDL_gamepad.h>
#include <SDL3/SDL_scancode.h>

#include <iostream>

namespace Vellmarch::Utils
{
  namespace
  {
    // One built-in default: the action's label, keyboard scancode and gamepad button.
    struct Binding
    {
      const char* labelID;
      SDL_Scancode key;
      SDL_GamepadButton button;
    };

    // The same as data/base/action_bindings.json; a test keeps the two equal.
    constexpr Binding BuiltInBindings[NumberOfPlayerActions] = {
      {"MoveForward", SDL_SCANCODE_W, SDL_GAMEPAD_BUTTON_DPAD_UP},
      {"MoveBackward", SDL_SCANCODE_S, SDL_GAMEPAD_BUTTON_DPAD_DOWN},
      {"TurnLeft", SDL_SCANCODE_Q, SDL_GAMEPAD_BUTTON_DPAD_LEFT},
      {"TurnRight", SDL_SCANCODE_E, SDL_GAMEPAD_BUTTON_DPAD_RIGHT},
      {"StrafeLeft", SDL_SCANCODE_A, SDL_GAMEPAD_BUTTON_LEFT_SHOULDER},
      {"StrafeRight", SDL_SCANCODE_D, SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER},
      {"RestartMap", SDL_SCANCODE_R, SDL_GAMEPAD_BUTTON_NORTH},
    };
  }

  bool LoadActionBindings(const std::string& path, PlayerActionMap& actions)
  {
    kelJSON::kelJSONData root;
    kelJSON::kelJSONStream stream;
    // A file that cannot be parsed returns false and leaves the map untouched.
    if (!stream.ParseFile(path, root, kelJSON::kelJSONType::JSON))
      return false;

    // The root is an array of objects whose four fields are read as strings and converted; stoul
    // or stoi throws on text that is not a number.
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
      // An entry overwrites any earlier one of the same type, and the current key and button
      // restart at the defaults: ID 3 fills type 2.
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

  PlayerAction BuiltInActionBinding(PlayerActionType type)
  {
    // Indexes the table by the type's number, so the type must be below NumberOfPlayerActions.
    const Binding& binding = BuiltInBindings[static_cast<std::size_t>(type)];
    PlayerAction action;
    action.labelID = binding.labelID;
    action.type = static_cast<std::uint32_t>(type);
    action.key = action.defaultKey = binding.key;
    action.button = action.defaultButton = binding.button;
    return action;
  }

  void AddMissingActionBindings(PlayerActionMap& actions)
  {
    std::string added;
    for (int number = 0; number < NumberOfPlayerActions; ++number)
    {
      const auto type = static_cast<PlayerActionType>(number);
      // try_emplace keeps any loaded binding and only adds absent ones; added IDs are reported
      // one-based, for example "3, 5" when types 2 and 4 were missing.
      if (actions.try_emplace(type, BuiltInActionBinding(type)).second)
        added += (added.empty() ? "" : ", ") + std::to_string(number + 1);
    }
    if (!added.empty())
      std::cout << "Using built-in bindings for action IDs: " << added << "\n";
  }

  bool ActivateBoundActions(const SDL_Event& event, PlayerActionMap& actions)
  {
    bool activated = false;
    // Key repeats are skipped, so holding a key activates its actions once per press.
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
      // Only the button number is compared, so a press on any gamepad counts; every action bound
      // to the input is set active, and none is cleared here.
      for (auto& [type, action] : actions)
      {
        if (action.button == static_cast<int>(event.gbutton.button))
          action.active = activated = true;
      }
    }
    return activated;
  }
}
