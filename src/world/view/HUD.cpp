// Drawing the panel, the minimap and the message line over the map.
#include "world/view/HUD.h"

#include "core/StateContext.h"
#include "core/Timer.h"
#include "framework/Framework.h"
#include "render/Program.h"
#include "resources/ResourceManager.h"
#include "resources/TextureHandle.h"
#include "text/Font.h"
#include "text/FontManager.h"
#include "text/LocalizationManager.h"
#include "text/Utils.h"
#include "world/map/Map.h"
#include "world/play/Player.h"
#include "world/rules/Direction.h"
#include "world/view/PlanPainter.h"
#include "world/view/PlanTexture.h"

#include <glad/gl.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Vellmarch
{
  namespace
  {
    // Colours are on a 0 to 255 scale with alpha last. White also serves as the neutral tint that
    // DrawQuad restores.
    const glm::vec4 White(255.0f, 255.0f, 255.0f, 255.0f);
    const glm::vec4 PictureColor(255.0f, 255.0f, 255.0f, 204.0f);
    const glm::vec4 FPSColor(255.0f, 255.0f, 255.0f, 147.0f);
    const glm::vec4 HelpColor(255.0f, 255.0f, 255.0f, 170.0f);
    const glm::vec4 MarkColor(255.0f, 150.0f, 0.0f, 255.0f);
    const glm::vec4 WarningColor(255.0f, 170.0f, 140.0f, 255.0f);
    // Pointing: the way in pale blue, the chosen block's targets in green, the block itself
    // in yellow and the pointed cell in white, each readable over floor and goal alike.
    const glm::vec4 WayColor(140.0f, 210.0f, 255.0f, 230.0f);
    const glm::vec4 TargetColor(70.0f, 220.0f, 90.0f, 150.0f);
    const glm::vec4 ChosenColor(255.0f, 230.0f, 60.0f, 255.0f);
    const glm::vec4 PointedColor(255.0f, 255.0f, 255.0f, 255.0f);
    // Under the plan view; the plan's symbols already carry the minimap's alpha. The
    // minimap's plan lies straight on the panel.
    const glm::vec4 PlanGroundColor(0.0f, 0.0f, 0.0f, 225.0f);
    const glm::vec4 NoGround(0.0f);
    const glm::vec4 BackingColor(0.0f, 0.0f, 0.0f, 200.0f);
    // Multiplied by the integer HUD scale, so text sizes step with the panels.
    constexpr unsigned BaseFontSize = 16;
    // The plan view's cells grow up to this many symbol edges (times the HUD scale).
    constexpr float PlanViewLargestCell = 6.0f;
    // The plan view's markers are never smaller than this many symbol edges.
    constexpr float PlanViewSmallestMarker = 2.0f;

    std::vector<Vertex> UnitQuad()
    {
      // A unit square with its top-left corner at the origin, so a position is a corner;
      // vertex 0 is the quad's bottom left and takes the texture's bottom left.
      std::vector<Vertex> vertices(4);
      // y = 1 is the lower edge, because Projection makes y grow downward.
      vertices[0].position = {0.0f, 1.0f, 0.0f};
      vertices[1].position = {1.0f, 1.0f, 0.0f};
      vertices[2].position = {1.0f, 0.0f, 0.0f};
      vertices[3].position = {0.0f, 0.0f, 0.0f};
      vertices[0].texCoords = {0.0f, 0.0f, 0.0f};
      vertices[1].texCoords = {1.0f, 0.0f, 0.0f};
      vertices[2].texCoords = {1.0f, 1.0f, 0.0f};
      vertices[3].texCoords = {0.0f, 1.0f, 0.0f};
      return vertices;
    }

    // Scale first, then translate: the unit square becomes a rectangle with its top-left corner at
    // position. For example, position (10, 20) and size (32, 16) span (10, 20) to (42, 36).
    glm::mat4 Placement(const glm::vec2& position, const glm::vec2& size)
    {
      return glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(position, 0.0f)), glm::vec3(size, 1.0f));
    }
  }

  // Only stores the pointers. Init must run before any drawing, since the program, textures, mesh
  // and plan are made there.
  HUD::HUD(StateContext* context, Map* map) : mContext(context), mMap(map) {}

  HUD::~HUD() = default;

  void HUD::Init()
  {
    mProgram = Program::LoadFromFile("data/shaders/main.vert", "data/shaders/main.frag");
    ResourceManager& resources = *mContext->resourceManager;
    mLeftTexture = resources.GetResource<TextureHandle>(ResourceType::Texture, "HUDLeft");
    mRightTexture = resources.GetResource<TextureHandle>(ResourceType::Texture, "HUDRight");
    mMinimapTexture = resources.GetResource<TextureHandle>(ResourceType::TextureArray, "HUDMinimap");
    mBackingTexture = resources.GetResource<TextureHandle>(ResourceType::Texture, "NoBackground");

    std::vector<Vertex> vertices = UnitQuad();
    // Two triangles, 0-1-2 and 0-2-3, cover the square.
    mQuadMesh.Initialize(vertices, {0, 1, 2, 0, 2, 3}, true);
    // The plan is drawn from the map with the minimap's texture array, and RenderUI refreshes it
    // each frame.
    mPlan = std::make_unique<PlanTexture>(*mMap, *mMinimapTexture);
    mPlanPainter = std::make_unique<PlanPainter>();
  }

  unsigned HUD::CalculateScaleFactor() const
  {
    // The factor is how many times both panels plus 16 pixels fit across the window, at least 1.
    // Panels 200 and 184 wide give 400, so a 1280-pixel window gets 3 and a 399-pixel one gets 1.
    const auto panels = static_cast<unsigned>(mRightTexture->mWidth + mLeftTexture->mWidth + 16);
    const auto width = static_cast<unsigned>(mContext->framework->mWindowWidth);
    return width < panels ? 1u : width / panels;
  }

  void HUD::ScaledTextureSize(float width, float height, float& outWidth, float& outHeight,
                              std::optional<float> scale) const
  {
    outWidth = Utils::ScaleSize(width, static_cast<float>(mContext->framework->mWindowWidth), scale);
    outHeight = Utils::ScaleSize(height, static_cast<float>(mContext->framework->mWindowHeight), scale);
  }

  void HUD::RenderUIElement(TextureHandle* texture, int layer, Mesh& mesh, const glm::vec4& color,
                            const glm::vec2& position, const glm::vec2& size,
                            std::optional<glm::vec3> replaceableColor, std::optional<glm::vec3> replacementColor,
                            bool useReplacementColor, bool useLighting)
  {
    // The program is bound only when it is not already in use.
    if (!mProgram->IsInUse())
      mProgram->Use();
    // The replacement uniforms set here last for one draw only, as DrawQuad clears them
    // afterwards. Asking for replacement without both colours throws.
    if (useReplacementColor)
    {
      if (!replaceableColor)
        throw std::runtime_error("No replaceable color defined!");
      if (!replacementColor)
        throw std::runtime_error("No replacement color defined!");
      mProgram->SetUniform("replaceableColors[0]", *replaceableColor / 255.0f);
      mProgram->SetUniform("replacementColors[0]", *replacementColor / 255.0f);
      mProgram->SetUniform("numberOfReplaceableColors", 1);
      mProgram->SetUniform("useReplacementColor", 1);
    }
    DrawQuad(texture->mTextureID, texture->mIsArray, layer, mesh, color, Placement(position, size), useLighting);
  }

  void HUD::DrawQuad(GLuint texture, bool isArray, int layer, const Mesh& mesh, const glm::vec4& color,
                     const glm::mat4& transform, bool useLighting)
  {
    if (!mProgram->IsInUse())
      mProgram->Use();
    // Camera and transform are set on every draw, so a quad never inherits another's placement.
    mProgram->SetUniform("camera", Projection());
    mProgram->SetUniform("transform", transform);

    glActiveTexture(GL_TEXTURE0);
    // Only one texture kind stays bound on unit 0, and useTextureArray tells the shader which
    // sampler and uniform struct to read.
    if (isArray)
    {
      glBindTexture(GL_TEXTURE_2D, 0);
      glBindTexture(GL_TEXTURE_2D_ARRAY, texture);
      mProgram->SetUniform("useTextureArray", 1);
      mProgram->SetUniform("vlmTextureArray[0].textureArray", 0);
      mProgram->SetUniform("vlmTextureArray[0].textureArrayLayer", layer);
      mProgram->SetUniform("vlmTextureArray[0].color", color);
    }
    else
    {
      glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
      glBindTexture(GL_TEXTURE_2D, texture);
      mProgram->SetUniform("useTextureArray", 0);
      mProgram->SetUniform("vlmTexture[0].normalTexture", 0);
      mProgram->SetUniform("vlmTexture[0].color", color);
    }
    mProgram->SetUniform("useLighting", useLighting ? 1 : 0);
    mProgram->SetUniform("useSecondTexture", 0);
    mesh.Render();
    ++mDrawCalls;

    // Every setting a draw may change is put back to its default afterwards: no replacement, no
    // lighting, layer -1 and a White tint. The next draw therefore starts from the defaults.
    const glm::vec3 none(0.0f);
    mProgram->SetUniform("replaceableColors[0]", none);
    mProgram->SetUniform("replacementColors[0]", none);
    mProgram->SetUniform("numberOfReplaceableColors", 0);
    mProgram->SetUniform("isGlowingReplacementColor", 0);
    mProgram->SetUniform("useLighting", 0);
    mProgram->SetUniform("useTextureArray", 0);
    mProgram->SetUniform("useReplacementColor", 0);
    mProgram->SetUniform("vlmTextureArray[0].textureArrayLayer", -1);
    mProgram->SetUniform("vlmTextureArray[0].color", White);
    mProgram->SetUniform("vlmTexture[0].color", White);
  }

  glm::mat4 HUD::Projection() const
  {
    const Framework& framework = *mContext->framework;
    // Pixel coordinates with the origin at the top left and y growing downward, matching the
    // corners RenderUIElement takes.
    return glm::ortho(0.0f, static_cast<float>(framework.mWindowWidth), static_cast<float>(framework.mWindowHeight),
                      0.0f, -1.0f, 1.0f);
  }

  void HUD::RenderUI(StateManager*)
  {
    const float scale = static_cast<float>(CalculateScaleFactor());
    const auto width = static_cast<float>(mContext->framework->mWindowWidth);
    const auto height = static_cast<float>(mContext->framework->mWindowHeight);
    // Without depth testing, later draws simply cover earlier ones: the minimap lies over the
    // right panel, and the plan view, texts and help lie on top. The test is turned back on before
    // returning.
    glDisable(GL_DEPTH_TEST);

    glm::vec2 size;
    ScaledTextureSize(static_cast<float>(mRightTexture->mWidth), static_cast<float>(mRightTexture->mHeight), size.x,
                      size.y, scale);
    // The right panel sits in the top-right corner, flush with the window's right edge.
    RenderUIElement(mRightTexture, 0, mQuadMesh, PictureColor, {width - size.x, 0.0f}, size);
    // Refreshed before the minimap reads it; the plan view later in the frame uses the same
    // refreshed texture.
    mPlan->Refresh(*mMap);
    RenderMinimap(scale);
    ScaledTextureSize(static_cast<float>(mLeftTexture->mWidth), static_cast<float>(mLeftTexture->mHeight), size.x,
                      size.y, scale);
    RenderUIElement(mLeftTexture, 0, mQuadMesh, PictureColor, {0.0f, height - size.y}, size);
    // Reset here so the plan view's count reads zero on frames when it is hidden.
    mPlanViewDrawCalls = 0;
    if (mPlanShown)
      RenderPlanView(scale);
    RenderTexts(scale);
    RenderPlayHelp(scale);

    if (mContext->framework->mGameSettings->showFPS && mContext->fpsCounter)
    {
      Font& font = *mContext->fontManager->GetFont(BaseFontSize * static_cast<unsigned>(scale));
      font.RenderText(std::to_string(mContext->fpsCounter->fps), Font::HorizontalAlignment::Left,
                      Font::VerticalAlignment::Top, glm::vec3(0.0f), width, height, FPSColor, false);
    }
    glEnable(GL_DEPTH_TEST);
  }

  glm::ivec2 HUD::PlayerCell() const
  {
    const glm::vec3& eye = mMap->GetPlayer()->GetCamera()->GetPosition();
    // Camera x gives the column and z the row, each truncated to an integer.
    return {static_cast<std::int32_t>(eye.x), static_cast<std::int32_t>(eye.z)};
  }

  PlanLayout HUD::MinimapLayout() const
  {
    const float scale = static_cast<float>(CalculateScaleFactor());
    glm::vec2 cell;
    ScaledTextureSize(static_cast<float>(mMinimapTexture->mWidth), static_cast<float>(mMinimapTexture->mHeight),
                      cell.x, cell.y, scale);
    const auto width = static_cast<float>(mContext->framework->mWindowWidth);
    // The well's origin is set from the window's right edge in minimap symbol widths, and from the
    // top by a scaled fixed offset.
    const glm::vec2 origin(width - 29.5f * cell.x,
                           Utils::ScaleSize(19.0f, static_cast<float>(mContext->framework->mWindowHeight), scale));
    const glm::ivec2 cells = mPlan->SizeInCells();
    const Rules::Direction up = PlanUp();
    const glm::ivec2 turned = PlanLayout::TurnedSize(cells, up);
    // Compared after turning, because a plan turned a quarter swaps its columns and rows.
    if (turned.x <= MinimapWellColumns && turned.y <= MinimapWellRows)
    {
      // The panel was drawn for these: every cell at the symbol's size from the well's corner.
      PlanLayout layout;
      layout.planCells = cells;
      layout.up = up;
      layout.cells = turned;
      layout.origin = origin;
      layout.cellSize = cell.x;
      return layout;
    }
    // Too large for the well: FitPlan gets the well as its box, with half a symbol and a whole
    // symbol as its cell bounds.
    const glm::vec2 well(static_cast<float>(MinimapWellColumns) * cell.x, static_cast<float>(MinimapWellRows) * cell.y);
    return FitPlan(cells, origin, well, cell.x / 2.0f, cell.x, mPlan->SymbolSize(), PlayerCell(), up);
  }

  Rules::Direction HUD::PlanUp() const
  {
    if (mContext->framework->mGameSettings->mapHeading == MapHeading::NorthUp)
      return Rules::Direction::North;
    // The facing changes as a turn starts: the plans turn with the arrow, in one snap.
    return Rules::DirectionOfCamera(mMap->GetPlayer()->GetCameraDir());
  }

  PlanLayout HUD::PlanViewLayout() const
  {
    const float scale = static_cast<float>(CalculateScaleFactor());
    const auto width = static_cast<float>(mContext->framework->mWindowWidth);
    const auto height = static_cast<float>(mContext->framework->mWindowHeight);
    const glm::vec2 panel = LeftPanelSize(scale);
    // Clear of the left panel and of the message line above it, so the texts stay readable.
    const float margin = std::floor(std::max(8.0f, height / 24.0f));
    // Besides its margins, the box loses 1.5 panel heights at the bottom.
    const glm::vec2 box(width - 2.0f * margin, height - 2.0f * margin - 1.5f * panel.y);
    const float symbol = static_cast<float>(mPlan->SymbolSize());
    // Clamped to at least one pixel each way, so a tiny window never gives an empty or negative
    // box.
    return FitPlan(mPlan->SizeInCells(), {margin, margin}, glm::max(box, glm::vec2(1.0f)), 1.0f,
                   PlanViewLargestCell * symbol * scale, mPlan->SymbolSize(), PlayerCell(), PlanUp());
  }

  bool HUD::IsOverPanel(glm::vec2 pixel) const
  {
    const float scale = static_cast<float>(CalculateScaleFactor());
    const auto width = static_cast<float>(mContext->framework->mWindowWidth);
    const auto height = static_cast<float>(mContext->framework->mWindowHeight);
    glm::vec2 right;
    ScaledTextureSize(static_cast<float>(mRightTexture->mWidth), static_cast<float>(mRightTexture->mHeight), right.x,
                      right.y, scale);
    glm::vec2 left;
    ScaledTextureSize(static_cast<float>(mLeftTexture->mWidth), static_cast<float>(mLeftTexture->mHeight), left.x,
                      left.y, scale);
    // As RenderUI places them: the right one in the top right corner, the left one in the bottom left.
    return (pixel.x >= width - right.x && pixel.y < right.y) || (pixel.x < left.x && pixel.y >= height - left.y);
  }

  void HUD::RenderMinimap(float)
  {
    const unsigned before = mDrawCalls;
    // The minimap has no ground, no border, and its player symbol is not turned.
    RenderPlan(MinimapLayout(), NoGround, 0, MinimapPlayerLayer, false);
    // The difference counts only this plan's draws, including the painter's single one.
    mMinimapDrawCalls = mDrawCalls - before;
  }

  void HUD::RenderPlanView(float)
  {
    const unsigned before = mDrawCalls;
    // The view is darkened only around the plan, within a border of a cell: on the software
    // renderer every covered pixel costs, and a veil over the whole window cost several
    // times the minimap. The plan's symbols let the view shine through, as on the minimap,
    // so the ground is nearly black.
    RenderPlan(PlanViewLayout(), PlanGroundColor, 1, MinimapArrowLayer, true);
    mPlanViewDrawCalls = mDrawCalls - before;
  }

  void HUD::RenderPlan(const PlanLayout& layout, const glm::vec4& groundColor, int borderCells, int playerLayer,
                       bool turnPlayer)
  {
    // The painter draws the whole plan in one call, counted as one draw.
    mPlanPainter->Draw(*mPlan, layout, Projection(), groundColor, borderCells);
    ++mDrawCalls;

    // In the plan view of a large level a cell may be two pixels: the player, the hint's
    // marks and the warning's crosses keep at least twice a symbol's size there, centred on
    // their cell, so they stay easy to find.
    const glm::vec2 marker(turnPlayer ? std::max(layout.cellSize, PlanViewSmallestMarker * static_cast<float>(mPlan->SymbolSize()))
                                      : layout.cellSize);
    // Centres the marker on its cell. A 2-pixel cell with a 16-pixel marker shifts the corner by
    // (2 - 16) / 2 = -7, so the marker overhangs by 7 on each side.
    const auto cornerOf = [&layout, &marker](glm::ivec2 cell)
    { return layout.PositionOf(cell) + (glm::vec2(layout.cellSize) - marker) / 2.0f; };
    // Pointing goes under the player, the marks and the warnings, which are all drawn after it.
    RenderPointing(layout);
    const glm::ivec2 player = PlayerCell();
    if (layout.Shows(player))
    {
      glm::mat4 transform = Placement(cornerOf(player), marker);
      if (turnPlayer)
      {
        // Turned about the cell's centre to the facing as the plan lies on the screen.
        const Rules::Direction facing = Rules::DirectionOfCamera(mMap->GetPlayer()->GetCameraDir());
        // One quarter turn for each step from ScreenTurnsOf.
        const float angle = glm::half_pi<float>() * static_cast<float>(layout.ScreenTurnsOf(facing));
        // Read right to left: centre the unit square on the origin, scale it to the marker, rotate
        // it, then move its centre to the cell's centre.
        transform = glm::translate(glm::mat4(1.0f), glm::vec3(cornerOf(player) + marker / 2.0f, 0.0f)) *
                    glm::rotate(glm::mat4(1.0f), angle, glm::vec3(0.0f, 0.0f, 1.0f)) *
                    glm::scale(glm::mat4(1.0f), glm::vec3(marker, 1.0f)) *
                    glm::translate(glm::mat4(1.0f), glm::vec3(-0.5f, -0.5f, 0.0f));
      }
      // Drawn from the texture array at playerLayer: the minimap's player symbol or the plan
      // view's arrow.
      DrawQuad(mMinimapTexture->mTextureID, true, playerLayer, mQuadMesh, PictureColor, transform);
    }
    // Marks and dead-block crosses come after the player, so they cover it where they share a
    // cell.
    for (const glm::ivec2& marked : mMarkedCells)
      if (layout.Shows(marked))
        RenderUIElement(mMinimapTexture, MinimapFloorDecalLayer, mQuadMesh, MarkColor, cornerOf(marked), marker);
    for (const glm::ivec2& dead : mWarningCells)
      if (layout.Shows(dead))
        RenderUIElement(mMinimapTexture, MinimapDeadBlockLayer, mQuadMesh, White, cornerOf(dead), marker);
  }

  void HUD::RenderPointing(const PlanLayout& layout)
  {
    // Plain squares and frames, unlike any symbol of the plan: a goal or a floor decal
    // under them stays what it is.
    const float cell = layout.cellSize;
    const auto square = [this, &layout, cell](glm::ivec2 at, const glm::vec4& color, float share)
    {
      if (!layout.Shows(at))
        return;
      // At least 2 pixels, floored and centred. With a 20-pixel cell and share 0.3, the square is
      // 6 pixels at an offset of 7.
      const float size = std::max(std::floor(cell * share), 2.0f);
      const glm::vec2 corner = glm::floor(layout.PositionOf(at) + (cell - size) / 2.0f);
      RenderUIElement(mBackingTexture, 0, mQuadMesh, color, corner, glm::vec2(size));
    };
    const auto frame = [this, &layout, cell](glm::ivec2 at, const glm::vec4& color)
    {
      if (!layout.Shows(at))
        return;
      // A tenth of the cell, at least 1 pixel: a 20-pixel cell gets 2-pixel bars.
      const float width = std::max(std::floor(cell / 10.0f), 1.0f);
      const glm::vec2 corner = layout.PositionOf(at);
      // The top and bottom bars span the whole cell, and the side bars fit between them, so no
      // pixel is drawn twice.
      RenderUIElement(mBackingTexture, 0, mQuadMesh, color, corner, {cell, width});
      RenderUIElement(mBackingTexture, 0, mQuadMesh, color, corner + glm::vec2(0.0f, cell - width), {cell, width});
      RenderUIElement(mBackingTexture, 0, mQuadMesh, color, corner + glm::vec2(0.0f, width),
                      {width, cell - 2.0f * width});
      RenderUIElement(mBackingTexture, 0, mQuadMesh, color, corner + glm::vec2(cell - width, width),
                      {width, cell - 2.0f * width});
    };
    // Drawn in rising importance, each over the last: targets, the way, the chosen block, then the
    // pointed cell.
    if (mPointing.targets)
      for (const glm::ivec2& at : *mPointing.targets)
        square(at, TargetColor, 0.5f);
    for (const glm::ivec2& at : mPointing.way)
      square(at, WayColor, 0.3f);
    if (mPointing.chosenBlock)
      frame(*mPointing.chosenBlock, ChosenColor);
    if (mPointing.pointed)
      frame(*mPointing.pointed, PointedColor);
  }

  std::string HUD::MapText() const
  {
    // Each label comes from the localisation table's HUD section, followed by a colon and the
    // value.
    return mContext->localizationManager->GetString("HUD", "Map") + ": " + mMap->GetTitle();
  }

  std::string HUD::PlayerText() const
  {
    // The name is kept with \u escapes; a "^" or a backslash the player typed must not
    // start a colour tag or an escape.
    const std::string typed = Utils::UTF8ToLatin9(Utils::ConvertUnicodeEscapes(mMap->GetPlayer()->mName));
    return mContext->localizationManager->GetString("HUD", "Player") + ": " + Utils::LiteralText(typed);
  }

  std::string HUD::MovesText() const
  {
    return mContext->localizationManager->GetString("HUD", "Moves") + ": " +
           std::to_string(mMap->GetPlayer()->GetMoves());
  }

  std::string HUD::PushesText() const
  {
    return mContext->localizationManager->GetString("HUD", "Pushes") + ": " +
           std::to_string(mMap->GetPlayer()->GetPushes());
  }

  void HUD::RenderTexts(float scale)
  {
    Font& font = *mContext->fontManager->GetFont(BaseFontSize * static_cast<unsigned>(scale));
    const auto width = static_cast<float>(mContext->framework->mWindowWidth);
    const auto height = static_cast<float>(mContext->framework->mWindowHeight);
    // Four lines at 48, 36, 24 and 12 scaled units above the bottom edge, the map title highest,
    // all at the same scaled indent.
    const float x = Utils::ScaleSize(9.0f, width, scale);
    const std::pair<std::string, float> lines[] = {
        {MapText(), 48.0f}, {PlayerText(), 36.0f}, {MovesText(), 24.0f}, {PushesText(), 12.0f}};
    for (const auto& [text, above] : lines)
      font.RenderText(text, Font::HorizontalAlignment::None, Font::VerticalAlignment::None,
                      glm::vec3(x, height - Utils::ScaleSize(above, height, scale), 0.0f), 0.0f, 0.0f, White, false);
  }

  std::string HUD::ShortcutsText() const
  {
    // While a replay line is set, it takes the place of the key help.
    if (!mReplayLine.empty())
      return mReplayLine;
    // The plan view has keys of its own: pointing, choosing and closing.
    return mContext->localizationManager->GetString("PlayHelp", mPlanShown ? "PlanShortcuts" : "Shortcuts");
  }

  std::vector<HUD::KeyLine> HUD::ShortcutLines() const
  {
    std::vector<KeyLine> lines;
    // The same layout that RenderPlayHelp draws, computed without drawing.
    LayOutKeys(lines);
    return lines;
  }

  Font& HUD::LayOutKeys(std::vector<KeyLine>& lines) const
  {
    const float scale = static_cast<float>(CalculateScaleFactor());
    const auto width = static_cast<float>(mContext->framework->mWindowWidth);
    const auto height = static_cast<float>(mContext->framework->mWindowHeight);
    const float margin = Utils::ScaleSize(4.0f, width, scale);
    // Room right of the left panel, less a margin on each side.
    const float room = width - LeftPanelSize(scale).x - 2.0f * margin;
    const std::string text = ShortcutsText();
    const auto widthOf = [](Font& font, const std::string& line)
    { return static_cast<float>(font.GetTextWidth(line)) + 2.0f * std::ceil(static_cast<float>(font.GetLineHeight()) / 6.0f); };

    std::vector<std::string> texts;
    Font* font = mContext->fontManager->GetFont(2 * BaseFontSize * static_cast<unsigned>(scale)).get();
    // The whole help goes on one line at twice the base size when it fits; otherwise it is wrapped
    // at the base size.
    if (widthOf(*font, text) <= room)
      texts.push_back(text);
    else
    {
      // The entries are set apart by three spaces in every language; a narrow window takes
      // them on as few lines as fit, each entry whole, the lines as even as they can be.
      font = mContext->fontManager->GetFont(BaseFontSize * static_cast<unsigned>(scale)).get();
      const auto fill = [&font, &text, &widthOf](float within)
      {
        const std::string gap = "   ";
        std::vector<std::string> filled;
        for (std::size_t start = 0;;)
        {
          const std::size_t end = text.find(gap, start);
          const std::string entry = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
          // An entry joins the last line only if the whole entry fits. An entry wider than within
          // still gets a line of its own.
          if (!filled.empty() && widthOf(*font, filled.back() + gap + entry) <= within)
            filled.back() += gap + entry;
          else
            filled.push_back(entry);
          if (end == std::string::npos)
            return filled;
          start = end + gap.size();
        }
      };
      // The greedy fill never needs more lines at a larger width, so bisection finds, to within a
      // pixel, the narrowest width that keeps the count. wide always holds such a width.
      const std::size_t count = fill(room).size();
      float narrow = 0.0f, wide = room;
      while (wide - narrow > 1.0f)
      {
        const float middle = (narrow + wide) / 2.0f;
        (fill(middle).size() <= count ? wide : narrow) = middle;
      }
      // Narrowing moves entries down from the first lines, so the lines come out closer in length.
      texts = fill(wide);
    }

    // Stacked up from the bottom edge, the last line lowest, one box wide.
    float widest = 0.0f;
    for (const std::string& line : texts)
      widest = std::max(widest, widthOf(*font, line));
    // Right-aligned a margin from the window's edge, but never further left than the panel's right
    // edge.
    const float left = std::max(LeftPanelSize(scale).x, width - margin - widest);
    // The box is one line height plus the padding tall, matching RenderReadableLine's backing.
    const glm::vec2 size(widest, static_cast<float>(font->GetLineHeight()) +
                                   std::ceil(static_cast<float>(font->GetLineHeight()) / 6.0f));
    lines.assign(texts.size(), {});
    for (std::size_t index = 0; index < texts.size(); ++index)
      lines[index] = {texts[index], {left, height - static_cast<float>(texts.size() - index) * size.y}, size};
    return *font;
  }

  glm::vec2 HUD::LeftPanelSize(float scale) const
  {
    glm::vec2 panel;
    ScaledTextureSize(static_cast<float>(mLeftTexture->mWidth), static_cast<float>(mLeftTexture->mHeight), panel.x,
                      panel.y, scale);
    return panel;
  }

  Font& HUD::ReadableFont(const std::string& text, float scale, float room) const
  {
    // Twice the panels' text size where the line fits, else the panels' own size.
    Font& large = *mContext->fontManager->GetFont(2 * BaseFontSize * static_cast<unsigned>(scale));
    if (static_cast<float>(large.GetTextWidth(text)) <= room)
      return large;
    return *mContext->fontManager->GetFont(BaseFontSize * static_cast<unsigned>(scale));
  }

  void HUD::RenderBacking(const glm::vec2& position, const glm::vec2& size)
  {
    RenderUIElement(mBackingTexture, 0, mQuadMesh, BackingColor, position, size);
  }

  float HUD::RenderReadableLine(const std::string& text, Font& font, float left, float bottom, const glm::vec4& color)
  {
    // The backing extends one padding past the text on the left, the right and below. A 20-pixel
    // line height gives a box 8 wider and 4 taller than the text.
    const float padding = std::ceil(static_cast<float>(font.GetLineHeight()) / 6.0f);
    const glm::vec2 size(static_cast<float>(font.GetTextWidth(text)) + 2.0f * padding,
                         static_cast<float>(font.GetLineHeight()) + padding);
    const glm::vec2 corner(left, bottom - size.y);
    RenderBacking(corner, size);
    font.RenderText(text, Font::HorizontalAlignment::None, Font::VerticalAlignment::Top,
                    glm::vec3(corner.x + padding, corner.y, 0.0f), 0.0f, 0.0f, color, false);
    // Returns the backing's top, so the caller can stack the next line above it.
    return corner.y;
  }

  void HUD::RenderPlayHelp(float scale)
  {
    const auto width = static_cast<float>(mContext->framework->mWindowWidth);
    const auto height = static_cast<float>(mContext->framework->mWindowHeight);
    const glm::vec2 panel = LeftPanelSize(scale);
    const float margin = Utils::ScaleSize(4.0f, width, scale);

    // The keys along the bottom edge, right of the left panel.
    std::vector<KeyLine> keys;
    Font& keysFont = LayOutKeys(keys);
    // The same padding LayOutKeys added, so each text starts just inside its backing.
    const float keysPadding = std::ceil(static_cast<float>(keysFont.GetLineHeight()) / 6.0f);
    for (const KeyLine& line : keys)
    {
      RenderBacking(line.corner, line.size);
      keysFont.RenderText(line.text, Font::HorizontalAlignment::None, Font::VerticalAlignment::Top,
                          glm::vec3(line.corner.x + keysPadding, line.corner.y, 0.0f), 0.0f, 0.0f, HelpColor, false);
    }

    // Messages stack upward from a margin above the left panel's top edge.
    float bottom = height - panel.y - margin;
    for (const std::string* line : {&mMessage, &mWarning})
    {
      if (line->empty())
        continue;
      Font& font = ReadableFont(*line, scale, width - 2.0f * margin);
      // Each line's top minus a margin becomes the next bottom, so the warning sits above the
      // message when both are shown.
      bottom = RenderReadableLine(*line, font, margin, bottom, line == &mWarning ? WarningColor : White) - margin;
    }
  }
}
