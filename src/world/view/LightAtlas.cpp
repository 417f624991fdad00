// Filling the light atlas with the light on every face.
#include "world/view/LightAtlas.h"

#include "world/view/MapFrame.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Vellmarch
{
  namespace
  {
    // The white picture the light program lights, on a unit of its own.
    constexpr GLint WhiteUnit = 3;
    // Rows of the atlas before the first growth; Allocate doubles from here, so a 1024-wide atlas
    // goes 256, 512, 1024 rows and so on as shelves fill.
    constexpr int InitialHeight = 256;

    // One corner of a face's quad. atlasPosition is where the corner lands in the atlas, already
    // in clip space (-1 to 1). position and normal are the world-space point and normal the light
    // program lights. They feed attributes 0, 1 and 2 in that order.
    struct LightVertex
    {
      glm::vec2 atlasPosition;
      glm::vec3 position;
      glm::vec3 normal;
    };

    // Builds the uniform name of one member of the shader's light array: index 2 and "diffuse"
    // give "vlmPointLights[2].diffuse".
    std::string LightName(std::size_t index, const char* member)
    {
      return "vlmPointLights[" + std::to_string(index) + "]." + member;
    }
  }

  // Builds everything Draw needs once. It loads the light program and makes a 1 x 1 white texture.
  // It opens the atlas at InitialHeight rows through Resize, sets up a vertex array with three
  // attributes, and fixes the uniforms that stay the same for every draw. The caller's texture
  // binding and program are put back afterwards.
  LightAtlas::LightAtlas()
  {
    mProgram = Program::LoadFromFile("data/shaders/map_light.vert", "data/shaders/color.frag");
    mUniforms = std::make_unique<UniformCache>(mProgram->GetObject());

    // The texture binding is saved so that making the white texture leaves the caller's 2D binding
    // unchanged.
    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &mWhite);
    glBindTexture(GL_TEXTURE_2D, mWhite);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    // The framebuffer must exist before Resize, which attaches each new atlas texture to it.
    glGenFramebuffers(1, &mFramebuffer);
    // mTexture is still 0 here, so Resize takes its first-time branch and only attaches the new
    // texture.
    Resize(InitialHeight);

    glGenVertexArrays(1, &mVertexArray);
    glBindVertexArray(mVertexArray);
    glGenBuffers(1, &mVertexBuffer);
    glGenBuffers(1, &mIndexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    // Binding the element buffer while the vertex array is bound stores it in the vertex array.
    // Draw's later glBufferData on GL_ELEMENT_ARRAY_BUFFER therefore fills mIndexBuffer as soon as
    // the array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(LightVertex),
                          reinterpret_cast<const void*>(offsetof(LightVertex, atlasPosition)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(LightVertex),
                          reinterpret_cast<const void*>(offsetof(LightVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(LightVertex),
                          reinterpret_cast<const void*>(offsetof(LightVertex, normal)));
    // The vertex array is unbound before the array buffer. Unbinding the element buffer here
    // instead would clear it from the vertex array.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    // A white, unlit-by-flags surface: the program's colour is then the light itself.
    GLint previousProgram = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    mProgram->Use();
    mUniforms->Set("useLighting", 1);
    mUniforms->Set("useTextureArray", 0);
    mUniforms->Set("useSecondTexture", 0);
    mUniforms->Set("useReplacementColor", 0);
    mUniforms->Set("numberOfReplaceableColors", 0);
    mUniforms->Set("isGlowingReplacementColor", 0);
    // The normal texture sampler reads unit WhiteUnit, where Draw binds mWhite before each draw.
    mUniforms->Set("vlmTexture[0].normalTexture", WhiteUnit);
    mUniforms->Set("vlmTexture[0].color", glm::vec4(255.0f));
    glUseProgram(static_cast<GLuint>(previousProgram));
  }

  // Every name is deleted even if it was never made; OpenGL ignores the name 0 in these calls.
  LightAtlas::~LightAtlas()
  {
    glDeleteBuffers(1, &mIndexBuffer);
    glDeleteBuffers(1, &mVertexBuffer);
    glDeleteVertexArrays(1, &mVertexArray);
    glDeleteFramebuffers(1, &mFramebuffer);
    glDeleteTextures(1, &mTexture);
    glDeleteTextures(1, &mWhite);
  }

  // Replaces the atlas texture with one of the given height and copies the rows lit so far into it
  // at the same texel positions. It throws when the height exceeds OpenGL's largest texture size.
  // The caller's texture and framebuffer bindings are restored on success.
  void LightAtlas::Resize(int height)
  {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (height > maxSize)
      throw std::runtime_error("The map's light atlas would exceed the largest texture");

    GLint previousTexture = 0;
    GLint previousRead = 0;
    GLint previousDraw = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // No data is uploaded, so rows beyond the old height hold nothing defined until a tile there
    // is lit.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, Width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
    // Linear filtering with clamping reads between texel centres of a tile. It relies on
    // TexelPosition keeping reads inside the tile. MAX_LEVEL 0 makes the single level complete
    // without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);

    // A texture already exists only after the first call; its content must survive the growth.
    if (mTexture != 0)
    {
      // The tiles lit so far move over to the larger texture.
      GLuint source = 0;
      glGenFramebuffers(1, &source);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
      glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTexture, 0);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mFramebuffer);
      glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
      // Only the old mHeight rows are copied, to the same place. Tile texel coordinates stay
      // valid, but normalised coordinates change because the height grows.
      glBlitFramebuffer(0, 0, Width, mHeight, 0, 0, Width, mHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
      glDeleteFramebuffers(1, &source);
      glDeleteTextures(1, &mTexture);
    }
    else
    {
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mFramebuffer);
      glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    }
    // Checked before mTexture and mHeight are replaced, so a throw leaves both at their previous
    // values.
    if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw std::runtime_error("The map's light atlas cannot be drawn into");
    mTexture = texture;
    mHeight = height;

    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previousDraw));
  }

  // Shelf packing. A tile goes on the first shelf of exactly its size that still has room in the
  // row. Otherwise a new shelf opens at mUsedHeight, growing the texture if needed. With Width
  // 1024 and size 4, one shelf holds 256 tiles and the 257th opens a shelf at y = 4. Shelves of
  // different sizes never share rows.
  LightAtlas::Tile LightAtlas::Allocate(int size)
  {
    auto shelf = std::find_if(mShelves.begin(), mShelves.end(),
                              [size](const Shelf& s) { return s.size == size && s.nextX + size <= Width; });
    if (shelf == mShelves.end())
    {
      // Growth at least doubles the height: with mHeight 256, mUsedHeight 256 and size 8, Resize
      // gets max(512, 264) = 512.
      if (mUsedHeight + size > mHeight)
        Resize(std::max(mHeight * 2, mUsedHeight + size));
      mShelves.push_back({mUsedHeight, size, 0});
      mUsedHeight += size;
      shelf = mShelves.end() - 1;
    }
    // The tile starts where the shelf's last tile ended; nextX then moves past it.
    const Tile tile{shelf->nextX, shelf->y, size};
    shelf->nextX += size;
    return tile;
  }

  // Maps s, t = 0 to the centre of the tile's first texel and s, t = 1 to the centre of its last
  // texel. For x = 8 and size 4, s = 0 gives 8.5 and s = 1 gives 8.5 + 3 = 11.5. A size-1 tile
  // puts every (s, t) on its one centre.
  glm::vec2 LightAtlas::TexelPosition(const Tile& tile, const glm::vec2& st)
  {
    const float span = static_cast<float>(tile.size - 1);
    return glm::vec2(static_cast<float>(tile.x), static_cast<float>(tile.y)) + 0.5f + st * span;
  }

  // Turns the first MaxShaderLights lights into shader lights and compares them with the last set.
  // When they differ, it records in mChanges what Update must add: each light that went, with
  // negated brightness, then each light that came.
  bool LightAtlas::SetLights(const std::vector<const PointLight*>& lights)
  {
    std::vector<ShaderLight> summed;
    for (std::size_t i = 0; i < std::min(lights.size(), MapFrame::MaxShaderLights); ++i)
    {
      const PointLight& light = *lights[i];
      // Ambient is a tenth of the light's colour; diffuse is the colour itself.
      summed.push_back({light.color * 0.1f, light.color, light.position, light.brightness});
    }
    // mLightsKnown makes the first call return true even for an empty list, which would otherwise
    // equal the empty initial mLights.
    if (mLightsKnown && summed == mLights)
      return false;

    // Light is linear in brightness: a light that went is taken away by adding it darkened
    // below zero.
    mChanges.clear();
    // Each old light that is still present removes one matching entry, so duplicates pair off one
    // for one. For old {A, B} and new {B, C}, mChanges becomes {A with -brightness, C}. A light
    // that moved or changed colour counts as both gone and come.
    std::vector<ShaderLight> came = summed;
    for (const ShaderLight& light : mLights)
    {
      const auto stays = std::find(came.begin(), came.end(), light);
      if (stays != came.end())
        came.erase(stays);
      else
        mChanges.push_back({light.ambient, light.diffuse, light.position, -light.brightness});
    }
    mChanges.insert(mChanges.end(), came.begin(), came.end());
    mLights = std::move(summed);
    mLightsKnown = true;
    return true;
  }

  // Sets the light count and the four members of each light in the program. Draw makes the program
  // current first, since uniform values go to the program in use.
  void LightAtlas::SendLights(const std::vector<ShaderLight>& lights)
  {
    mUniforms->Set("numberOfPointLights", static_cast<GLint>(lights.size()));
    for (std::size_t i = 0; i < lights.size(); ++i)
    {
      mUniforms->Set(LightName(i, "ambient"), lights[i].ambient);
      mUniforms->Set(LightName(i, "diffuse"), lights[i].diffuse);
      mUniforms->Set(LightName(i, "position"), lights[i].position);
      mUniforms->Set(LightName(i, "brightness"), lights[i].brightness);
    }
  }

  // Replaces the content of each face's tile with the sum of the current lights; blending is off.
  void LightAtlas::Light(const std::vector<Face>& faces)
  {
    Draw(faces, false);
  }

  // mChanges is rewritten only by a SetLights that returns true. Calling Update after one that
  // returned false adds the previous changes a second time.
  void LightAtlas::Update(const std::vector<Face>& faces)
  {
    Draw(faces, true);
  }

  // Draws every face's quad into its tile in one draw call. It saves and restores the framebuffer,
  // viewport, program, blending, depth test and face culling around the draw.
  void LightAtlas::Draw(const std::vector<Face>& faces, bool adding)
  {
    if (faces.empty())
      return;
    const std::vector<ShaderLight>& lights = adding ? mChanges : mLights;
    std::vector<LightVertex> vertices;
    std::vector<GLuint> indices;
    vertices.reserve(faces.size() * 4);
    indices.reserve(faces.size() * 6);
    const glm::vec2 atlasSize(static_cast<float>(Width), static_cast<float>(mHeight));
    for (const Face& face : faces)
    {
      // The quad covers the tile's texels exactly; its corners lie half a texel beyond the
      // texel centres at s, t = 0 and 1, so the face's plane is extended to them.
      const float span = static_cast<float>(face.tile.size - 1);
      // For a size-4 tile, span is 3 and outside is 0.5 / 3 = 1/6. Corner 0 then gets s = -1/6 and
      // corner 1 gets s = 7/6, the plane points under the tile's outer texel edges.
      const float outside = 0.5f / span;
      const GLuint first = static_cast<GLuint>(vertices.size());
      const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (const glm::vec2& corner : corners)
      {
        const glm::vec2 st = corner * (1.0f + 2.0f * outside) - outside;
        const glm::vec2 texel =
          glm::vec2(static_cast<float>(face.tile.x), static_cast<float>(face.tile.y)) + corner * static_cast<float>(face.tile.size);
        // Texel to clip space: x = 8 in a 1024-wide atlas gives 8 / 1024 * 2 - 1 = -0.984375.
        vertices.push_back({texel / atlasSize * 2.0f - 1.0f, face.origin + st.x * face.edgeS + st.y * face.edgeT,
                            face.normal});
      }
      indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
      // Adds size squared times the number of lights summed, and at least one per texel. A 4 x 4
      // tile lit by 3 lights adds 48, and with no lights it adds 16.
      mLitTexels += static_cast<std::uint64_t>(face.tile.size * face.tile.size) * std::max<std::size_t>(lights.size(), 1);
    }

    GLint previousProgram = 0;
    GLint previousDraw = 0;
    GLint viewport[4] = {};
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    const GLboolean cull = glIsEnabled(GL_CULL_FACE);
    GLint blendFactors[4] = {};
    GLint blendEquations[2] = {};
    glGetIntegerv(GL_BLEND_SRC_RGB, &blendFactors[0]);
    glGetIntegerv(GL_BLEND_DST_RGB, &blendFactors[1]);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendFactors[2]);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &blendFactors[3]);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEquations[0]);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEquations[1]);

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mFramebuffer);
    glViewport(0, 0, Width, mHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Update adds with ONE, ONE, so each texel becomes its old value plus the change's light. A
    // departed light's negated brightness subtracts its earlier share. The float texture keeps
    // such sums unclamped.
    if (adding)
    {
      glEnable(GL_BLEND);
      glBlendFunc(GL_ONE, GL_ONE);
      glBlendEquation(GL_FUNC_ADD);
    }
    else
      glDisable(GL_BLEND);
    mProgram->Use();
    SendLights(lights);
    // The white texture goes to its own unit, and unit 0 is made active again afterwards.
    glActiveTexture(GL_TEXTURE0 + WhiteUnit);
    glBindTexture(GL_TEXTURE_2D, mWhite);
    glActiveTexture(GL_TEXTURE0);

    // The vertex array is bound first so that the element buffer data below lands in mIndexBuffer.
    glBindVertexArray(mVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    // Both buffers are refilled on every draw with just this call's faces.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(LightVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    ++mDrawCalls;
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previousDraw));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (depth)
      glEnable(GL_DEPTH_TEST);
    if (blend)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
    // The separate forms restore all four factors and both equations, since glBlendFunc and
    // glBlendEquation above overwrote them.
    glBlendFuncSeparate(static_cast<GLenum>(blendFactors[0]), static_cast<GLenum>(blendFactors[1]),
                        static_cast<GLenum>(blendFactors[2]), static_cast<GLenum>(blendFactors[3]));
    glBlendEquationSeparate(static_cast<GLenum>(blendEquations[0]), static_cast<GLenum>(blendEquations[1]));
    if (cull)
      glEnable(GL_CULL_FACE);
    glUseProgram(static_cast<GLuint>(previousProgram));
  }
}
