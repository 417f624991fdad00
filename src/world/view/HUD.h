// The overlay drawn over the map while playing: a panel with the map's number, the
// player's name and the moves and pushes of this map, a minimap of the whole map, the frame
// rate when the player asked for it, and, on request, the plan view: the whole level from
// above, large over the darkened view. Both plans keep north up or turn with the player.
#pragma once

#include "render/Mesh.h"
#include "world/view/PlanLayout.h"

#include <glm/glm.hpp>

#include <algorithm>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vellmarch
{
  class Map;
  class Font;
  class PlanPainter;
  class PlanTexture;
  class Program;
  class StateManager;
  class TextureHandle;
  struct StateContext;

  // What pointing shows on the minimap and in the plan view: the cell pointed at, the way the
  // player would walk there, and a block chosen to push with the cells it can go to.
  struct PointingMarks
  {
    std::optional<glm::ivec2> pointed;
    std::vector<glm::ivec2> way;
    std::optional<glm::ivec2> chosenBlock;
    // Shared, not copied each update: a large room has thousands.
    std::shared_ptr<const std::vector<glm::ivec2>> targets;

    std::size_t TargetCount() const { return targets ? targets->size() : 0; }
    bool IsTarget(glm::ivec2 cell) const
    {
      return targets && std::find(targets->begin(), targets->end(), cell) != targets->end();
    }
  };

  class HUD
  {
  public:
    // Layers of the minimap symbols.
    static constexpr int MinimapFloorLayer = 0;
    static constexpr int MinimapWallLayer = 1; // plus the wall's texture number
    static constexpr int MinimapFloorDecalLayer = 4;
    static constexpr int MinimapPlayerLayer = 5;
    // After the walls' symbols: the plan view's player arrow (pointing north) and the cross
    // over a block that can no longer reach a goal.
    static constexpr int MinimapArrowLayer = 17;
    static constexpr int MinimapDeadBlockLayer = 18;
    // Wall textures from this number on (the later chapters') have their symbols after the
    // arrow and the cross.
    static constexpr int MinimapLaterWallTexture = 16;
    static constexpr int MinimapLaterWallLayer = 19;
    // The symbol of a wall or block by its texture number.
    static constexpr int MinimapWallSymbol(int texture)
    {
      return texture < MinimapLaterWallTexture ? MinimapWallLayer + texture
                                               : MinimapLaterWallLayer + texture - MinimapLaterWallTexture;
    }
    // The minimap well of the right panel holds this many cells of the natural size; larger
    // maps are drawn smaller, down to half a symbol per cell, and scroll with the player.
    static constexpr int MinimapWellColumns = 28;
    static constexpr int MinimapWellRows = 18;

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

    // Beside the panels: the fixed play keys (or the plan view's) along the bottom edge, a short message above
    // the left panel (none when empty), and the cells a hint marks on the minimap.
    std::string ShortcutsText() const;
    // One line of the keys as drawn: its text and its backing's corner and size.
    struct KeyLine
    {
      std::string text;
      glm::vec2 corner{0.0f};
      glm::vec2 size{0.0f};
    };
    // The keys laid out for the present window: one line in the large font where it fits
    // right of the left panel, else in the panels' size on as many lines as it takes, broken
    // between entries, the lines one box wide.
    std::vector<KeyLine> ShortcutLines() const;
    // While a solution is watched, its line takes the keys' place along the bottom edge.
    void SetReplayLine(std::string line) { mReplayLine = std::move(line); }
    void SetMessage(std::string message) { mMessage = std::move(message); }
    const std::string& GetMessage() const { return mMessage; }
    void SetMarkedCells(std::vector<glm::ivec2> cells) { mMarkedCells = std::move(cells); }
    const std::vector<glm::ivec2>& GetMarkedCells() const { return mMarkedCells; }

    // A warning that stays until it is cleared (a block that can no longer reach a goal),
    // drawn above the message line, with a cross over each of its cells on the minimap and
    // in the plan view.
    void SetWarning(std::string warning, std::vector<glm::ivec2> cells)
    {
      mWarning = std::move(warning);
      mWarningCells = std::move(cells);
    }
    const std::string& GetWarning() const { return mWarning; }
    const std::vector<glm::ivec2>& GetWarningCells() const { return mWarningCells; }

    void SetPointing(PointingMarks marks) { mPointing = std::move(marks); }
    const PointingMarks& GetPointing() const { return mPointing; }

    // The plan view is drawn over everything but the texts while it is shown.
    void SetPlanShown(bool shown) { mPlanShown = shown; }
    bool IsPlanShown() const { return mPlanShown; }
    // Where the minimap and the plan view put their cells in the present window.
    PlanLayout MinimapLayout() const;
    PlanLayout PlanViewLayout() const;
    // Whether a window position lies on one of the two panels, which hide the view there.
    bool IsOverPanel(glm::vec2 pixel) const;
    // Draw calls of the minimap and of the plan view in the last frame.
    unsigned MinimapDrawCalls() const { return mMinimapDrawCalls; }
    unsigned PlanViewDrawCalls() const { return mPlanViewDrawCalls; }

  private:
    // The player's cell, as the minimap takes it from the eye's position.
    glm::ivec2 PlayerCell() const;
    // The way of the level the minimap and the plan view draw upwards: north, or the
    // player's facing when the player chose plans that turn.
    Rules::Direction PlanUp() const;
    // Window pixels, y downwards, to clip space.
    glm::mat4 Projection() const;
    void RenderMinimap(float scale);
    void RenderPlanView(float scale);
    // The visible part of the plan texture on its ground, which fills borderCells cells
    // around it, then the player and the marked cells over it.
    // The pointing marks over the plan's cells.
    void RenderPointing(const PlanLayout& layout);
    void RenderPlan(const PlanLayout& layout, const glm::vec4& groundColor, int borderCells, int playerLayer,
                    bool turnPlayer);
    void RenderTexts(float scale);
    void RenderPlayHelp(float scale);
    // A dark box behind a line of text, so it reads over any picture.
    void RenderBacking(const glm::vec2& position, const glm::vec2& size);
    // The larger of two sizes at which the text fits the room.
    Font& ReadableFont(const std::string& text, float scale, float room) const;
    // The text on its backing, the backing's bottom left at (left, bottom); answers the top.
    float RenderReadableLine(const std::string& text, Font& font, float left, float bottom, const glm::vec4& color);
    // Breaks and places the keys' lines; answers the font they are drawn in.
    Font& LayOutKeys(std::vector<KeyLine>& lines) const;
    glm::vec2 LeftPanelSize(float scale) const;
    // One textured quad with the transform; texture is an array layer when layer >= 0.
    void DrawQuad(GLuint texture, bool isArray, int layer, const Mesh& mesh, const glm::vec4& color,
                  const glm::mat4& transform, bool useLighting = false);

    StateContext* mContext;
    std::unique_ptr<Program> mProgram;
    Map* mMap;
    TextureHandle* mLeftTexture = nullptr;
    TextureHandle* mRightTexture = nullptr;
    TextureHandle* mMinimapTexture = nullptr;
    TextureHandle* mBackingTexture = nullptr;
    Mesh mQuadMesh;
    std::unique_ptr<PlanTexture> mPlan;
    std::unique_ptr<PlanPainter> mPlanPainter;
    bool mPlanShown = false;
    unsigned mDrawCalls = 0;
    unsigned mMinimapDrawCalls = 0;
    unsigned mPlanViewDrawCalls = 0;
    std::string mMessage;
    std::string mReplayLine;
    std::vector<glm::ivec2> mMarkedCells;
    std::string mWarning;
    std::vector<glm::ivec2> mWarningCells;
    PointingMarks mPointing;
  };
}
