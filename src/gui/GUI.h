// The widgets of one menu screen, read from its menu definition file, with the selection
// and the name-field editing; and the drawing helpers every menu and the HUD share.
#pragma once

#include <SDL3/SDL_events.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelJSON
{
  struct kelJSONData;
}

namespace Vellmarch
{
  class Font;
  class Framework;
  class MenuPointer;
  class Mesh;
  class Program;
  class TextureHandle;
  struct StateContext;

  class GUI
  {
  public:
    enum class WidgetType : std::uint8_t
    {
      Button = 0,
      Checkbox = 1,
      Scrollbar = 2,
      TextField = 3,
      Selection = 4,
      KeyBtnSelection = 5
    };

    struct Widget
    {
      std::string id;
      // Empty for the rows generated after a KeyBtnSelection.
      std::string labelID;
      WidgetType type = WidgetType::Button;
      // Only the controls menu stores a player action here.
      std::optional<std::int32_t> actionIndex;
      // Scrollbars only: true for "Vertical".
      std::optional<bool> verticalStyle;
      bool isActive = false;
      // Shown, but cannot be selected.
      bool isDisabled = false;
    };

    struct ModalDialog
    {
      std::uint32_t id = 0;
      // The localization section whose items are the message lines.
      std::string messageID;
      // Yes and no caption, present with a button selection.
      std::optional<std::vector<std::string>> buttonLabelIDs;
      // "Yes" or "No": the button selected when the dialog opens.
      std::optional<std::string> buttonSelection;
    };

    // The longest name the text field takes, in Latin-9 characters.
    static constexpr int MaxTextFieldLength = 18;

    // The questions a widget's "EnableCondition" names, each answering whether the widget
    // is enabled now; the screen that reads the menu supplies them.
    using EnableConditions = std::map<std::string, std::function<bool()>>;

    // False, with no widgets, if the file cannot be read or parsed; throws on a file that
    // is read but wrong (a condition not among the given ones too), and when no widget is
    // enabled.
    bool Init(const std::string& menuFile, const EnableConditions& conditions = {});

    // Edits the text while the given field is the selected widget.
    void UpdateTextField(const SDL_Event& event, std::string& text, const std::string& fieldID, int& cursor);

    // The dialogs of a screen; none if the file cannot be read. Throws on a wrong file.
    static std::vector<ModalDialog> LoadModalDialogs(const std::string& path);

    // Drawing helpers, in window pixels with the origin at the top left.

    // Centred on (x, y), covering 2 x width by 2 x height pixels. The colour tints layers of
    // texture arrays only.
    static void RenderTexture(Framework* framework, Program* program, Mesh* mesh, TextureHandle* texture,
                              const int& layer, float width, float height, float x, float y,
                              std::optional<glm::vec4> color = std::nullopt);
    // A message box centred in the window, with a yes and a no button when both labels are
    // given; the buttons are given to the pointer, if any.
    static void RenderModalDialog(Framework* framework, Program* program, Mesh* mesh, Font* font,
                                  const std::vector<std::string>& lines, const std::string& yesLabel,
                                  const std::string& noLabel, const glm::vec4& yesColor, const glm::vec4& noColor,
                                  const glm::vec4& textColor, TextureHandle* background, float width, float height,
                                  MenuPointer* pointer = nullptr);
    // The control hints of a screen, as the screen helper configuration defines them; the
    // hints that have a key are given to the pointer, if any, where they are drawn.
    static void RenderScreenHelperText(StateContext* context, Program* program, Mesh* mesh, Font* font,
                                       const std::string& helperID, float scale, MenuPointer* pointer = nullptr);

    std::vector<std::shared_ptr<Widget>> mWidgets;
    // The id of the widget the cursor is on; empty while a modal dialog is shown.
    std::string mSelectedWidgetID;

  private:
    // Appends the widget an element of the file describes (a KeyBtnSelection stands for a run).
    void AppendWidgets(const EnableConditions& conditions, const kelJSON::kelJSONData& element);
  };
}
