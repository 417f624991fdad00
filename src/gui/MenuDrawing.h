// How the button menus draw their title, items and dialogs, shared by the main menu and
// the in-game menu.
#pragma once

#include "gui/GUI.h"

#include <glm/glm.hpp>

#include <string>
#include <utility>
#include <vector>

namespace Vellmarch
{
  class Font;
  class MenuPointer;
  class Mesh;
  class Program;
  class TextureHandle;
  struct StateContext;

  namespace MenuDrawing
  {
    inline const glm::vec4 TitleColor(255.0f, 96.0f, 0.0f, 255.0f);
    inline const glm::vec4 ItemColor(223.0f, 128.0f, 72.0f, 255.0f);
    inline const glm::vec4 ActiveItemColor(255.0f, 255.0f, 255.0f, 255.0f);
    inline const glm::vec4 DisabledItemColor(64.0f, 64.0f, 64.0f, 255.0f);
    inline const glm::vec4 DialogTextColor = ItemColor;
    // The size of the menu texts.
    constexpr unsigned FontSize = 48;

    // White when active, else the item colour; grey when disabled.
    glm::vec4 WidgetColor(const GUI::Widget& widget);

    // The blank lines the main and in-game menus leave for the text below their buttons.
    inline const std::string ButtonListSpacing = "\n\n\n\n\n\n\n";

    // The title and the buttons of the localization section, centred across the window;
    // the active one in brackets. The block is centred as if the spacing text followed it.
    // Answers the baseline below the last item. The buttons are given to the pointer, if any.
    float RenderButtonList(StateContext& context, const GUI& gui, Font& font, const std::string& section,
                           const std::string& spacing = ButtonListSpacing, MenuPointer* pointer = nullptr);

    // A placeholder and the text it stands for. The text is used as it is.
    using Placeholder = std::pair<std::string, std::string>;

    // The lines of the dialog's message section over the dialog picture; in each line the
    // first placeholder that occurs is filled in. A click anywhere answers it as Return does.
    void RenderDialog(StateContext& context, Program* program, Mesh* mesh, Font& font, TextureHandle* background,
                      const GUI::ModalDialog& dialog, const std::vector<Placeholder>& placeholders = {},
                      MenuPointer* pointer = nullptr);

    // Every occurrence of each placeholder replaced by its text.
    std::string FillPlaceholders(const std::string& text, const std::vector<Placeholder>& placeholders);

    // Darkens the whole window (alpha 255 hides it): the picture drawn black over a quad
    // that spans the window with identity matrices. Leaves depth testing off.
    void RenderVeil(Program& program, const Mesh& windowQuad, const TextureHandle& picture, float alpha);

    // White lines centred across the window, the block centred vertically; each line
    // advances by one line height. The placeholders are filled in as the lines are drawn.
    void RenderCentredLines(StateContext& context, Font& font, const std::vector<std::string>& lines,
                            const std::vector<Placeholder>& placeholders = {});
  }
}
