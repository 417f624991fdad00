// The light falling on the map's faces, kept in one float texture: every face owns a square
// tile of it, filled by the map's own shader (color.frag) from the lights of the frame, so the
// surfaces can read their light instead of summing every light on every pixel. When a few
// lights come or go, lit tiles are brought up to date by adding just those (light is a sum).
// The texture never grows beyond a budget of rows; the renderer then asks for smaller tiles.
#pragma once

#include "render/Program.h"
#include "render/UniformCache.h"
#include "world/map/PointLight.h"

#include <glad/gl.h>
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Vellmarch
{
  class LightAtlas
  {
  public:
    struct Tile
    {
      int x = 0;
      int y = 0;
      int size = 0; // texels per side
    };

    // A face to light: a parallelogram origin + s * edgeS + t * edgeT (s, t from 0 to 1)
    // whose light lands in its tile.
    struct Face
    {
      glm::vec3 origin;
      glm::vec3 edgeS;
      glm::vec3 edgeT;
      glm::vec3 normal;
      Tile tile;
    };

    static constexpr int Width = 1024;
    // 1024 x 4096 float texels: 64 MiB, enough for every face of a 256 x 256 level in 4 x 4 tiles.
    static constexpr int DefaultMaxHeight = 4096;

    // Loads the light program from "data/shaders/map_light.vert" and "data/shaders/color.frag".
    // The texture stays within maxHeight rows (and the largest texture OpenGL allows).
    explicit LightAtlas(int maxHeight = DefaultMaxHeight);
    ~LightAtlas();

    LightAtlas(const LightAtlas&) = delete;
    LightAtlas& operator=(const LightAtlas&) = delete;

    // A tile of size x size texels; the texture grows when full and keeps what it holds.
    // None when the budget has no room left for it.
    std::optional<Tile> Allocate(int size);
    // Forgets every tile, keeping the texture: the caller hands out tiles anew.
    void Clear();
    int Height() const { return mHeight; }
    // Rows the tiles handed out take.
    int UsedHeight() const { return mUsedHeight; }

    // Takes the lights as Map::Render hands them to the map's shader; true when they differ
    // from the last ones, so every tile lit before is stale.
    bool SetLights(const std::vector<const PointLight*>& lights);
    // Lights the shader sums: the first MaxShaderLights of the frame.
    std::size_t LightCount() const { return mLights.size(); }
    // Lights that came, went or changed with the last SetLights that returned true.
    std::size_t ChangedLights() const { return mChanges.size(); }

    // Fills the tiles of the faces with the light of the current lights. Leaves framebuffer,
    // viewport, program, blending and the enabled tests as they were.
    void Light(const std::vector<Face>& faces);
    // Brings tiles that hold the light of the previous lights up to the current ones: adds
    // the light of the lights that came and takes away that of the lights that went.
    void Update(const std::vector<Face>& faces);

    // Where parameter (s, t) of a face lies in the atlas, in texels: tile texel centres sit on
    // s, t = 0 and 1, so filtering never reaches a neighbouring tile.
    static glm::vec2 TexelPosition(const Tile& tile, const glm::vec2& st);

    GLuint Texture() const { return mTexture; }
    std::uint64_t UniformUpdates() const { return mUniforms->Updates(); }
    std::uint64_t DrawCalls() const { return mDrawCalls; }
    // Texels filled so far, each counted once per light it summed.
    std::uint64_t LitTexels() const { return mLitTexels; }

  private:
    // One light as the shader receives it.
    struct ShaderLight
    {
      glm::vec3 ambient;
      glm::vec3 diffuse;
      glm::vec3 position;
      float brightness;

      bool operator==(const ShaderLight&) const = default;
    };

    struct Shelf
    {
      int y = 0;
      int size = 0;
      int nextX = 0;
    };

    void Resize(int height);
    void SendLights(const std::vector<ShaderLight>& lights);
    void Draw(const std::vector<Face>& faces, bool adding);

    std::unique_ptr<Program> mProgram;
    std::unique_ptr<UniformCache> mUniforms;
    GLuint mTexture = 0;
    GLuint mFramebuffer = 0;
    GLuint mWhite = 0;
    GLuint mVertexArray = 0;
    GLuint mVertexBuffer = 0;
    GLuint mIndexBuffer = 0;
    int mHeight = 0;
    int mMaxHeight = 0;
    int mUsedHeight = 0;
    std::vector<Shelf> mShelves;
    std::vector<ShaderLight> mLights;
    std::vector<ShaderLight> mChanges;
    bool mLightsKnown = false;
    std::uint64_t mDrawCalls = 0;
    std::uint64_t mLitTexels = 0;
  };
}
