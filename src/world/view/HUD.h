// The overlay drawn over the map while playing: a panel with the map's number, the
// player's name and the moves and pushes of this map, a minimap of the whole map, and the
// frame rate when the player asked for it.
#pragma once

#include "render/Mesh.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vellmarch
{
  class Map;
  class Program;
  class StateManager;
  class TextureHandle;
  struct StateContext;

  class HUD
  {
  public:
    // Layers of the minimap symbols.
    static constexpr int MinimapFloorLayer = 0;
    static constexpr int MinimapWallLayer = 1; // plus the wall's texture number
    static constexpr int MinimapFloorDecalLayer = 4;
    static constexpr int MinimapPlayerLayer = 5;

    HUD(StateContext* context, Map* map);
    ~HUD();

    HUD(const HUD&) = delete;
    HUD& operator=(const HUD&) = delete;

    // Loads the program and the pictures; a missing picture throws.
    void Init();

    // How many times the panels fit their natural size into the window width; at least 1.
    unsigned CalculateScaleFactor() const;
    void ScaledTextureSize(float width, float height, float& outWidth, float& outHeight,
                           std::optional<float> scale = std::nullopt) const;

    // Draws the texture (or a layer of a texture array) with its top-left corner at position.
    void RenderUIElement(TextureHandle* texture, int layer, Mesh& mesh, const glm::vec4& color,
                         const glm::vec2& position, const glm::vec2& size,
                         std::optional<glm::vec3> replaceableColor = std::nullopt,
                         std::optional<glm::vec3> replacementColor = std::nullopt, bool useReplacementColor = false,
                         bool useLighting = false);

    void RenderUI(StateManager* stateManager);

    // The four lines of the left panel, as they are handed to the font.
    std::string MapText() const;
    std::string PlayerText() const;
    std::string MovesText() const;
    std::string PushesText() const;

    // Beside the panels: the fixed play keys along the bottom edge, a short message above
    // the left panel (none when empty), and the cells a hint marks on the minimap.
    std::string ShortcutsText() const;
    void SetMessage(std::string message) { mMessage = std::move(message); }
    const std::string& GetMessage() const { return mMessage; }
    void SetMarkedCells(std::vector<glm::ivec2> cells) { mMarkedCells = std::move(cells); }
    const std::vector<glm::ivec2>& GetMarkedCells() const { return mMarkedCells; }

  private:
    void RenderMinimap(float scale);
    void RenderTexts(float scale);
    void RenderPlayHelp(float scale);

    StateContext* mContext;
    std::unique_ptr<Program> mProgram;
    Map* mMap;
    TextureHandle* mLeftTexture = nullptr;
    TextureHandle* mRightTexture = nullptr;
    TextureHandle* mMinimapTexture = nullptr;
    Mesh mQuadMesh;
    std::string mMessage;
    std::vector<glm::ivec2> mMarkedCells;
  };
}
