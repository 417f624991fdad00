// Drawing a button menu's title, items and dialogs.
#include "gui/MenuDrawing.h"

#include "core/StateContext.h"
#include "framework/Framework.h"
#include "render/Mesh.h"
#include "render/Program.h"
#include "resources/TextureHandle.h"
#include "text/Font.h"
#include "text/LocalizationManager.h"
#include "text/Utils.h"

#include <glad/gl.h>

#include <cmath>

namespace Vellmarch::MenuDrawing
{
  namespace
  {
    // The pattern that matches the text exactly.
    std::string EscapedPattern(const std::string& text)
    {
      // Every regex metacharacter gets a backslash, so "{name}" becomes "\{name\}" and
      // Utils::Replace matches the placeholder literally.
      std::string pattern;
      for (const char c : text)
      {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
          pattern += '\\';
        pattern += c;
      }
      return pattern;
    }

    // A replacement that is taken literally: "$" would otherwise name parts of the match.
    std::string LiteralReplacement(const std::string& text)
    {
      // Each "$" is doubled: "$5" becomes "$$5", which the replacement reads back as the literal
      // "$5".
      std::string replacement;
      for (const char c : text)
      {
        if (c == '$')
          replacement += '$';
        replacement += c;
      }
      return replacement;
    }

    // Only the first placeholder found in the line is replaced, at every place it occurs. With
    // {"%a","x"} then {"%b","y"}, the line "%a and %b" becomes "x and %b".
    std::string FillFirstPlaceholder(const std::string& line, const std::vector<Placeholder>& placeholders)
    {
      for (const auto& [placeholder, value] : placeholders)
        if (line.find(placeholder) != std::string::npos)
          return Utils::Replace(line, EscapedPattern(placeholder), LiteralReplacement(value));
      return line;
    }
  }

  glm::vec4 WidgetColor(const GUI::Widget& widget)
  {
    // Disabled takes precedence over active.
    if (widget.isDisabled)
      return DisabledItemColor;
    return widget.isActive ? ActiveItemColor : ItemColor;
  }

  float RenderButtonList(StateContext& context, const GUI& gui, Font& font, const std::string& section,
                         const std::string& spacing)
  {
    const LocalizationManager& texts = *context.localizationManager;
    const float width = static_cast<float>(context.framework->mWindowWidth);
    const float height = static_cast<float>(context.framework->mWindowHeight);
    const auto textHeight = [&font](const std::string& text) { return static_cast<float>(font.GetTextHeight(text)); };

    // The total starts with the spacing text's height, so the spacing counts in the centring.
    float total = textHeight(spacing);
    for (const auto& widget : gui.mWidgets)
      total += textHeight(texts.GetString(section, widget->labelID));
    // Only half the total is taken off: with a height of 720 and a total of 400, y = floor((720 -
    // 200) / 2) = 260.
    float y = std::floor((height - total * 0.5f) * 0.5f);

    // The title sits one newline's height above the first item.
    font.RenderText(texts.GetString(section, "Title"), Font::HorizontalAlignment::Center, Font::VerticalAlignment::None,
                    glm::vec3(0.0f, y - textHeight("\n"), 0.0f), width, height, TitleColor, true);
    for (const auto& widget : gui.mWidgets)
    {
      // Widgets that are not buttons keep their row but draw nothing.
      if (widget->type == GUI::WidgetType::Button)
      {
        const std::string label = texts.GetString(section, widget->labelID);
        font.RenderText(widget->isActive ? "[ " + label + " ]" : label, Font::HorizontalAlignment::Center,
                        Font::VerticalAlignment::None, glm::vec3(0.0f, y + Utils::ScaleSize(6.0f, height), 0.0f), width,
                        height, WidgetColor(*widget), true);
      }
      // Every widget advances y by the height of " ", so the returned value lies one row past the
      // last widget.
      y += textHeight(" ");
    }
    return y;
  }

  void RenderDialog(StateContext& context, Program* program, Mesh* mesh, Font& font, TextureHandle* background,
                    const GUI::ModalDialog& dialog, const std::vector<Placeholder>& placeholders)
  {
    std::vector<std::string> lines;
    // The lines follow the section's item order; the item ids are not used.
    for (const auto& [id, line] : context.localizationManager->GetSectionItems(dialog.messageID))
      lines.push_back(FillFirstPlaceholder(line, placeholders));
    const float width = static_cast<float>(context.framework->mWindowWidth);
    const float height = static_cast<float>(context.framework->mWindowHeight);
    // The two empty labels leave the dialog without buttons. The background's pixel size is scaled
    // to the window and passed as RenderModalDialog's width and height.
    GUI::RenderModalDialog(context.framework, program, mesh, &font, lines, "", "", DialogTextColor, DialogTextColor,
                           DialogTextColor, background, Utils::ScaleSize(static_cast<float>(background->mWidth), width),
                           Utils::ScaleSize(static_cast<float>(background->mHeight), height));
  }

  std::string FillPlaceholders(const std::string& text, const std::vector<Placeholder>& placeholders)
  {
    // Unlike FillFirstPlaceholder, each placeholder is applied in turn to the text already filled,
    // so a value containing a later placeholder is replaced as well.
    std::string filled = text;
    for (const auto& [placeholder, value] : placeholders)
      if (filled.find(placeholder) != std::string::npos)
        filled = Utils::Replace(filled, EscapedPattern(placeholder), LiteralReplacement(value));
    return filled;
  }

  void RenderVeil(Program& program, const Mesh& windowQuad, const TextureHandle& picture, float alpha)
  {
    if (!program.IsInUse())
      program.Use();
    glDisable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture.mTextureID);
    // Identity camera and transform: the quad's vertices are used directly as clip-space
    // coordinates.
    program.SetUniform("camera", glm::mat4(1.0f));
    program.SetUniform("transform", glm::mat4(1.0f));
    program.SetUniform("useLighting", 0);
    program.SetUniform("useSecondTexture", 0);
    program.SetUniform("useTextureArray", 0);
    // The picture is tinted black; only alpha varies.
    program.SetUniform("vlmTexture[0].color", glm::vec4(0.0f, 0.0f, 0.0f, alpha));
    program.SetUniform("vlmTexture[0].normalTexture", 0);
    windowQuad.Render();
  }

  void RenderCentredLines(StateContext& context, Font& font, const std::vector<std::string>& lines,
                          const std::vector<Placeholder>& placeholders)
  {
    const float width = static_cast<float>(context.framework->mWindowWidth);
    const float height = static_cast<float>(context.framework->mWindowHeight);
    // Nothing is drawn for an empty list.
    if (lines.empty())
      return;
    float total = 0.0f;
    for (const auto& line : lines)
      total += static_cast<float>(font.GetTextHeight(line));
    // The block is centred using the sum of the lines' heights, but each line advances by the
    // height of " ".
    float y = std::floor((height - total) / 2.0f);
    const float lineHeight = static_cast<float>(font.GetTextHeight(" "));
    for (const auto& line : lines)
    {
      font.RenderText(FillPlaceholders(line, placeholders), Font::HorizontalAlignment::Center,
                      Font::VerticalAlignment::None, glm::vec3(0.0f, y, 0.0f), width, height, ActiveItemColor, true);
      y += lineHeight;
    }
  }
}
