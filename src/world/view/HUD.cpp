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

#include <glad/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <stdexcept>

namespace Vellmarch
{
  namespace
  {
    const glm::vec4 White(255.0f, 255.0f, 255.0f, 255.0f);
    const glm::vec4 PictureColor(255.0f, 255.0f, 255.0f, 204.0f);
    const glm::vec4 FPSColor(255.0f, 255.0f, 255.0f, 147.0f);
    const glm::vec4 HelpColor(255.0f, 255.0f, 255.0f, 170.0f);
    const glm::vec4 MarkColor(255.0f, 150.0f, 0.0f, 255.0f);
    constexpr unsigned BaseFontSize = 16;
    constexpr unsigned WallsLayer = 1;
    constexpr unsigned FloorLayer = 0;
    constexpr std::uint8_t WallTileType = 1;
  }

  HUD::HUD(StateContext* context, Map* map) : mContext(context), mMap(map) {}

  HUD::~HUD() = default;

  void HUD::Init()
  {
    mProgram = Program::LoadFromFile("data/shaders/main.vert", "data/shaders/main.frag");
    ResourceManager& resources = *mContext->resourceManager;
    mLeftTexture = resources.GetResource<TextureHandle>(ResourceType::Texture, "HUDLeft");
    mRightTexture = resources.GetResource<TextureHandle>(ResourceType::Texture, "HUDRight");
    mMinimapTexture = resources.GetResource<TextureHandle>(ResourceType::TextureArray, "HUDMinimap");

    // A unit square with its top-left corner at the origin, so a position is a corner.
    std::vector<Vertex> vertices(4);
    vertices[0].position = {0.0f, 1.0f, 0.0f};
    vertices[1].position = {1.0f, 1.0f, 0.0f};
    vertices[2].position = {1.0f, 0.0f, 0.0f};
    vertices[3].position = {0.0f, 0.0f, 0.0f};
    vertices[0].texCoords = {0.0f, 0.0f, 0.0f};
    vertices[1].texCoords = {1.0f, 0.0f, 0.0f};
    vertices[2].texCoords = {1.0f, 1.0f, 0.0f};
    vertices[3].texCoords = {0.0f, 1.0f, 0.0f};
    mQuadMesh.Initialize(vertices, {0, 1, 2, 0, 2, 3}, true);
  }

  unsigned HUD::CalculateScaleFactor() const
  {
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
    const Framework& framework = *mContext->framework;
    if (!mProgram->IsInUse())
      mProgram->Use();
    const glm::mat4 projection = glm::ortho(0.0f, static_cast<float>(framework.mWindowWidth),
                                            static_cast<float>(framework.mWindowHeight), 0.0f, -1.0f, 1.0f);
    const glm::mat4 transform = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(position, 0.0f)),
                                           glm::vec3(size, 1.0f));
    mProgram->SetUniform("camera", projection);
    mProgram->SetUniform("transform", transform);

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

    glActiveTexture(GL_TEXTURE0);
    if (texture->mIsArray)
    {
      glBindTexture(GL_TEXTURE_2D, 0);
      glBindTexture(GL_TEXTURE_2D_ARRAY, texture->mTextureID);
      mProgram->SetUniform("useTextureArray", 1);
      mProgram->SetUniform("vlmTextureArray[0].textureArray", 0);
      mProgram->SetUniform("vlmTextureArray[0].textureArrayLayer", layer);
      mProgram->SetUniform("vlmTextureArray[0].color", color);
    }
    else
    {
      glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
      glBindTexture(GL_TEXTURE_2D, texture->mTextureID);
      mProgram->SetUniform("useTextureArray", 0);
      mProgram->SetUniform("vlmTexture[0].normalTexture", 0);
      mProgram->SetUniform("vlmTexture[0].color", color);
    }
    mProgram->SetUniform("useLighting", useLighting ? 1 : 0);
    mProgram->SetUniform("useSecondTexture", 0);
    mesh.Render();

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

  void HUD::RenderUI(StateManager*)
  {
    const float scale = static_cast<float>(CalculateScaleFactor());
    const auto width = static_cast<float>(mContext->framework->mWindowWidth);
    const auto height = static_cast<float>(mContext->framework->mWindowHeight);
    glDisable(GL_DEPTH_TEST);

    glm::vec2 size;
    ScaledTextureSize(static_cast<float>(mRightTexture->mWidth), static_cast<float>(mRightTexture->mHeight), size.x,
                      size.y, scale);
    RenderUIElement(mRightTexture, 0, mQuadMesh, PictureColor, {width - size.x, 0.0f}, size);
    RenderMinimap(scale);
    ScaledTextureSize(static_cast<float>(mLeftTexture->mWidth), static_cast<float>(mLeftTexture->mHeight), size.x,
                      size.y, scale);
    RenderUIElement(mLeftTexture, 0, mQuadMesh, PictureColor, {0.0f, height - size.y}, size);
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

  void HUD::RenderMinimap(float scale)
  {
    glm::vec2 cell;
    ScaledTextureSize(static_cast<float>(mMinimapTexture->mWidth), static_cast<float>(mMinimapTexture->mHeight),
                      cell.x, cell.y, scale);
    const auto width = static_cast<float>(mContext->framework->mWindowWidth);
    const glm::vec2 origin(width - 29.5f * cell.x,
                           Utils::ScaleSize(19.0f, static_cast<float>(mContext->framework->mWindowHeight), scale));

    const MapHandler& handler = mMap->GetMapHandler();
    const glm::vec3& eye = mMap->GetPlayer()->GetCamera()->GetPosition();
    const auto playerX = static_cast<std::int32_t>(eye.x);
    const auto playerZ = static_cast<std::int32_t>(eye.z);
    for (std::int32_t z = 0; z < handler.mHeight; ++z)
      for (std::int32_t x = 0; x < handler.mWidth; ++x)
      {
        const glm::vec2 position = origin + glm::vec2(static_cast<float>(x) * cell.x, static_cast<float>(z) * cell.y);
        const Tile* wall = handler.GetTile(WallsLayer, x, z);
        if (wall && wall->mTypeID == WallTileType)
        {
          const auto texture = wall->GetParam<unsigned char>(MapHandler::GetTileParams(WallsLayer), "Texture",
                                                             TParamType::Texture, "");
          RenderUIElement(mMinimapTexture, MinimapWallLayer + texture, mQuadMesh, PictureColor, position, cell);
        }
        else if (const Tile* floor = handler.GetTile(FloorLayer, x, z))
        {
          if (floor->mTypeID != 0)
            RenderUIElement(mMinimapTexture, MinimapFloorLayer, mQuadMesh, PictureColor, position, cell);
          if (!floor->mParams.empty() &&
              floor->GetParam<unsigned char>(MapHandler::GetTileParams(FloorLayer), "Decal", TParamType::FloorDecal,
                                             "") == 1)
            RenderUIElement(mMinimapTexture, MinimapFloorDecalLayer, mQuadMesh, PictureColor, position, cell);
        }
        if (x == playerX && z == playerZ)
          RenderUIElement(mMinimapTexture, MinimapPlayerLayer, mQuadMesh, PictureColor, position, cell);
      }
    for (const glm::ivec2& marked : mMarkedCells)
      RenderUIElement(mMinimapTexture, MinimapFloorDecalLayer, mQuadMesh, MarkColor,
                      origin + glm::vec2(static_cast<float>(marked.x) * cell.x, static_cast<float>(marked.y) * cell.y),
                      cell);
  }

  std::string HUD::MapText() const
  {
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
    const float x = Utils::ScaleSize(9.0f, width, scale);
    const std::pair<std::string, float> lines[] = {
        {MapText(), 48.0f}, {PlayerText(), 36.0f}, {MovesText(), 24.0f}, {PushesText(), 12.0f}};
    for (const auto& [text, above] : lines)
      font.RenderText(text, Font::HorizontalAlignment::None, Font::VerticalAlignment::None,
                      glm::vec3(x, height - Utils::ScaleSize(above, height, scale), 0.0f), 0.0f, 0.0f, White, false);
  }

  std::string HUD::ShortcutsText() const
  {
    return mContext->localizationManager->GetString("PlayHelp", "Shortcuts");
  }

  void HUD::RenderPlayHelp(float scale)
  {
    Font& font = *mContext->fontManager->GetFont(BaseFontSize * static_cast<unsigned>(scale));
    const auto width = static_cast<float>(mContext->framework->mWindowWidth);
    const auto height = static_cast<float>(mContext->framework->mWindowHeight);
    const std::string shortcuts = ShortcutsText();
    const float right = width - Utils::ScaleSize(9.0f, width, scale) - static_cast<float>(font.GetTextWidth(shortcuts));
    font.RenderText(shortcuts, Font::HorizontalAlignment::None, Font::VerticalAlignment::None,
                    glm::vec3(right, height - Utils::ScaleSize(6.0f, height, scale), 0.0f), 0.0f, 0.0f, HelpColor,
                    false);
    if (mMessage.empty())
      return;
    glm::vec2 panel;
    ScaledTextureSize(static_cast<float>(mLeftTexture->mWidth), static_cast<float>(mLeftTexture->mHeight), panel.x,
                      panel.y, scale);
    font.RenderText(mMessage, Font::HorizontalAlignment::None, Font::VerticalAlignment::None,
                    glm::vec3(Utils::ScaleSize(9.0f, width, scale), height - panel.y - Utils::ScaleSize(8.0f, height, scale),
                              0.0f),
                    0.0f, 0.0f, White, false);
  }
}
