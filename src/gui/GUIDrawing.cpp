// The drawing helpers of GUI: pictures, message boxes and control hints in window pixels.
#include "gui/GUI.h"

#include "core/StateContext.h"
#include "framework/Framework.h"
#include "gui/MenuPointer.h"
#include "gui/ScreenHelper.h"
#include "gui/ScreenHelperLayout.h"
#include "render/Mesh.h"
#include "render/Program.h"
#include "resources/TextureHandle.h"
#include "text/Font.h"
#include "text/LocalizationManager.h"
#include "text/Utils.h"

#include <glad/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace Vellmarch
{
  namespace
  {
    // White at full alpha, in the 0 to 255 components every colour here uses; it is the default
    // tint and the value the colour uniforms are reset to after a draw.
    const glm::vec4 White(255.0f, 255.0f, 255.0f, 255.0f);
    const glm::vec4 Black(0.0f, 0.0f, 0.0f, 255.0f);

    // Orthographic camera in window pixels: bottom is given as the window height and top as 0, so
    // y grows downward. In a 1280 by 720 window the pixel (640, 360) lands at the clip-space
    // centre; the near and far planes of -1 and 1 keep quads at z = 0 visible.
    glm::mat4 PixelProjection(const Framework& framework)
    {
      return glm::ortho(0.0f, static_cast<float>(framework.mWindowWidth), static_cast<float>(framework.mWindowHeight),
                        0.0f, -1.0f, 1.0f);
    }
  }

  // The program is switched on only when it is not already in use. Depth testing is off while the
  // quad is drawn, so it shows over the scene, and is switched back on at the end whatever its
  // state was before.
  void GUI::RenderTexture(Framework* framework, Program* program, Mesh* mesh, TextureHandle* texture, const int& layer,
                          float width, float height, float x, float y, std::optional<glm::vec4> color)
  {
    if (!program->IsInUse())
      program->Use();
    glDisable(GL_DEPTH_TEST);

    // The mesh is scaled by (width, height) and then moved to (x, y). With width 100 and height 50
    // at (400, 300), a mesh vertex at (1, 1) lands on pixel (500, 350).
    const glm::mat4 model =
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(x, y, 0.0f)), glm::vec3(width, height, 1.0f));
    program->SetUniform("camera", PixelProjection(*framework));
    program->SetUniform("transform", model);
    program->SetUniform("useLighting", 0);
    program->SetUniform("useSecondTexture", 0);

    // For texture arrays, the plain 2D target is unbound first so only the array is bound on unit
    // 0. The layer picks the picture, and only this branch applies the colour argument.
    if (texture->mIsArray)
    {
      glBindTexture(GL_TEXTURE_2D, 0);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D_ARRAY, texture->mTextureID);
      program->SetUniform("useTextureArray", 1);
      program->SetUniform("vlmTextureArray[0].textureArrayLayer", layer);
      program->SetUniform("vlmTextureArray[0].color", color.value_or(White));
      program->SetUniform("vlmTextureArray[0].textureArray", 0);
      mesh->Render();
      // The array binding is cleared and the layer (-1) and colours (white) are reset, so the next
      // draw with this program does not inherit this layer or tint.
      glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
      program->SetUniform("useTextureArray", 0);
      program->SetUniform("vlmTextureArray[0].textureArrayLayer", -1);
      program->SetUniform("vlmTextureArray[0].color", White);
      program->SetUniform("vlmTexture[0].color", White);
    }
    else
    {
      // Plain textures ignore the colour argument: the tint is always white.
      glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, texture->mTextureID);
      program->SetUniform("useTextureArray", 0);
      program->SetUniform("vlmTexture[0].color", White);
      program->SetUniform("vlmTexture[0].normalTexture", 0);
      mesh->Render();
    }
    glEnable(GL_DEPTH_TEST);
  }

  void GUI::RenderModalDialog(Framework* framework, Program* program, Mesh* mesh, Font* font,
                              const std::vector<std::string>& lines, const std::string& yesLabel,
                              const std::string& noLabel, const glm::vec4& yesColor, const glm::vec4& noColor,
                              const glm::vec4& textColor, TextureHandle* background, float width, float height,
                              MenuPointer* pointer)
  {
    const float windowWidth = static_cast<float>(framework->mWindowWidth);
    const float windowHeight = static_cast<float>(framework->mWindowHeight);
    // The background is drawn first, centred on the window at layer 0, so the text drawn
    // afterwards lies over it.
    RenderTexture(framework, program, mesh, background, 0, width, height, windowWidth * 0.5f, windowHeight * 0.5f);

    // Buttons need both labels; an empty label gives a text-only box, as MenuDrawing::RenderDialog
    // asks for by passing two empty labels.
    const bool withButtons = !yesLabel.empty() && !noLabel.empty();
    // The block height adds one newline's height when there are buttons, so the buttons count in
    // the vertical centring.
    float blockHeight = 0.0f;
    for (const auto& line : lines)
      blockHeight += static_cast<float>(font->GetTextHeight(line));
    if (withButtons)
      blockHeight += static_cast<float>(font->GetTextHeight("\n"));

    // Every line advances by the height of " ", not by its own measured height.
    const float lineHeight = static_cast<float>(font->GetTextHeight(" "));
    // Rounded down to a whole pixel row: a 720-pixel window with a 100-pixel block starts at y =
    // 310.
    float y = std::floor((windowHeight - blockHeight) * 0.5f);
    for (const auto& line : lines)
    {
      font->RenderText(line, Font::HorizontalAlignment::Center, Font::VerticalAlignment::None, glm::vec3(0.0f, y, 0.0f),
                       windowWidth, windowHeight, textColor, true);
      y += lineHeight;
    }
    if (!withButtons)
      return;
    // One blank line between the message and the buttons, matching the newline added to the block
    // height.
    y += lineHeight;
    // The buttons sit symmetrically left and right of the centre, because centred text takes x as
    // an offset from the middle. The 288 and 6 pixel sizes are scaled to the window by
    // Utils::ScaleSize.
    const float buttonOffset = Utils::ScaleSize(288.0f, windowWidth);
    const float buttonY = y + Utils::ScaleSize(6.0f, windowHeight);
    font->RenderText(yesLabel, Font::HorizontalAlignment::Center, Font::VerticalAlignment::None,
                     glm::vec3(-buttonOffset, buttonY, 0.0f), windowWidth, windowHeight, yesColor, true);
    font->RenderText(noLabel, Font::HorizontalAlignment::Center, Font::VerticalAlignment::None,
                     glm::vec3(buttonOffset, buttonY, 0.0f), windowWidth, windowHeight, noColor, true);
    if (!pointer)
      return;
    // The pointer gets the same offsets and baseline as the drawn labels, so its click areas cover
    // the visible buttons.
    pointer->AddText(0, MenuPointer::Part::Yes, *font, yesLabel, Font::HorizontalAlignment::Center, -buttonOffset,
                     buttonY, windowWidth);
    pointer->AddText(0, MenuPointer::Part::No, *font, noLabel, Font::HorizontalAlignment::Center, buttonOffset, buttonY,
                     windowWidth);
  }

  void GUI::RenderScreenHelperText(StateContext* context, Program* program, Mesh* mesh, Font* font,
                                   const std::string& helperID, float scale, MenuPointer* pointer)
  {
    // Nothing is drawn without a context, a screen helper or its icon texture, or (below) an entry
    // for helperID.
    if (!context || !context->screenHelper || !context->screenHelper->mTexture)
      return;
    const ScreenHelperResult* screen = context->screenHelper->GetScreenHelper(helperID);
    if (!screen)
      return;
    Framework* framework = context->framework;
    TextureHandle* icons = context->screenHelper->mTexture;
    // The layout gets the window and icon-texture sizes, whether game controllers are present, the
    // scale, the localized texts of helperID, and a width measure bound to this font.
    HintLayoutInput input;
    input.windowWidth = static_cast<float>(framework->mWindowWidth);
    input.windowHeight = static_cast<float>(framework->mWindowHeight);
    input.iconTextureWidth = static_cast<float>(icons->mWidth);
    input.iconTextureHeight = static_cast<float>(icons->mHeight);
    input.gamepad = framework->mHasGameControllers;
    input.scale = scale;
    input.texts = context->localizationManager->GetSectionItems(helperID);
    input.textWidth = [font](const std::string& text) { return static_cast<float>(font->GetTextWidth(text)); };
    input.lineHeight = static_cast<float>(font->GetLineHeight());

    const glm::vec2 iconSize = HintIconSize(input);
    const std::vector<HintPlacement> pieces = LayOutScreenHelper(*screen, input);
    // The boxes come from the pieces drawn, so a click lands where the player sees the hint.
    if (pointer)
      for (const HintClickArea& area : HintClickAreas(*screen, input, pieces))
        pointer->AddHint(area.left, area.top, area.right, area.bottom, area.key);
    // Icon positions are the centres given to RenderTexture, with iconSize as its half width and
    // half height. The layer picks the icon in the icon array.
    for (const HintPlacement& piece : pieces)
    {
      const glm::vec3 position(piece.position, 0.0f);
      switch (piece.kind)
      {
      case HintPlacement::Kind::Icon:
        RenderTexture(framework, program, mesh, icons, static_cast<int>(piece.layer), iconSize.x, iconSize.y,
                      piece.position.x, piece.position.y);
        break;
      // Labels are drawn black and plain texts white, both left-aligned at their position and
      // without the centring flag.
      case HintPlacement::Kind::Label:
        font->RenderText(piece.text, Font::HorizontalAlignment::None, Font::VerticalAlignment::None, position,
                         input.windowWidth, input.windowHeight, Black, false);
        break;
      case HintPlacement::Kind::Text:
        font->RenderText(piece.text, Font::HorizontalAlignment::None, Font::VerticalAlignment::None, position,
                         input.windowWidth, input.windowHeight, White, false);
        break;
      }
    }
  }
}
