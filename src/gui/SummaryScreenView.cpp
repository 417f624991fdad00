// Drawing the summary screens over the frozen map.
#include "gui/SummaryScreenView.h"

#include "core/StateContext.h"
#include "render/Program.h"
#include "resources/ResourceManager.h"
#include "resources/TextureHandle.h"
#include "text/Font.h"
#include "text/FontManager.h"
#include "text/LocalizationManager.h"

#include <glad/gl.h>

namespace Vellmarch
{
  namespace
  {
    // Lets a little of the map show through.
    constexpr float VeilAlpha = 204.0f;
  }

  SummaryScreenView::SummaryScreenView(StateContext* context, const std::string& section, const std::string& helperID)
    : mContext(context), mHelperID(helperID)
  {
    // The veil's texture is fetched once here and kept as a raw pointer owned by the resource
    // manager.
    mBackgroundTexture = mContext->resourceManager->GetResource<TextureHandle>(ResourceType::Texture, "NoBackground");
    // The texts are copied in the order the section yields them, and the ids are dropped.
    for (const auto& [id, text] : mContext->localizationManager->GetSectionItems(section))
      mTexts.push_back(text);
    mProgram = Program::LoadFromFile("data/shaders/main.vert", "data/shaders/main.frag");
    // Two quads are built: the one made with false serves the veil, and the one made with true
    // serves the hint icons.
    mBackgroundMesh.CreateQuadMesh(false);
    mQuadMesh.CreateQuadMesh(true);
  }

  SummaryScreenView::~SummaryScreenView() = default;

  void SummaryScreenView::Render(const std::vector<MenuDrawing::Placeholder>& placeholders,
                                 const std::vector<std::string>& extraLines, MenuPointer* pointer)
  {
    // Drawing order is veil, then centred lines, then hints, so each later piece lands on top of
    // the veil.
    MenuDrawing::RenderVeil(*mProgram, mBackgroundMesh, *mBackgroundTexture, VeilAlpha);
    Font& font = *mContext->fontManager->GetFont(MenuDrawing::FontSize);
    if (extraLines.empty())
      MenuDrawing::RenderCentredLines(*mContext, font, mTexts, placeholders);
    else
    {
      // The extra lines go onto a copy, so mTexts keeps only the section's lines for the next
      // frame and for GetTexts.
      std::vector<std::string> lines = mTexts;
      lines.insert(lines.end(), extraLines.begin(), extraLines.end());
      MenuDrawing::RenderCentredLines(*mContext, font, lines, placeholders);
    }
    GUI::RenderScreenHelperText(mContext, mProgram.get(), &mQuadMesh, &font, mHelperID, 1.5f, pointer);
    // Depth testing is switched back on before returning, leaving it enabled for whatever draws
    // next.
    glEnable(GL_DEPTH_TEST);
  }
}
