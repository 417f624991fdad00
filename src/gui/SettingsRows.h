// How the settings pages draw a row: the label on the left and, on the right, a value
// between two arrows, a check box or a volume bar; and the OK and Cancel buttons, which
// share the last line.
#pragma once

#include "gui/GUI.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace Vellmarch
{
  class Font;
  class MenuPointer;
  class Mesh;
  class Program;
  class TextureHandle;
  struct StateContext;

  namespace SettingsRows
  {
    // Horizontal places of a page, in pixels from the centre of the window.
    struct Columns
    {
      // Start of the label.
      float label = 0.0f;
      // Centres of the arrows around a value.
      float leftArrow = 0.0f;
      float rightArrow = 0.0f;
      // Centre of the value between the arrows.
      float value = 0.0f;
      // Centre of the check box.
      float checkbox = 0.0f;
    };

    // Where "OK" and "Cancel" are centred on their line, from the centre of the window,
    // before the font's centring halves it.
    constexpr float OKOffset = -268.0f;
    constexpr float CancelOffset = 168.0f;

    // What a row draws with: the quad and program for pictures and the menu font.
    struct Painter
    {
      StateContext& context;
      Program& program;
      Mesh& quad;
      Font& font;
    };

    void RenderLabel(const Painter& painter, const Columns& columns, const std::string& label,
                     const glm::vec4& color, float textY);
    // The arrows tinted with the row's colour, centred on pictureY; the value between them.
    void RenderSelection(const Painter& painter, const Columns& columns, TextureHandle& arrows,
                         const std::string& value, const glm::vec4& color, float pictureY, float textY);
    // Layer 1 when checked, else layer 0, centred on pictureY.
    void RenderCheckbox(const Painter& painter, const Columns& columns, TextureHandle& checkbox, bool checked,
                        std::optional<glm::vec4> tint, float pictureY);
    // "[ label ]" when active, centred at the offset, in the widget's colour.
    void RenderButton(const Painter& painter, const GUI::Widget& widget, const std::string& label, float offset,
                      float textY);

    // The row's line for the mouse, from the label to the right end of the row, and its two
    // arrows on top of it when the row has them (the arrows' texture array).
    void PointRow(MenuPointer& pointer, const Painter& painter, const Columns& columns, int item, float textY,
                  float pictureY, const TextureHandle* arrows);
    // The button's text for the mouse, as RenderButton draws it.
    void PointButton(MenuPointer& pointer, const Painter& painter, const GUI::Widget& widget, const std::string& label,
                     float offset, float textY, int item);
  }
}
