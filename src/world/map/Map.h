// The live game world of one map: the loaded map document, the player, the drawable
// floors, walls and ceilings, the blocking grids, the sectors and the point lights.
#pragma once

#include "framework/PlayerAction.h"
#include "kelJSON/kelJSONData.h"
#include "render/Decal.h"
#include "render/Program.h"
#include "render/Shape.h"
#include "render/Vertex.h"
#include "world/map/MapHandler.h"
#include "world/map/PointLight.h"
#include "world/map/WalkingStyle.h"
#include "world/rules/PushRule.h"

#include <SDL3/SDL_timer.h>
#include <glad/gl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vellmarch
{
  class Camera;
  class ConfigHandle;
  class MapRenderer;
  class MeshPool;
  class PlainMapRenderer;
  class Player;
  class ResourceManager;
  class TextureHandle;
  struct MapFrame;
  struct MapRenderCounters;
  struct StateContext;

  class Map
  {
  public:
    // The face kinds of one cell that AddVertices builds.
    enum class FaceDirection : std::uint8_t
    {
      None = 0,
      South = 1, // vertical at z = 1, facing +z
      North = 2, // vertical at z = 0, facing -z
      West = 3,  // vertical at x = 0, facing -x
      East = 4,  // vertical at x = 1, facing +x
      Top = 5,   // the ceiling seen from below, or the top of a low wall
      Floor = 6
    };

    // Blocking grid 0 marks walls and blocks, grid 1 the player's cell.
    static constexpr unsigned WallGrid = 0;
    static constexpr unsigned PlayerGrid = 1;
    // What a block on a goal is drawn in.
    static constexpr glm::vec3 GoalColor{0.0f, 104.0f, 54.0f};

    // Reads the layer list and the tile definitions it names (base path "data/base/") and
    // loads the map's shader program. ticksPerSecond turns the updates' counter ticks into
    // seconds for the player and the sliding blocks.
    explicit Map(StateContext* context, std::uint64_t ticksPerSecond = SDL_GetPerformanceFrequency());
    ~Map();

    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // Loads the map document and builds everything from it; false when the document cannot
    // be read or does not fit the format. Errors in the built geometry throw.
    bool LoadFromFile(std::uint32_t mapID, const std::string& path, const std::string& basePath,
                      ResourceManager* resources, Utils::PlayerActionMap& actions, const unsigned long long& elapsed);
    // The same for a map document already in memory, such as an imported level; the HUD
    // names the map by the title instead of its number.
    bool LoadFromDocument(std::uint32_t mapID, const std::string& title, const kelJSON::kelJSONData& document,
                          const std::string& basePath, ResourceManager* resources, Utils::PlayerActionMap& actions,
                          const unsigned long long& elapsed);
    // The same, dropping the document's tree once its tiles are read and before the map's
    // shapes are made, so that a large level never holds both.
    bool LoadFromDocument(std::uint32_t mapID, const std::string& title, kelJSON::kelJSONData&& document,
                          const std::string& basePath, ResourceManager* resources, Utils::PlayerActionMap& actions,
                          const unsigned long long& elapsed);

    // Geometry (MapGeometry.cpp).
    void GenerateMap();
    // Appends the four vertices of one face; heightChoice is the wall "Height" choice.
    static void AddVertices(std::vector<Vertex>& vertices, FaceDirection face, int heightChoice, float layer,
                            float secondLayer, bool decal, DecalDirection decalDirection);
    // Whether some direction of wanted is among placed.
    static bool ContainsDecalDirections(const std::vector<DecalDirection>& placed,
                                        const std::vector<DecalDirection>& wanted);
    // Gives the shape the decal numbered decal from the layer's decal definitions, with its
    // chain of animation frames, placed on the faces that the tile at (x, y) of the layer
    // names. Returns those directions; decal 0 adds nothing and returns none.
    std::vector<DecalDirection> AddDecal(const TileParamTable& params,
                                         const std::vector<std::vector<std::shared_ptr<Tile>>>& tiles,
                                         const kelJSON::kelJSONData& decals, Shape& shape, GLuint textureArray,
                                         unsigned decalID, std::uint8_t decal, std::int32_t x, std::int32_t y,
                                         unsigned layer, bool renderInGameHelp) const;

    // Sectors and lights (MapVisibility.cpp).
    void InitializePointLights();
    // The first sector holding the cell, 0 if none does.
    std::uint32_t FindSector(std::int32_t x, std::int32_t y) const;
    static bool IsObjectInSector(const Sector& sector, std::int32_t x, std::int32_t y);
    // The player's sector and the sectors it lists.
    void DetermineVisibleSectors();
    // Adds the sectors seen through the portal at the cell, if it is one.
    void CheckForAdditionalVisibleSectors(std::int32_t x, std::int32_t y);
    void CheckForAdditionalVisibleSectorsFromPlayersPOV();
    // Switches every light, or only those with the ID, off or back to the map's brightness.
    void SetBrightnessOfPointLights(bool on, std::optional<std::uint32_t> id);

    // Draws the visible sectors (MapRender.cpp): with the map's own program through the fast
    // MapRenderer, with any other program the plain way.
    void Render(const Program& program) const;
    // The shapes of the visible sectors and their lights: what the next Render draws.
    MapFrame GatherFrame() const;
    // Draw calls and uniform values of all frames drawn so far.
    MapRenderCounters RenderCounters() const;

    // One game update (MapUpdate.cpp); true when the player asked to restart the map.
    bool Update(Utils::PlayerActionMap& actions, const unsigned long long& elapsed);
    // After Update, in the same game update: when a step or turn has just ended, starts the
    // remembered or held movement the walking style allows, so walking on leaves no pause.
    // True when a new step or turn began.
    bool ContinueMoving(Utils::PlayerActionMap& actions, const unsigned long long& elapsed);
    // The pace applies to the player and to the blocks it pushes alike.
    void SetWalkingStyle(const WalkingStyle& style);
    const WalkingStyle& GetWalkingStyle() const { return mWalkingStyle; }
    bool MapCompleted() const { return mCompleted; }
    // Starts the slide of the wall or block at (x, y) towards (newX, newY).
    void MoveWall(std::int32_t x, std::int32_t y, std::int32_t newX, std::int32_t newY, ShapeDirection direction);
    // Counts every block that stands on a goal as placed, in the goal colour. Our own maps
    // want each block pushed onto its goal; levels written by players mean a block drawn on
    // a goal as already placed, and some could not be solved otherwise.
    void SettleBlocksOnGoals();

    // Cells outside the map read as blocked; writes outside it are ignored.
    bool GetTileIsBlocking(unsigned grid, std::int32_t x, std::int32_t y) const;
    void SetTileIsBlocking(unsigned grid, std::int32_t x, std::int32_t y, bool blocking);
    // A walls-layer tile whose "Texture" marks it as a block (it may still be sliding in).
    bool IsBlock(std::int32_t x, std::int32_t y) const;
    // A floor cell marked as a goal.
    bool IsGoal(std::int32_t x, std::int32_t y) const;
    // No blocking grid marks the cell: the player may step there, a block may be pushed there.
    bool IsFree(std::int32_t x, std::int32_t y) const;
    // What the cell holds for the push rule: free, else a block or a wall; outside the map a wall.
    Rules::CellContent ContentAt(std::int32_t x, std::int32_t y) const;
    // Null outside the map.
    Tile* GetTile(unsigned layer, std::int32_t x, std::int32_t y) const;
    // The wall or block shape standing on the cell, or null.
    Shape* GetWall(std::int32_t x, std::int32_t y) const;
    // The first wall whose decal carries the ID; the first argument is not used.
    Shape* GetWallByID(unsigned unused, std::uint32_t id) const;
    // The first tile of the layer whose "ID" parameter is the ID.
    Tile* GetTileByID(unsigned layer, std::uint32_t id) const;

    Player* GetPlayer() { return mPlayer.get(); }
    const Player* GetPlayer() const { return mPlayer.get(); }
    Camera* GetPlayerCamera();
    MapHandler& GetMapHandler() { return *mMapHandler; }
    const MapHandler& GetMapHandler() const { return *mMapHandler; }
    const Program& GetProgram() const { return *mProgram; }
    std::uint32_t GetMapID() const { return mMapID; }
    const std::string& GetTitle() const { return mTitle; }
    const std::vector<std::unique_ptr<Shape>>& GetFloors() const { return mFloors; }
    const std::vector<std::unique_ptr<Shape>>& GetWalls() const { return mWalls; }
    const std::vector<std::unique_ptr<Shape>>& GetCeilings() const { return mCeilings; }
    const std::vector<Sector>& GetSectors() const { return mSectors; }
    const std::vector<std::uint32_t>& GetVisibleSectors() const { return mVisibleSectors; }
    const std::vector<PointLight>& GetPointLights() const { return mPointLights; }
    bool IsSectorVisible(std::uint32_t sectorID) const;

  private:
    // Everything built from a freshly loaded document: resources, lights, player, geometry,
    // visibility.
    void SetUpLoaded(ResourceManager* resources, Utils::PlayerActionMap& actions, const unsigned long long& elapsed);
    // Whether the tile holds a value for the parameter of that name in its type's definitions.
    static bool HoldsParam(const TileParamTable& table, const Tile& tile, const std::string& name);
    void GenerateFloorOrCeiling(unsigned layer, std::int32_t x, std::int32_t y, const Tile& tile);
    void GenerateWall(std::int32_t x, std::int32_t y, const Tile& tile);
    void PlaceSpawn(std::int32_t x, std::int32_t y, const Tile& tile);
    // Keeps the visible set current while the player moves about.
    void RefreshVisibleSectors();
    // Moves the tile, the grid bit and the cell of a block whose slide has ended.
    void FinishMove(Shape& shape);
    void TestCompletion();
    void PlaySound(const char* name) const;

    StateContext* mContext;
    std::unique_ptr<MapHandler> mMapHandler;
    std::vector<std::vector<bool>> mBlockingGrids;
    std::unique_ptr<Player> mPlayer;
    // The distinct quads of the map's faces, shared by its shapes; made with the map.
    std::unique_ptr<MeshPool> mMeshPool;
    WalkingStyle mWalkingStyle;
    std::vector<Sector> mSectors;
    std::vector<std::uint32_t> mVisibleSectors;
    std::vector<std::unique_ptr<Shape>> mFloors;
    std::vector<std::unique_ptr<Shape>> mWalls;
    std::vector<std::unique_ptr<Shape>> mCeilings;
    std::unique_ptr<Program> mProgram;
    ResourceManager* mResourceManager = nullptr;
    // The decal definitions of walls, floors and ceilings.
    ConfigHandle* mDecalsConfig = nullptr;
    ConfigHandle* mFloorDecalsConfig = nullptr;
    ConfigHandle* mCeilingDecalsConfig = nullptr;
    TextureHandle* mFloorTextures = nullptr;
    TextureHandle* mFloorDecalTextures = nullptr;
    TextureHandle* mWallTextures = nullptr;
    TextureHandle* mWallDecalTextures = nullptr;
    TextureHandle* mCeilingTextures = nullptr;
    TextureHandle* mCeilingDecalTextures = nullptr;
    std::vector<PointLight> mPointLights;
    std::uint32_t mMapID = 0;
    std::string mTitle = "Untitled";
    bool mCompleted = false;
    std::uint64_t mTicksPerSecond;
    // The floor layer never changes during play, so its goals are counted once.
    std::size_t mGoalCount = 0;
    // Drawing only: made on the first frame. They are defined with the drawing code, which
    // also destroys them, so the model needs no drawing header.
    struct DrawingDeleter
    {
      void operator()(MapRenderer* renderer) const;
      void operator()(PlainMapRenderer* renderer) const;
    };
    mutable std::unique_ptr<MapRenderer, DrawingDeleter> mRenderer;
    mutable std::unique_ptr<PlainMapRenderer, DrawingDeleter> mPlainRenderer;
  };
}
