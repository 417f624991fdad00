// Draws the map's frames fast on a software renderer, with the picture of the plain way
// (PlainMapRenderer with the map's own program):
// - every face lives once in shared buffers in world space; a frame is a handful of draw
//   calls over the faces Map::Render chose;
// - the light of each face is kept in a light atlas, filled by the map's own shader when
//   the lights or the face change, instead of summing every light on every pixel;
// - shader variants for faces with and without a decal and inside or beyond the start of
//   the gloom replace the per-pixel branches on uniform flags.
#pragma once

#include "render/Program.h"
#include "render/UniformCache.h"
#include "world/view/LightAtlas.h"
#include "world/view/MapFrame.h"
#include "world/view/PlainMapRenderer.h"

#include <glad/gl.h>
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Vellmarch
{
  class Mesh;
  class Transform;

  class MapRenderer
  {
  public:
    // mapLights: every light of the map; their places decide how finely each face's light
    // is kept. Loads the surface shaders from "data/shaders/". The light atlas keeps within
    // atlasRows rows: a map with more faces than fit gets coarser tiles, far from the lights
    // first.
    explicit MapRenderer(const std::vector<PointLight>& mapLights, int atlasRows = LightAtlas::DefaultMaxHeight);
    ~MapRenderer();

    MapRenderer(const MapRenderer&) = delete;
    MapRenderer& operator=(const MapRenderer&) = delete;

    // Draws the frame as PlainMapRenderer would with the map's own program (color.frag);
    // program supplies the state the plain way reads (the floors' colour multiplier) and is
    // current afterwards. Draws the plain way where the fast one cannot promise the picture.
    void Render(const Program& program, const MapFrame& frame);

    MapRenderCounters Counters() const;
    // How many times the tiles were made coarser to stay within the atlas's budget.
    int Coarseness() const { return mCoarseness; }
    // Rows of the light atlas its tiles take.
    int AtlasRows() const { return mAtlas.UsedHeight(); }

  private:
    struct SurfaceVertex
    {
      glm::vec3 position; // world space
      glm::vec3 texCoords;
      glm::vec3 decalCoords;
      glm::vec2 lightCoords; // texels of the light atlas
      glm::vec4 color;       // 0 to 255
    };

    struct Face
    {
      // Its vertices, in the shape's own space.
      const Mesh* mesh = nullptr;
      const Transform* transform = nullptr;
      // The model matrix the world-space vertices were made with.
      glm::mat4 placedAt{0.0f};
      GLuint firstVertex = 0;
      GLuint vertexCount = 0;
      std::size_t firstIndex = 0;
      std::size_t indexCount = 0;
      bool showsDecal = false;
      LightAtlas::Face light;
      std::uint64_t litVersion = 0;
    };

    struct ShapeEntry
    {
      std::size_t firstFace = 0;
      std::size_t faceCount = 0;
      glm::vec4 color{-1.0f};
    };

    // One variant of the surface shader.
    struct Variant
    {
      std::unique_ptr<Program> program;
      std::unique_ptr<UniformCache> uniforms;
    };

    // A run of the frame's indices drawn with one variant.
    struct Batch
    {
      std::size_t firstIndex = 0;
      std::size_t indexCount = 0;
      bool gloom = false;
      const Shape* decalShape = nullptr;
    };

    ShapeEntry& Register(const Shape& shape);
    // The frame without the floors and ceilings wholly out of view or in the full gloom:
    // they would show the gloom's colour, which the window is cleared to, and nothing lies
    // below the floors or above the ceilings for them to hide. A large level then registers
    // and draws only the cells around the player. Glowing decals always stay.
    static MapFrame InView(const MapFrame& frame);
    // Registers the frame's shapes not seen before, making room for all of them at once.
    void RegisterNew(const MapFrame& frame);
    // Places the face's vertices in the world by its transform; true when they moved.
    bool Place(Face& face);
    void Recolor(const ShapeEntry& entry, const glm::vec4& color);
    void MarkDirty(GLuint first, GLuint count);
    void Upload();
    int TileSize(const LightAtlas::Face& face) const;
    // Gives the face a tile of its size, coarsening every tile when the atlas is full.
    void GiveTile(Face& face);
    bool Coarsen();
    void PlaceLight(Face& face);
    bool IsOpaque(GLuint textureArray);

    // Sorts the group's faces into batches of the frame; returns the relit faces.
    void CollectGroup(const MapFrame::Surfaces& surfaces, const glm::vec4& color, const glm::mat4& camera,
                      std::vector<Batch>& batches, std::vector<GLuint>& indices, std::vector<Face*>& stale);
    void DrawGroup(const MapFrame::Surfaces& surfaces, const std::vector<Batch>& batches, const glm::mat4& camera,
                   bool multiplierOpaque, bool blending);
    void SetDecalUniforms(UniformCache& uniforms, const Shape& shape);

    const std::vector<PointLight>& mMapLights;
    PlainMapRenderer mPlain;
    LightAtlas mAtlas;
    std::array<Variant, 4> mVariants; // index: decal * 2 + gloom

    std::unordered_map<const Shape*, ShapeEntry> mShapes;
    std::vector<Face> mFaces;
    std::vector<glm::vec2> mFaceParameters; // (s, t) of each vertex on its face
    std::vector<SurfaceVertex> mVertices;
    std::vector<GLuint> mFaceIndices; // per face, into mVertices
    bool mUnsupported = false;
    int mCoarseness = 0;
    std::unordered_map<GLuint, bool> mOpaqueArrays;

    GLuint mVertexArray = 0;
    GLuint mVertexBuffer = 0;
    GLuint mIndexBuffer = 0;
    std::size_t mBufferCapacity = 0;
    GLuint mDirtyBegin = 0;
    GLuint mDirtyEnd = 0;

    std::uint64_t mLightVersion = 1;
    std::uint64_t mDrawCalls = 0;
  };
}
