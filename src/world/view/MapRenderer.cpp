// The fast map renderer: shared buffers, the light atlas, few draw calls.
#include "world/view/MapRenderer.h"

#include "render/Mesh.h"
#include "render/Transform.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace Vellmarch
{
  namespace
  {
    // Must match color.frag.
    constexpr float GloomStart = 6.0f;
    constexpr float GloomEnd = 20.0f;
    constexpr int MaxReplaceableColors = 8;
    // A face whose farthest corner stays this much nearer than the gloom needs none.
    constexpr float GloomMargin = 0.01f;
    // How far a vertex may lie off the parallelogram of its face's first three corners.
    constexpr float FlatnessTolerance = 1e-4f;
    constexpr GLint BaseUnit = 0;
    constexpr GLint DecalUnit = 1;
    constexpr GLint AtlasUnit = 2;
    // Tiles never get smaller than this: their texels lie on the face's corners.
    constexpr int SmallestTile = 2;
    // Each halving of the tiles to fit the atlas's budget; the last ones go below the
    // smallest tile a face's light needs.
    constexpr int MostCoarseness = 6;
    constexpr int CoarsenessWithinNeed = 3;
    const glm::vec4 White{255.0f};

    // A decal whose chosen colours glow shows through the gloom, lit in part.
    bool MayGlow(const Shape& shape)
    {
      const Decal* decal = shape.GetDecal();
      return decal && decal->isGlowingReplacementColor && decal->replaceableColors;
    }

    std::string ReadText(const std::string& path)
    {
      std::ifstream file(path, std::ios::binary);
      if (!file)
        throw std::runtime_error("Failed to open file: " + path);
      std::ostringstream text;
      text << file.rdbuf();
      return text.str();
    }

    // The source with the variant's defines after its version line.
    std::string WithDefines(const std::string& source, const std::string& defines)
    {
      const std::size_t lineEnd = source.find('\n');
      if (lineEnd == std::string::npos)
        return source;
      return source.substr(0, lineEnd + 1) + defines + source.substr(lineEnd + 1);
    }

    glm::vec4 WallColor(const Shape& wall)
    {
      if (!wall.mColor)
        return White;
      return {std::trunc(wall.mColor->r), std::trunc(wall.mColor->g), std::trunc(wall.mColor->b), 255.0f};
    }

    // The point of the parallelogram nearest to p, as (s, t) clamped to the face.
    glm::vec2 Parameters(const glm::vec3& origin, const glm::vec3& edgeS, const glm::vec3& edgeT, const glm::vec3& p)
    {
      const float ss = glm::dot(edgeS, edgeS);
      const float st = glm::dot(edgeS, edgeT);
      const float tt = glm::dot(edgeT, edgeT);
      const float determinant = ss * tt - st * st;
      const glm::vec3 offset = p - origin;
      const float ps = glm::dot(edgeS, offset);
      const float pt = glm::dot(edgeT, offset);
      return {(ps * tt - pt * st) / determinant, (pt * ss - ps * st) / determinant};
    }

    // Which sides of the view a point lies beyond: left, right, below, above, behind the eye
    // and past the end of the gloom, where every pixel is the gloom's colour.
    unsigned OutsideSides(const glm::vec4& clip)
    {
      return (clip.x < -clip.w ? 1u : 0u) | (clip.x > clip.w ? 2u : 0u) | (clip.y < -clip.w ? 4u : 0u) |
             (clip.y > clip.w ? 8u : 0u) | (clip.w <= 0.0f ? 16u : 0u) | (clip.w >= GloomEnd + GloomMargin ? 32u : 0u);
    }

    // The cells of floors and ceilings span one unit each way, from the floor at 0 to the
    // ceiling at 1; a little more is taken so that a face on the edge is never left out.
    constexpr float CellMargin = 0.01f;
    // How far a corner of a cell lies at most from its centre.
    constexpr float CellReach = 1.25f;

    // Whether any of a floor's or ceiling's cell may show in the view, short of the gloom.
    bool CellInView(const Shape& shape, const glm::mat4& camera)
    {
      const glm::vec3 low(shape.mGridPosition.x - CellMargin, -CellMargin, shape.mGridPosition.y - CellMargin);
      const glm::vec3 high = low + glm::vec3(1.0f + 2.0f * CellMargin);
      // Most cells of a large level lie far behind or far ahead: their centre tells.
      const float centreDepth = (camera * glm::vec4((low + high) * 0.5f, 1.0f)).w;
      if (centreDepth > GloomEnd + GloomMargin + CellReach || centreDepth < -CellReach)
        return false;
      unsigned outside = ~0u;
      for (int corner = 0; corner < 8; ++corner)
      {
        const glm::vec3 p((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y, (corner & 4) ? high.z : low.z);
        outside &= OutsideSides(camera * glm::vec4(p, 1.0f));
      }
      return outside == 0;
    }

  }

  MapRenderer::MapRenderer(const std::vector<PointLight>& mapLights, int atlasRows)
    : mMapLights(mapLights), mAtlas(atlasRows)
  {
    const std::string vertexSource = ReadText("data/shaders/map_surface.vert");
    const std::string fragmentSource = ReadText("data/shaders/map_surface.frag");
    for (int decal = 0; decal < 2; ++decal)
      for (int gloom = 0; gloom < 2; ++gloom)
      {
        const std::string defines = std::string(decal ? "#define DECAL\n" : "") + (gloom ? "#define GLOOM\n" : "");
        Variant& variant = mVariants[static_cast<std::size_t>(decal * 2 + gloom)];
        variant.program = Program::LoadFromMemory(vertexSource, WithDefines(fragmentSource, defines));
        variant.uniforms = std::make_unique<UniformCache>(variant.program->GetObject());
      }

    glGenVertexArrays(1, &mVertexArray);
    glBindVertexArray(mVertexArray);
    glGenBuffers(1, &mVertexBuffer);
    glGenBuffers(1, &mIndexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
    struct Attribute
    {
      GLint components;
      std::size_t offset;
    };
    const Attribute attributes[] = {{3, offsetof(SurfaceVertex, position)},
                                    {3, offsetof(SurfaceVertex, texCoords)},
                                    {3, offsetof(SurfaceVertex, decalCoords)},
                                    {2, offsetof(SurfaceVertex, lightCoords)},
                                    {4, offsetof(SurfaceVertex, color)}};
    for (GLuint location = 0; location < 5; ++location)
    {
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, attributes[location].components, GL_FLOAT, GL_FALSE, sizeof(SurfaceVertex),
                            reinterpret_cast<const void*>(attributes[location].offset));
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }

  MapRenderer::~MapRenderer()
  {
    glDeleteBuffers(1, &mIndexBuffer);
    glDeleteBuffers(1, &mVertexBuffer);
    glDeleteVertexArrays(1, &mVertexArray);
  }

  MapRenderCounters MapRenderer::Counters() const
  {
    MapRenderCounters counters = mPlain.Counters();
    counters.drawCalls += mDrawCalls + mAtlas.DrawCalls();
    counters.uniformUpdates += mAtlas.UniformUpdates();
    counters.litTexels = mAtlas.LitTexels();
    for (const Variant& variant : mVariants)
      counters.uniformUpdates += variant.uniforms->Updates();
    return counters;
  }

  MapRenderer::ShapeEntry& MapRenderer::Register(const Shape& shape)
  {
    auto known = mShapes.find(&shape);
    if (known != mShapes.end())
      return known->second;

    ShapeEntry& entry = mShapes[&shape];
    entry.firstFace = mFaces.size();
    const auto& meshes = shape.GetMeshes();
    const auto& transforms = shape.GetTransforms();
    if (meshes.size() != transforms.size())
    {
      // The plain way reports this.
      mUnsupported = true;
      return entry;
    }
    for (std::size_t index = 0; index < meshes.size(); ++index)
    {
      const Mesh& mesh = *meshes[index];
      const std::vector<Vertex>& vertices = mesh.Vertices();
      const std::vector<GLushort>& indices = mesh.Indices();

      // The light atlas holds flat parallelograms: the map's faces are rectangles.
      if (vertices.size() < 3)
      {
        mUnsupported = true;
        return entry;
      }
      Face face;
      face.mesh = &mesh;
      face.transform = transforms[index].get();
      face.firstVertex = static_cast<GLuint>(mVertices.size());
      face.vertexCount = static_cast<GLuint>(vertices.size());
      const glm::vec3 origin = vertices[0].position;
      const glm::vec3 edgeS = vertices[1].position - origin;
      const glm::vec3 edgeT = vertices.back().position - origin;
      const float area = glm::length(glm::cross(edgeS, edgeT));
      glm::vec3 normal(0.0f);
      for (const Vertex& vertex : vertices)
      {
        const glm::vec2 st = area > 0.0f ? Parameters(origin, edgeS, edgeT, vertex.position) : glm::vec2(0.0f);
        const glm::vec3 onFace = origin + st.x * edgeS + st.y * edgeT;
        if (area <= 0.0f || glm::length(onFace - vertex.position) > FlatnessTolerance ||
            glm::any(glm::lessThan(st, glm::vec2(-FlatnessTolerance))) ||
            glm::any(glm::greaterThan(st, glm::vec2(1.0f + FlatnessTolerance))))
        {
          mUnsupported = true;
          return entry;
        }
        mFaceParameters.push_back(st);
        SurfaceVertex drawn{};
        drawn.texCoords = vertex.texCoords;
        drawn.decalCoords = vertex.decalTexCoords;
        mVertices.push_back(drawn);
        face.showsDecal = face.showsDecal || vertex.decalTexCoords.z > 0.0f;
        normal += vertex.normal;
      }
      face.light.origin = origin;
      face.light.edgeS = edgeS;
      face.light.edgeT = edgeT;
      face.light.normal = normal;
      face.firstIndex = mFaceIndices.size();
      face.indexCount = indices.size();
      for (GLushort local : indices)
        mFaceIndices.push_back(face.firstVertex + std::min<GLuint>(local, face.vertexCount - 1));
      mFaces.push_back(face);
    }
    entry.faceCount = meshes.size();
    for (std::size_t index = entry.firstFace; index < entry.firstFace + entry.faceCount; ++index)
      Place(mFaces[index]);
    return entry;
  }

  void MapRenderer::RegisterNew(const MapFrame& frame)
  {
    std::vector<const Shape*> unknown;
    std::size_t meshes = 0;
    for (const MapFrame::Surfaces* surfaces : {&frame.floors, &frame.walls, &frame.ceilings})
      for (const Shape* shape : surfaces->shapes)
        if (!mShapes.contains(shape))
        {
          unknown.push_back(shape);
          meshes += shape->GetMeshes().size();
        }
    if (unknown.empty())
      return;
    // A large map comes into view at once: its faces are stored without regrowing.
    const std::size_t corners = meshes * 4;
    mShapes.reserve(mShapes.size() + unknown.size());
    mFaces.reserve(mFaces.size() + meshes);
    mVertices.reserve(mVertices.size() + corners);
    mFaceParameters.reserve(mFaceParameters.size() + corners);
    mFaceIndices.reserve(mFaceIndices.size() + meshes * 6);
    for (const Shape* shape : unknown)
      if (!mUnsupported)
        Register(*shape);
  }

  int MapRenderer::TileSize(const LightAtlas::Face& face) const
  {
    // Light changes fastest next to a light: a face that close gets more texels, so the
    // filtered light stays within a level of the light summed on every pixel.
    float nearest = std::numeric_limits<float>::max();
    for (const PointLight& light : mMapLights)
    {
      const glm::vec2 st = glm::clamp(Parameters(face.origin, face.edgeS, face.edgeT, light.position), 0.0f, 1.0f);
      nearest = std::min(nearest, glm::length(face.origin + st.x * face.edgeS + st.y * face.edgeT - light.position));
    }
    const int size = nearest < 0.2f ? 64 : nearest < 0.5f ? 32 : 16;
    // Light bends less the farther the lights are: a face far from all of them keeps its
    // light closely in fewer texels. Coarsening halves every tile down to that need first.
    int need = nearest < 0.5f ? size : nearest < 3.0f ? 16 : nearest < 6.0f ? 8 : nearest < 10.0f ? 4 : SmallestTile;
    need >>= std::max(0, mCoarseness - CoarsenessWithinNeed);
    return std::max({size >> mCoarseness, need, SmallestTile});
  }

  void MapRenderer::GiveTile(Face& face)
  {
    std::optional<LightAtlas::Tile> tile = mAtlas.Allocate(TileSize(face.light));
    while (!tile)
    {
      if (!Coarsen())
      {
        // Not even the coarsest tiles fit: the plain way draws from the next frame on.
        mUnsupported = true;
        face.light.tile = {0, 0, SmallestTile};
        return;
      }
      tile = mAtlas.Allocate(TileSize(face.light));
    }
    face.light.tile = *tile;
  }

  // Hands out every tile anew, a step coarser; every face is lit again when next drawn.
  bool MapRenderer::Coarsen()
  {
    while (mCoarseness < MostCoarseness)
    {
      ++mCoarseness;
      mAtlas.Clear();
      bool fits = true;
      for (Face& face : mFaces)
      {
        if (face.light.tile.size == 0)
          continue;
        const std::optional<LightAtlas::Tile> tile = mAtlas.Allocate(TileSize(face.light));
        if (!tile)
        {
          fits = false;
          break;
        }
        face.light.tile = *tile;
        PlaceLight(face);
      }
      if (fits)
        return true;
    }
    return false;
  }

  void MapRenderer::PlaceLight(Face& face)
  {
    // A face without a tile has never been in view short of the gloom's end: its light is
    // never seen.
    for (GLuint i = 0; i < face.vertexCount; ++i)
      mVertices[face.firstVertex + i].lightCoords =
        face.light.tile.size == 0 ? glm::vec2(0.5f)
                                  : LightAtlas::TexelPosition(face.light.tile, mFaceParameters[face.firstVertex + i]);
    face.litVersion = 0;
    MarkDirty(face.firstVertex, face.vertexCount);
  }

  bool MapRenderer::Place(Face& face)
  {
    const glm::mat4& model = face.transform->GetTransform();
    if (model == face.placedAt)
      return false;
    face.placedAt = model;

    const std::vector<Vertex>& vertices = face.mesh->Vertices();
    const Vertex& first = vertices[0];
    const Vertex& second = vertices[1];
    const Vertex& last = vertices[face.vertexCount - 1];
    const glm::mat3 turn(model);
    face.light.origin = glm::vec3(model * glm::vec4(first.position, 1.0f));
    face.light.edgeS = turn * (second.position - first.position);
    face.light.edgeT = turn * (last.position - first.position);
    glm::vec3 normal(0.0f);
    for (GLuint i = 0; i < face.vertexCount; ++i)
      normal += vertices[i].normal;
    face.light.normal = turn * normal;

    if (face.light.tile.size > 0 && TileSize(face.light) > face.light.tile.size)
      GiveTile(face);
    for (GLuint i = 0; i < face.vertexCount; ++i)
      mVertices[face.firstVertex + i].position = glm::vec3(model * glm::vec4(vertices[i].position, 1.0f));
    PlaceLight(face);
    return true;
  }

  void MapRenderer::Recolor(const ShapeEntry& entry, const glm::vec4& color)
  {
    for (std::size_t index = entry.firstFace; index < entry.firstFace + entry.faceCount; ++index)
    {
      const Face& face = mFaces[index];
      for (GLuint i = 0; i < face.vertexCount; ++i)
        mVertices[face.firstVertex + i].color = color;
      MarkDirty(face.firstVertex, face.vertexCount);
    }
  }

  void MapRenderer::MarkDirty(GLuint first, GLuint count)
  {
    if (mDirtyBegin == mDirtyEnd)
    {
      mDirtyBegin = first;
      mDirtyEnd = first + count;
      return;
    }
    mDirtyBegin = std::min(mDirtyBegin, first);
    mDirtyEnd = std::max(mDirtyEnd, first + count);
  }

  void MapRenderer::Upload()
  {
    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    if (mVertices.size() > mBufferCapacity)
    {
      mBufferCapacity = mVertices.size();
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mBufferCapacity * sizeof(SurfaceVertex)), mVertices.data(),
                   GL_DYNAMIC_DRAW);
    }
    else if (mDirtyBegin != mDirtyEnd)
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(mDirtyBegin * sizeof(SurfaceVertex)),
                      static_cast<GLsizeiptr>((mDirtyEnd - mDirtyBegin) * sizeof(SurfaceVertex)),
                      mVertices.data() + mDirtyBegin);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    mDirtyBegin = mDirtyEnd = 0;
  }

  bool MapRenderer::IsOpaque(GLuint textureArray)
  {
    auto known = mOpaqueArrays.find(textureArray);
    if (known != mOpaqueArrays.end())
      return known->second;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D_ARRAY, &previous);
    glBindTexture(GL_TEXTURE_2D_ARRAY, textureArray);
    GLint width = 0, height = 0, depth = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D_ARRAY, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D_ARRAY, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D_ARRAY, 0, GL_TEXTURE_DEPTH, &depth);
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                     static_cast<std::size_t>(depth) * 4);
    bool opaque = false;
    if (!texels.empty())
    {
      glGetTexImage(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
      opaque = true;
      for (std::size_t i = 3; i < texels.size(); i += 4)
        opaque = opaque && texels[i] == 255;
    }
    glBindTexture(GL_TEXTURE_2D_ARRAY, static_cast<GLuint>(previous));
    mOpaqueArrays[textureArray] = opaque;
    return opaque;
  }

  void MapRenderer::CollectGroup(const MapFrame::Surfaces& surfaces, const glm::vec4& color, const glm::mat4& camera,
                                 std::vector<Batch>& batches, std::vector<GLuint>& indices, std::vector<Face*>& stale)
  {
    std::vector<GLuint> near;
    std::vector<GLuint> far;
    std::vector<Batch> decalBatches;
    std::vector<GLuint> decalIndices;
    for (const Shape* shape : surfaces.shapes)
    {
      ShapeEntry& entry = Register(*shape);
      const glm::vec4 shapeColor = surfaces.ownColors ? WallColor(*shape) : color;
      if (entry.color != shapeColor)
      {
        entry.color = shapeColor;
        Recolor(entry, shapeColor);
      }
      const bool decal = shape->GetDecal() != nullptr;
      const bool mayGlow = MayGlow(*shape);
      Batch decalBatch{decalIndices.size(), 0, false, shape};
      for (std::size_t index = entry.firstFace; index < entry.firstFace + entry.faceCount; ++index)
      {
        Face& face = mFaces[index];
        Place(face);
        float farthest = -std::numeric_limits<float>::max();
        unsigned outside = ~0u;
        for (GLuint i = 0; i < face.vertexCount; ++i)
        {
          // The depth the shader fades by is the clip coordinates' w.
          const glm::vec4 clip = camera * glm::vec4(mVertices[face.firstVertex + i].position, 1.0f);
          farthest = std::max(farthest, clip.w);
          outside &= OutsideSides(clip);
        }
        const bool gloom = farthest >= GloomStart - GloomMargin;
        // Wholly beyond one side of the view, or wholly past the end of the gloom: such a face
        // shows no light, nor a decal unless the decal may glow. A large level lights only
        // the faces the player comes near and looks at.
        const bool unseen = outside != 0;
        if (!unseen || mayGlow)
        {
          if (face.light.tile.size == 0)
          {
            GiveTile(face);
            PlaceLight(face);
          }
          if (face.litVersion != mLightVersion)
            stale.push_back(&face);
        }
        const auto faceIndices = mFaceIndices.begin() + static_cast<std::ptrdiff_t>(face.firstIndex);
        const auto faceEnd = faceIndices + static_cast<std::ptrdiff_t>(face.indexCount);
        if (decal && face.showsDecal && (!unseen || mayGlow))
        {
          decalIndices.insert(decalIndices.end(), faceIndices, faceEnd);
          decalBatch.gloom = decalBatch.gloom || gloom;
        }
        else
          (gloom ? far : near).insert((gloom ? far : near).end(), faceIndices, faceEnd);
      }
      decalBatch.indexCount = decalIndices.size() - decalBatch.firstIndex;
      if (decalBatch.indexCount > 0)
        decalBatches.push_back(decalBatch);
    }

    const std::size_t base = indices.size();
    if (!near.empty())
      batches.push_back({base, near.size(), false, nullptr});
    if (!far.empty())
      batches.push_back({base + near.size(), far.size(), true, nullptr});
    indices.insert(indices.end(), near.begin(), near.end());
    indices.insert(indices.end(), far.begin(), far.end());
    const std::size_t decalBase = indices.size();
    for (Batch& batch : decalBatches)
    {
      batch.firstIndex += decalBase;
      batches.push_back(batch);
    }
    indices.insert(indices.end(), decalIndices.begin(), decalIndices.end());
  }

  void MapRenderer::SetDecalUniforms(UniformCache& uniforms, const Shape& shape)
  {
    const Decal& decal = *shape.GetDecal();
    uniforms.Set("decalLayer", static_cast<GLint>(decal.currentLayer));
    glActiveTexture(GL_TEXTURE0 + DecalUnit);
    glBindTexture(GL_TEXTURE_2D_ARRAY, decal.textureArray);
    glActiveTexture(GL_TEXTURE0);
    GLint count = 0;
    GLint glowing = 0;
    if (decal.replaceableColors)
    {
      if (!decal.replacementColors)
        throw std::runtime_error("No replacement color(s) defined!");
      const std::vector<glm::vec3>& replaceable = *decal.replaceableColors;
      const std::vector<glm::vec3>& replacement = *decal.replacementColors;
      count = static_cast<GLint>(std::min<std::size_t>(replaceable.size(), MaxReplaceableColors));
      for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k)
      {
        const std::string index = "[" + std::to_string(k) + "]";
        uniforms.Set("replaceableColors" + index, replaceable[k] / 255.0f);
        // Pairs without a replacement keep their own colour, as in Shape::Render.
        uniforms.Set("replacementColors" + index, (k < replacement.size() ? replacement[k] : replaceable[k]) / 255.0f);
      }
      glowing = decal.isGlowingReplacementColor ? 1 : 0;
    }
    uniforms.Set("numberOfReplaceableColors", count);
    uniforms.Set("isGlowingReplacementColor", glowing);
  }

  void MapRenderer::DrawGroup(const MapFrame::Surfaces& surfaces, const std::vector<Batch>& batches,
                              const glm::mat4& camera, bool multiplierOpaque, bool blending)
  {
    if (batches.empty())
      return;
    glActiveTexture(GL_TEXTURE0 + BaseUnit);
    glBindTexture(GL_TEXTURE_2D_ARRAY, surfaces.textureArray);
    // Opaque pictures with an opaque multiplier blend to themselves.
    if (blending && !(multiplierOpaque && IsOpaque(surfaces.textureArray)))
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
    for (const Batch& batch : batches)
    {
      Variant& variant = mVariants[static_cast<std::size_t>((batch.decalShape ? 2 : 0) + (batch.gloom ? 1 : 0))];
      variant.program->Use();
      UniformCache& uniforms = *variant.uniforms;
      uniforms.Set("camera", camera);
      uniforms.Set("surfaces", BaseUnit);
      uniforms.Set("lightAtlas", AtlasUnit);
      if (batch.decalShape)
      {
        uniforms.Set("decals", DecalUnit);
        SetDecalUniforms(uniforms, *batch.decalShape);
      }
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(batch.firstIndex * sizeof(GLuint)));
      ++mDrawCalls;
    }
  }

  MapFrame MapRenderer::InView(const MapFrame& frame)
  {
    MapFrame inView;
    inView.camera = frame.camera;
    inView.walls = frame.walls;
    for (const auto& [all, kept] : {std::pair{&frame.floors, &inView.floors}, std::pair{&frame.ceilings, &inView.ceilings}})
    {
      kept->textureArray = all->textureArray;
      kept->ownColors = all->ownColors;
      for (const Shape* shape : all->shapes)
        if (MayGlow(*shape) || CellInView(*shape, frame.camera))
          kept->shapes.push_back(shape);
    }
    return inView;
  }

  void MapRenderer::Render(const Program& program, const MapFrame& frame)
  {
    // The plain way reads these from the program: the base layer chosen for every face
    // (-1: each face's own) and the floors' colour multiplier.
    GLint baseLayer = -1;
    glm::vec4 floorColor(0.0f);
    glGetUniformiv(program.GetObject(), program.Uniform("vlmTextureArray[0].textureArrayLayer"), &baseLayer);
    glGetUniformfv(program.GetObject(), program.Uniform("vlmTextureArray[0].color"), &floorColor[0]);
    if (baseLayer >= 0 || mUnsupported)
    {
      mPlain.Render(program, frame);
      return;
    }
    const MapFrame inView = InView(frame);
    RegisterNew(inView);
    if (mUnsupported)
    {
      mPlain.Render(program, frame);
      return;
    }

    const std::uint64_t previousLights = mLightVersion;
    if (mAtlas.SetLights(frame.lights))
      ++mLightVersion;
    // Tiles lit by the previous lights take only what changed, when that is fewer lights.
    const bool adding = mLightVersion != previousLights && mAtlas.ChangedLights() < mAtlas.LightCount();
    std::vector<GLuint> indices;
    std::array<std::vector<Batch>, 3> batches;
    std::vector<Face*> stale;
    // Faces that come near get their tiles while the frame is gathered; when that made
    // every tile coarser, the faces gathered before are gathered again with their new tiles.
    int coarseness = -1;
    while (coarseness != mCoarseness && !mUnsupported)
    {
      coarseness = mCoarseness;
      indices.clear();
      stale.clear();
      for (std::vector<Batch>& group : batches)
        group.clear();
      CollectGroup(inView.floors, floorColor, frame.camera, batches[0], indices, stale);
      CollectGroup(frame.walls, White, frame.camera, batches[1], indices, stale);
      CollectGroup(inView.ceilings, White, frame.camera, batches[2], indices, stale);
    }
    if (mUnsupported)
    {
      mPlain.Render(program, frame);
      return;
    }
    Upload();
    std::vector<LightAtlas::Face> relit;
    std::vector<LightAtlas::Face> updated;
    for (Face* face : stale)
    {
      (adding && face->litVersion == previousLights ? updated : relit).push_back(face->light);
      face->litVersion = mLightVersion;
    }
    mAtlas.Light(relit);
    mAtlas.Update(updated);

    const GLboolean blending = glIsEnabled(GL_BLEND);
    glBindVertexArray(mVertexArray);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0 + AtlasUnit);
    glBindTexture(GL_TEXTURE_2D, mAtlas.Texture());
    DrawGroup(inView.floors, batches[0], frame.camera, floorColor.a == 255.0f, blending);
    DrawGroup(frame.walls, batches[1], frame.camera, true, blending);
    DrawGroup(inView.ceilings, batches[2], frame.camera, true, blending);
    glBindVertexArray(0);

    glActiveTexture(GL_TEXTURE0 + AtlasUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    if (blending)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
    program.Use();
  }
}
