// Reading the control hints of every screen.
#include "gui/ScreenHelper.h"

#include "kelJSON/kelJSONData.h"
#include "resources/ConfigHandle.h"
#include "resources/ResourceManager.h"
#include "resources/TextureHandle.h"

#include <SDL3/SDL_keyboard.h>

#include <stdexcept>

namespace Vellmarch
{
  namespace
  {
    using kelJSON::kelJSONData;

    ScreenHelperStyle StyleFromText(const std::string& text)
    {
      // Exact, case-sensitive match; any other text, the empty one included, gives Undefined.
      if (text == "Line")
        return ScreenHelperStyle::Line;
      if (text == "OneItemPerLine")
        return ScreenHelperStyle::OneItemPerLine;
      return ScreenHelperStyle::Undefined;
    }

    std::optional<float> OptionalNumber(const kelJSONData& object, const char* key)
    {
      // An absent key gives nullopt; a present one is converted through its text with std::stod,
      // which throws std::invalid_argument when the text does not begin with a number.
      if (!object.contains(key))
        return std::nullopt;
      return static_cast<float>(std::stod(object[key].toString()));
    }

    // The file counts icons from 1.
    std::optional<std::vector<unsigned>> IconList(const kelJSONData& icons, const char* key)
    {
      if (!icons.contains(key))
        return std::nullopt;
      const kelJSONData& list = icons[key];
      std::vector<unsigned> ids;
      const std::size_t count = list.arraySize();
      for (std::size_t index = 0; index < count; ++index)
        ids.push_back(static_cast<unsigned>(std::stoul(list[index].toString())) - 1);
      return ids;
    }

    std::shared_ptr<HelperItem> ReadItem(const kelJSONData& element, bool needsLineNumber)
    {
      auto item = std::make_shared<HelperItem>();
      item->textID = element["TextID"].toString();
      if (element.contains("IconIDs"))
      {
        const kelJSONData& icons = element["IconIDs"];
        item->keyboardIconIDs = IconList(icons, "Keyboard");
        item->controllerIconIDs = IconList(icons, "Controller");
      }
      if (element.contains("LabelID"))
      {
        item->labelID = element["LabelID"].toString();
        // LabelOffsetX is read only when LabelID is present; otherwise it is ignored.
        item->labelOffsetX = OptionalNumber(element, "LabelOffsetX");
      }
      if (element.contains("ActionTypeID"))
        item->actionType = static_cast<Utils::PlayerActionType>(std::stoul(element["ActionTypeID"].toString()) - 1);
      if (element.contains("HackItem"))
        item->hackItem = element["HackItem"].convertTo<bool>(false, false);
      if (element.contains("Key"))
      {
        const std::string name = element["Key"].toString();
        const SDL_Scancode key = SDL_GetScancodeFromName(name.c_str());
        // SDL_GetScancodeFromName answers SDL_SCANCODE_UNKNOWN for an unrecognised name; throwing
        // stops start-up, so a misspelt key cannot leave a hint silently unclickable.
        if (key == SDL_SCANCODE_UNKNOWN)
          throw std::runtime_error("Unknown key name in screen helper item: " + name);
        item->key = key;
      }
      if (needsLineNumber)
      {
        if (!element.contains("LineNumber"))
          throw std::runtime_error(
              "MultipleLines is defined for this screen helper, but LineNumber is missing for current item!");
        // std::stoul throws std::invalid_argument on text that does not begin with a number.
        item->lineNumber = static_cast<unsigned>(std::stoul(element["LineNumber"].toString()));
      }
      return item;
    }

    std::shared_ptr<ScreenHelperResult> ReadScreen(const kelJSONData& element)
    {
      auto screen = std::make_shared<ScreenHelperResult>();
      screen->style = StyleFromText(element["Style"].toString());
      screen->controllerX = OptionalNumber(element, "ControllerX");
      // ControllerY and KeyboardY are required, while both X values are optional.
      screen->controllerY = static_cast<float>(std::stod(element["ControllerY"].toString()));
      screen->keyboardX = OptionalNumber(element, "KeyboardX");
      screen->keyboardY = static_cast<float>(std::stod(element["KeyboardY"].toString()));
      if (element.contains("MultipleLines"))
        screen->multipleLines = element["MultipleLines"].convertTo<bool>(false, false);

      const kelJSONData& items = element["Items"];
      const std::size_t count = items.arraySize();
      for (std::size_t index = 0; index < count; ++index)
        screen->items.push_back(ReadItem(items[index], screen->multipleLines.has_value()));
      return screen;
    }
  }

  bool ScreenHelper::Init(ResourceManager* resourceManager, const std::string& configName)
  {
    const ConfigHandle* config = resourceManager->GetResource<ConfigHandle>(ResourceType::ConfigFile, configName);
    // The hints are needed on every screen, so a file that could not be read ends the start.
    if (!config->mData)
      throw std::runtime_error("Screen helper file could not be loaded: " + config->mFilePath);
    const kelJSONData& root = *config->mData;
    if (!root.contains("TextureID"))
      throw std::runtime_error("TextureID property not defined!");
    if (!root.contains("Items"))
      throw std::runtime_error("Items property not defined!");

    // Only the existence of TextureID is checked above; the icons are loaded as a texture array.
    mTexture = resourceManager->GetResource<TextureHandle>(ResourceType::TextureArray, root["TextureID"].toString());
    const kelJSONData& screens = root["Items"];
    const std::size_t count = screens.arraySize();
    for (std::size_t index = 0; index < count; ++index)
    {
      const kelJSONData& element = screens[index];
      auto screen = ReadScreen(element);
      // try_emplace keeps the first screen read for an ID, so a later duplicate is parsed and then
      // dropped.
      mScreenHelpers.try_emplace(element["ID"].toString(), std::move(screen));
    }
    // Always true: every failure is reported by throwing.
    return true;
  }

  ScreenHelperResult* ScreenHelper::GetScreenHelper(const std::string& id) const
  {
    const auto found = mScreenHelpers.find(id);
    // The pointer is owned by the map's shared_ptr and stays valid while this ScreenHelper keeps
    // that entry.
    return found == mScreenHelpers.end() ? nullptr : found->second.get();
  }
}
