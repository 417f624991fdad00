// Drawing a settings row: label, value between arrows, box or bar.
#include "gui/SettingsRows.h"

#include "core/StateContext.h"
#include "framework/Framework.h"
#include "gui/MenuDrawing.h"
#include "resources/TextureHandle.h"
#include "text/Font.h"
#include "text/Utils.h"

#include <cmath>

namespace Vellmarch::SettingsRows
{
  namespace
  {
    float WindowWidth(const Painter& painter)
    {
      return static_cast<float>(painter.context.framework->mWindowWidth);
    }

    float WindowHeight(const Painter& painter)
    {
      return static_cast<float>(painter.context.framework->mWindowHeight);
    }

    // A picture of a texture array at its scaled size, centred on (x, y).
    void RenderPicture(const Painter& painter, TextureHandle& texture, int layer, float x, float y,
                       std::optional<glm::vec4> tint)
    {
      // Width and height are scaled separately, each against its own window dimension, from the
      // texture's own pixel size, while x and y are passed on as given, so callers supply window
      // pixels for the centre.
      const float width = WindowWidth(painter);
      const float height = WindowHeight(painter);
      GUI::RenderTexture(painter.context.framework, &painter.program, &painter.quad, &texture, layer,
                         Utils::ScaleSize(static_cast<float>(texture.mWidth), width),
                         Utils::ScaleSize(static_cast<float>(texture.mHeight), height), x, y, tint);
    }
  }

  void RenderLabel(const Painter& painter, const Columns& columns, const std::string& label, const glm::vec4& color,
                   float textY)
  {
    // Columns are offsets from the window's centre, so the label starts at half the width plus its
    // scaled column; with VerticalAlignment::None, textY is used as given.
    const float width = WindowWidth(painter);
    painter.font.RenderText(label, Font::HorizontalAlignment::Left, Font::VerticalAlignment::None,
                            glm::vec3(width * 0.5f + Utils::ScaleSize(columns.label, width), textY, 0.0f), width,
                            WindowHeight(painter), color, true);
  }

  void RenderSelection(const Painter& painter, const Columns& columns, TextureHandle& arrows, const std::string& value,
                       const glm::vec4& color, float pictureY, float textY)
  {
    const float width = WindowWidth(painter);
    const float centre = width * 0.5f;
    // Layer 0 of the arrows array is drawn at the left column and layer 1 at the right, both
    // tinted with the row's colour.
    RenderPicture(painter, arrows, 0, centre + Utils::ScaleSize(columns.leftArrow, width), pictureY, color);
    RenderPicture(painter, arrows, 1, centre + Utils::ScaleSize(columns.rightArrow, width), pictureY, color);
    const float valueWidth = static_cast<float>(painter.font.GetTextWidth(value));
    // The value is centred on the window centre plus the scaled value column: x = (width +
    // 2·scaled − textWidth) / 2. For example, width 1280, scaled column 200 and text 100 wide give
    // x = round(1580 / 2) = 790, so the text spans 790 to 890 around 840; the result is rounded to
    // a whole pixel.
    const float x = std::round(((width + Utils::ScaleSize(2.0f * columns.value, width)) - valueWidth) * 0.5f);
    painter.font.RenderText(value, Font::HorizontalAlignment::None, Font::VerticalAlignment::None,
                            glm::vec3(x, textY, 0.0f), width, WindowHeight(painter), color, true);
  }

  void RenderCheckbox(const Painter& painter, const Columns& columns, TextureHandle& checkbox, bool checked,
                      std::optional<glm::vec4> tint, float pictureY)
  {
    const float width = WindowWidth(painter);
    // A checked box draws layer 1 and an unchecked one layer 0; the tint may be empty and is
    // passed on unchanged.
    RenderPicture(painter, checkbox, checked ? 1 : 0, width * 0.5f + Utils::ScaleSize(columns.checkbox, width),
                  pictureY, tint);
  }

  void RenderButton(const Painter& painter, const GUI::Widget& widget, const std::string& label, float offset,
                    float textY)
  {
    const float width = WindowWidth(painter);
    // Unlike the other pieces, x is the scaled offset alone, without the half window width added,
    // and placement is left to Center alignment. This is why OKOffset and CancelOffset are given
    // as the header describes.
    painter.font.RenderText(widget.isActive ? "[ " + label + " ]" : label, Font::HorizontalAlignment::Center,
                            Font::VerticalAlignment::None, glm::vec3(Utils::ScaleSize(offset, width), textY, 0.0f),
                            width, WindowHeight(painter), MenuDrawing::WidgetColor(widget), true);
  }
}
