// Menu widgets read from a menu definition, selection and name editing.
#include "gui/GUI.h"

#include "kelJSON/kelJSONStream.h"
#include "text/Utils.h"

#include <SDL3/SDL_scancode.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <variant>

namespace Vellmarch
{
  namespace
  {
    using kelJSON::kelJSONData;

    GUI::WidgetType WidgetTypeFromText(const std::string& text)
    {
      // Matching is exact and case-sensitive; an unknown name throws, and Init rewraps the error.
      static const std::pair<const char*, GUI::WidgetType> types[] = {
          {"Button", GUI::WidgetType::Button},       {"Checkbox", GUI::WidgetType::Checkbox},
          {"Scrollbar", GUI::WidgetType::Scrollbar}, {"TextField", GUI::WidgetType::TextField},
          {"Selection", GUI::WidgetType::Selection}, {"KeyBtnSelection", GUI::WidgetType::KeyBtnSelection}};
      for (const auto& [name, type] : types)
        if (text == name)
          return type;
      throw std::runtime_error("Could not find given widget type: " + text);
    }

    // "true" or "false" as a stream reads boolean words; anything else is false.
    bool BooleanWord(const std::string& text)
    {
      std::istringstream stream(text);
      bool value = false;
      // With boolalpha only the words "true" and "false" parse; "1" or "TRUE" fails, so the widget
      // gets false.
      stream >> std::boolalpha >> value;
      return !stream.fail() && value;
    }

    bool IsDisabledBy(const std::string& condition, const GUI::EnableConditions& conditions)
    {
      // A condition name missing from the table, or one mapped to an empty function, throws; a
      // condition that returns false disables the widget.
      const auto found = conditions.find(condition);
      if (found == conditions.end() || !found->second)
        throw std::runtime_error("Could not find given condition: " + condition);
      return !found->second();
    }

    bool IsKeyDown(const SDL_Event& event, SDL_Scancode scancode)
    {
      return event.type == SDL_EVENT_KEY_DOWN && event.key.scancode == scancode;
    }

    GUI::ModalDialog ReadModalDialog(const kelJSONData& element)
    {
      if (!element.contains("ID"))
        throw std::runtime_error("ID property is needed for modal dialog!");
      if (!element.contains("MessageID"))
        throw std::runtime_error("MessageID property is needed for modal dialog!");

      GUI::ModalDialog dialog;
      // std::get throws bad_variant_access when the ID is not stored as an unsigned integer, and
      // LoadModalDialogs rewraps that error.
      dialog.id = std::get<kelJSON::kelJSONValueIndex::UInt>(element["ID"].mValue);
      if (dialog.id == 0)
        throw std::runtime_error("0 is not a valid ID - The ID must be greater than 0!");
      dialog.messageID = element["MessageID"].toString();
      if (dialog.messageID.empty())
        throw std::runtime_error("Message ID must not be empty!");

      // Both button labels are required only when ButtonSelection is present; without it the
      // dialog keeps its default selection and labels.
      if (element.contains("ButtonSelection"))
      {
        if (!element.contains("YesButtonLabelID"))
          throw std::runtime_error(
              "YesButtonLabelID property is needed for modal dialog with ButtonSelection property!");
        if (!element.contains("NoButtonLabelID"))
          throw std::runtime_error(
              "NoButtonLabelID property is needed for modal dialog with ButtonSelection property!");
        const std::string selection = element["ButtonSelection"].toString();
        if (selection.empty())
          throw std::runtime_error("The button selection value must not be empty!");
        if (selection != "Yes" && selection != "No")
          throw std::runtime_error(selection +
                                   " is not a valid button selection value - The button selection value must be "
                                   "\"Yes\" or \"No\"!");
        dialog.buttonSelection = selection;
        // Index 0 holds the Yes label and index 1 the No label.
        dialog.buttonLabelIDs =
            std::vector<std::string>{element["YesButtonLabelID"].toString(), element["NoButtonLabelID"].toString()};
      }
      return dialog;
    }
  }

  bool GUI::Init(const std::string& menuFile, const EnableConditions& conditions)
  {
    // Cleared before parsing, so a file that fails to parse leaves no widgets and returns false
    // without throwing.
    mWidgets.clear();
    kelJSONData root;
    if (!kelJSON::kelJSONStream().ParseFile(menuFile, root, kelJSON::kelJSONType::JSON))
      return false;

    try
    {
      // The root is read as an array of widget objects, appended in file order.
      const std::size_t count = root.arraySize();
      for (std::size_t index = 0; index < count; ++index)
        AppendWidgets(conditions, root[index]);
    }
    catch (const std::exception& error)
    {
      throw std::runtime_error(std::string("Error while parsing menu JSON file: ") + error.what());
    }

    // At least one enabled widget is required; rows added for KeyBtnSelection count toward this
    // too.
    if (std::none_of(mWidgets.begin(), mWidgets.end(), [](const auto& widget) { return !widget->isDisabled; }))
      throw std::runtime_error("All widgets are disabled which is not allowed! At least one widget must be enabled!");
    return true;
  }

  void GUI::AppendWidgets(const EnableConditions& conditions, const kelJSONData& element)
  {
    if (!element.contains("ID"))
      throw std::runtime_error("ID property is needed for widget!");
    if (!element.contains("Type"))
      throw std::runtime_error("Type property is needed for widget!");
    if (!element.contains("LabelID"))
      throw std::runtime_error("LabelID property is needed for widget!");

    auto widget = std::make_shared<Widget>();
    widget->id = element["ID"].toString();
    if (widget->id.empty())
      throw std::runtime_error("The ID must not be empty!");
    widget->labelID = element["LabelID"].toString();
    if (widget->labelID.empty())
      throw std::runtime_error("The label ID must not be empty!");
    if (element.contains("IsActive"))
      widget->isActive = BooleanWord(element["IsActive"].toString());
    if (element.contains("EnableCondition"))
      widget->isDisabled = IsDisabledBy(element["EnableCondition"].toString(), conditions);
    widget->type = WidgetTypeFromText(element["Type"].toString());
    if (widget->type == WidgetType::Scrollbar && element.contains("Style"))
    {
      const std::string style = element["Style"].toString();
      if (style != "Horizontal" && style != "Vertical")
        throw std::runtime_error("Could not find given scrollbar style: " + style);
      widget->verticalStyle = style == "Vertical";
    }
    // Added before its extra rows, so those rows follow it directly in mWidgets.
    mWidgets.push_back(widget);

    if (widget->type != WidgetType::KeyBtnSelection)
      return;
    if (!element.contains("TotalNumberOfSelections"))
      throw std::runtime_error(
          "The \"KeyBtnSelection\" widget type is missing the required \"TotalNumberOfSelections\" property!");
    // For example, ID "10" with 3 selections adds rows "11" and "12" after it, and only "11"
    // starts active; with 0 or 1 selections no rows are added and the ID need not be numeric.
    const unsigned long selections = std::stoul(element["TotalNumberOfSelections"].toString());
    const int baseID = selections > 1 ? std::stoi(widget->id) : 0;
    for (unsigned long k = 1; k < selections; ++k)
    {
      auto row = std::make_shared<Widget>();
      row->id = std::to_string(baseID + static_cast<int>(k));
      row->type = WidgetType::KeyBtnSelection;
      row->isActive = k == 1;
      mWidgets.push_back(row);
    }
  }

  void GUI::UpdateTextField(const SDL_Event& event, std::string& text, const std::string& fieldID, int& cursor)
  {
    if (mSelectedWidgetID != fieldID)
      return;
    const int length = static_cast<int>(text.size());
    // Clamped first, so a cursor left over from longer text cannot point past the end.
    cursor = std::clamp(cursor, 0, length);

    if (IsKeyDown(event, SDL_SCANCODE_BACKSPACE))
    {
      // Backspace removes the character before the cursor and moves the cursor back onto its
      // place.
      if (cursor >= 1)
        text.erase(static_cast<std::size_t>(--cursor), 1);
    }
    else if (IsKeyDown(event, SDL_SCANCODE_HOME))
      cursor = 0;
    else if (IsKeyDown(event, SDL_SCANCODE_DELETE))
    {
      // Delete removes the character under the cursor and leaves the cursor where it is.
      if (cursor < length)
        text.erase(static_cast<std::size_t>(cursor), 1);
    }
    else if (IsKeyDown(event, SDL_SCANCODE_END))
      cursor = length;
    else if (IsKeyDown(event, SDL_SCANCODE_RIGHT))
    {
      // Right stops at the end of the text and never moves past MaxTextFieldLength.
      if (cursor < MaxTextFieldLength && cursor < length)
        ++cursor;
    }
    else if (IsKeyDown(event, SDL_SCANCODE_LEFT))
    {
      if (cursor >= 1)
        --cursor;
    }
    else if (event.type == SDL_EVENT_TEXT_INPUT && event.text.text)
    {
      // After conversion to Latin-9 each character is one byte, so the cursor and the length limit
      // count characters.
      const std::string typed = Utils::UTF8ToLatin9(event.text.text);
      // Input that would push the text past MaxTextFieldLength is dropped whole, never cut short;
      // empty converted text is ignored.
      if (typed.empty() || text.size() + typed.size() > static_cast<std::size_t>(MaxTextFieldLength))
        return;
      text.insert(static_cast<std::size_t>(cursor), typed);
      cursor += static_cast<int>(typed.size());
    }
  }

  std::vector<GUI::ModalDialog> GUI::LoadModalDialogs(const std::string& path)
  {
    std::vector<ModalDialog> dialogs;
    kelJSONData root;
    // A missing or unparsable file gives an empty list, while a malformed entry inside a parsed
    // file throws.
    if (!kelJSON::kelJSONStream().ParseFile(path, root, kelJSON::kelJSONType::JSON))
      return dialogs;
    try
    {
      const std::size_t count = root.arraySize();
      for (std::size_t index = 0; index < count; ++index)
        dialogs.push_back(ReadModalDialog(root[index]));
    }
    catch (const std::exception& error)
    {
      throw std::runtime_error(std::string("Error while parsing menu modal dialog JSON file: ") + error.what());
    }
    return dialogs;
  }
}
