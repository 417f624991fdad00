// Draws with the game's real shader files and checks what a player would see.
#include "render/Camera.h"
#include "render/Program.h"
#include "render/Shape.h"

#include "RenderTestSupport.h"
#include "support/GLTestContext.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Pixel size of each test picture. MakeTextureArray takes the layer size from the first
  // picture's width.
  constexpr int Tile = 16;

  // Pictures for the test room, drawn in code.
  Picture Stone()
  {
    Picture picture(Tile, Tile, {118, 112, 104, 255});
    for (int y = 0; y < Tile; ++y)
      for (int x = 0; x < Tile; ++x)
      {
        // Dark mortar lines fall on every eighth row and column. The other pixels pass a small
        // arithmetic pattern that scatters lighter speckles.
        if (x % 8 == 0 || y % 8 == 0)
          picture.At(x, y) = {70, 66, 62, 255};
        else if ((x * 7 + y * 13) % 11 == 0)
          picture.At(x, y) = {132, 126, 118, 255};
      }
    return picture;
  }

  Picture Bricks()
  {
    Picture picture(Tile, Tile, {150, 74, 52, 255});
    for (int y = 0; y < Tile; ++y)
      for (int x = 0; x < Tile; ++x)
      {
        // Every other course of four rows is shifted by four pixels, so the vertical joints (x +
        // shift) % 8 == 7 stagger from course to course.
        const int shift = (y / 4) % 2 == 0 ? 0 : 4;
        if (y % 4 == 3 || (x + shift) % 8 == 7)
          picture.At(x, y) = {92, 86, 80, 255};
        else if ((x * 5 + y * 3) % 7 == 0)
          picture.At(x, y) = {168, 88, 60, 255};
      }
    return picture;
  }

  Picture Planks()
  {
    Picture picture(Tile, Tile, {84, 60, 40, 255});
    for (int y = 0; y < Tile; ++y)
      for (int x = 0; x < Tile; ++x)
        if (x % 4 == 3)
          picture.At(x, y) = {52, 36, 24, 255};
    return picture;
  }

  // A red diamond with a blue eye that the decal replaces with a glowing green.
  Picture Emblem()
  {
    Picture picture(Tile, Tile, {0, 0, 0, 0});
    for (int y = 0; y < Tile; ++y)
      for (int x = 0; x < Tile; ++x)
      {
        // This is twice the Manhattan distance from the tile centre (7.5, 7.5). For example, (7,
        // 7) gives 1 + 1 = 2 and is blue eye, (8, 4) gives 1 + 7 = 8 and is red diamond, and a
        // corner gives 30 and stays transparent.
        const int distance = std::abs(2 * x - 15) + std::abs(2 * y - 15);
        if (distance <= 5)
          picture.At(x, y) = {0, 0, 255, 255};
        else if (distance <= 13)
          picture.At(x, y) = {200, 24, 24, 255};
      }
    return picture;
  }

  // Channels on the 0 to 255 scale, the same scale as the decal's replaceable colour.
  const glm::vec3 GlowGreen = {80, 255, 120};

  // One face of a map cell in the map's vertex order: u per vertex, heights 0 and 1.
  std::vector<Vertex> Face(const std::vector<glm::vec3>& corners, const std::vector<glm::vec2>& uv, float layer,
                           float decalWeight)
  {
    std::vector<Vertex> vertices(4);
    for (std::size_t i = 0; i < 4; ++i)
    {
      // texCoords carries the base layer in z, and decalTexCoords carries the decal weight in z.
      vertices[i].position = corners[i];
      vertices[i].texCoords = glm::vec3(uv[i], layer);
      vertices[i].decalTexCoords = glm::vec3(uv[i], decalWeight);
    }
    return vertices;
  }

  std::vector<Vertex> FloorFace(float layer)
  {
    // The corner orders match the faces that MeshNormalsTest checks, so each face's normal points
    // into the room.
    return Face({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}, layer, 0.0f);
  }

  std::vector<Vertex> CeilingFace(float layer)
  {
    return Face({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, layer, 0.0f);
  }

  std::vector<Vertex> SouthFace(float layer, float decalWeight)
  {
    return Face({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, layer, decalWeight);
  }

  std::vector<Vertex> EastFace(float layer, float decalWeight = 0.0f)
  {
    return Face({{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}, {{1, 0}, {1, 1}, {0, 1}, {0, 0}}, layer, decalWeight);
  }

  std::vector<Vertex> WestFace(float layer)
  {
    return Face({{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, layer, 0.0f);
  }

  struct PointLight
  {
    glm::vec3 position;
    // DrawPass divides by 255 before handing it to the shader.
    glm::vec3 color; // 0 to 255
    float brightness;
  };

  class SceneTest : public GLTest
  {
  protected:
    void SetUp() override
    {
      GLTest::SetUp();
      // Resets static Shape state so that one test's moves don't carry into the next.
      Shape::ResetMoveProgress();
      program = LoadMapProgram();
      surfaces = std::make_unique<TextureHandle>(MakeTextureArray(folder.Path(), "room.png", {Stone(), Bricks(), Planks()}));
      // Layer 0 of the decal array is a default Picture and layer 1 is the emblem, so the decal
      // layer index 1 below picks the emblem.
      decals = std::make_unique<TextureHandle>(MakeTextureArray(folder.Path(), "decals.png", {Picture(Tile, Tile), Emblem()}));
      camera.SetFieldOfView(70.0f);
      // Middle of the room in x, at half the wall height, near the open front edge.
      camera.SetPosition({1.5f, 0.5f, 2.8f});
      camera.SetHorizontalAngle(0.0f); // facing -z, the back wall
      // Every group starts on the test room's array. The real-art test replaces these per group.
      for (Group* group : {&floors, &walls, &ceilings})
        group->baseArray = surfaces->mTextureID;
    }

    // Shapes drawn from one base texture array, like the map's floors, walls and ceilings.
    struct Group
    {
      GLuint baseArray = 0;
      std::vector<std::unique_ptr<Shape>> shapes;
    };

    void TearDown() override
    {
      // Shapes, textures and the program all hold GL objects and are released before
      // GLTest::TearDown runs.
      for (Group* group : {&floors, &walls, &ceilings})
        group->shapes.clear();
      surfaces.reset();
      decals.reset();
      program.reset();
      GLTest::TearDown();
    }

    static Shape& AddShape(Group& group, const glm::vec2& cell, std::vector<Vertex> vertices,
                           const glm::vec3& position)
    {
      Transform transform;
      transform.SetPosition(position);
      // The shape is heap-allocated, so the returned reference stays valid when later push_back
      // calls grow the vector.
      group.shapes.push_back(std::make_unique<Shape>(cell, vertices, QuadIndices, transform));
      return *group.shapes.back();
    }

    // A room of three by three cells (x 0 to 3, z 0 to 3) with walls on three sides and an
    // emblem on the middle of the back wall.
    void BuildRoom()
    {
      for (int x = 0; x < 3; ++x)
        for (int z = 0; z < 3; ++z)
        {
          // Floors use layer 0 (stone). Ceilings use layer 2 (planks) and are raised to height 1.
          AddShape(floors, {x, z}, FloorFace(0.0f), {x, 0, z});
          AddShape(ceilings, {x, z}, CeilingFace(2.0f), {x, 1, z});
        }
      for (int x = 0; x < 3; ++x)
      {
        // SouthFace lies at z = 1, so placing it at z = -1 puts the back wall on the plane z = 0,
        // facing the camera. Only the middle wall, x = 1, gets decal weight 1 and the emblem
        // decal, with its blue eye replaced by GlowGreen.
        Shape& wall = AddShape(walls, {x, -1}, SouthFace(1.0f, x == 1 ? 1.0f : 0.0f), {x, 0, -1});
        if (x == 1)
          wall.CreateDecal(1, std::nullopt, decals->mTextureID, {1}, DecalType::Generic, {DecalDirection::South}, false,
                           true, true, 0.0f, std::vector<glm::vec3>{{0, 0, 255}}, std::vector<glm::vec3>{GlowGreen},
                           std::nullopt, std::nullopt);
      }
      for (int z = 0; z < 3; ++z)
      {
        // EastFace at x = -1 lies on x = 0 facing +x, and WestFace at x = 3 lies on x = 3 facing
        // -x, which closes the room's sides.
        AddShape(walls, {-1, z}, EastFace(1.0f), {-1, 0, z});
        AddShape(walls, {3, z}, WestFace(1.0f), {3, 0, z});
      }
    }

    // The map's drawing pass: lit, from the base texture array, every shape in turn.
    void DrawPass(const std::vector<PointLight>& lights)
    {
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      // Every uniform is reset to the plain state first, so a previous pass's lights or flags
      // can't leak in.
      SetPlainPass(*program);
      program->SetUniform("camera", camera.Matrix());
      program->SetUniform("useLighting", 1);
      program->SetUniform("useTextureArray", 1);
      program->SetUniform("numberOfPointLights", static_cast<GLint>(lights.size()));
      for (std::size_t i = 0; i < lights.size(); ++i)
      {
        const std::string prefix = "vlmPointLights[" + std::to_string(i) + "]";
        // Light colours go in on the 0 to 1 scale, with the ambient term at a tenth of the diffuse
        // term.
        const glm::vec3 color = lights[i].color / 255.0f;
        program->SetUniform((prefix + ".ambient").c_str(), color * 0.1f);
        program->SetUniform((prefix + ".diffuse").c_str(), color);
        program->SetUniform((prefix + ".position").c_str(), lights[i].position);
        program->SetUniform((prefix + ".brightness").c_str(), lights[i].brightness);
      }
      for (const Group* group : {&floors, &walls, &ceilings})
      {
        // Each group may have its own base array, so unit 0 is rebound before that group's shapes
        // are drawn.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D_ARRAY, group->baseArray);
        program->SetUniform("vlmTextureArray[0].textureArray", 0);
        for (const auto& shape : group->shapes)
          shape->Render(*program);
      }
      glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    }

    Rgba PixelAt(const glm::vec3& point)
    {
      // ToPixel gives y from the top of the window, which is the convention ReadPixel is called
      // with here.
      const glm::ivec2 pixel = ToPixel(camera.Matrix(), point, Context().Width(), Context().Height());
      return Context().ReadPixel(pixel.x, pixel.y);
    }

    // Sum of the three colour channels, from 0 to 765.
    static int Brightness(const Rgba& pixel) { return pixel[0] + pixel[1] + pixel[2]; }

    TempDirectory folder;
    std::unique_ptr<Program> program;
    std::unique_ptr<TextureHandle> surfaces;
    std::unique_ptr<TextureHandle> decals;
    Group floors;
    Group walls;
    Group ceilings;
    // This aspect ratio matches the 320 by 240 window implied by the centre pixel (160, 120) that
    // the tests read.
    Camera camera{320.0f / 240.0f};
  };

  const std::vector<PointLight> RoomLights = {
    {{1.5f, 0.62f, 0.45f}, {255, 150, 70}, 1.0f},  // a torch before the back wall
    {{1.5f, 0.85f, 2.0f}, {255, 214, 160}, 1.1f},  // a lantern over the middle
  };

  TEST_F(SceneTest, LitRoomShowsTheDecalOnItsWallAndItsGlowingEye)
  {
    BuildRoom();
    DrawPass(RoomLights);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    SaveShotIfAsked(Context(), "lit_room");

    // The eye is drawn in its replacement colour at full strength; the diamond stays red.
    const Rgba eye = PixelAt({1.5f, 0.5f, 0.0f});
    EXPECT_NEAR(eye[0], GlowGreen.x, 2);
    EXPECT_NEAR(eye[1], GlowGreen.y, 2);
    EXPECT_NEAR(eye[2], GlowGreen.z, 2);
    // Texture v = 0.25 falls about four pixels from an edge of the tile. For example, (8, 4) gives
    // 1 + 7 = 8, and its mirror row 12 gives 1 + 9 = 10, so both are red diamond.
    const Rgba diamond = PixelAt({1.5f, 0.25f, 0.0f});
    EXPECT_GT(diamond[0], diamond[1] + 40);
    EXPECT_GT(diamond[0], diamond[2] + 40);
    // Beside the emblem the bricks show, lit but not red like the diamond.
    const Rgba brick = PixelAt({0.5f, 0.5f, 0.0f});
    EXPECT_GT(Brightness(brick), 60);
    EXPECT_LT(brick[0], 250);

    // Without lights everything is dark but the glowing eye.
    DrawPass({});
    SaveShotIfAsked(Context(), "dark_room");
    EXPECT_EQ(PixelAt({0.5f, 0.5f, 0.0f}), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(PixelAt({1.5f, 0.25f, 0.0f}), (Rgba{0, 0, 0, 255}));
    const Rgba darkEye = PixelAt({1.5f, 0.5f, 0.0f});
    EXPECT_NEAR(darkEye[1], GlowGreen.y, 2);
  }

  TEST_F(SceneTest, LightFallsOffWithDistance)
  {
    BuildRoom();
    // The light hangs 0.3 above the centre of floor cell (0, 0). The far texel is about 2.26 away
    // from it, while the near texel is 0.3 away.
    DrawPass({{{0.5f, 0.3f, 0.5f}, {255, 255, 255}, 1.0f}});
    SaveShotIfAsked(Context(), "falloff");
    // The same floor texel, the middle of a cell, under the light and two cells away.
    const Rgba near = PixelAt({0.5f, 0.0f, 0.5f});
    const Rgba far = PixelAt({2.5f, 0.0f, 1.5f});
    EXPECT_GT(Brightness(near), 2 * Brightness(far));
    // The far texel must still be lit at all, so light has to fade with distance rather than stop.
    EXPECT_GT(Brightness(far), 0);
  }

  TEST_F(SceneTest, MapShaderSinksFarSurfacesIntoTheGloom)
  {
    std::vector<Vertex> vertices = SouthFace(1.0f, 0.0f);
    for (Vertex& vertex : vertices)
      vertex.position = vertex.position * glm::vec3(40.0f, 40.0f, 1.0f) - glm::vec3(20.0f, 20.0f, 0.0f);
    AddShape(walls, {0, 0}, vertices, {1.5f, 0.5f, -30.0f});
    // A strong light one unit in front of the wall, so the wall would be bright if distance from
    // the camera did not darken it.
    const std::vector<PointLight> flood = {{{1.5f, 0.5f, -28.0f}, {255, 255, 255}, 50.0f}};

    DrawPass(flood);
    EXPECT_EQ(Context().ReadPixel(160, 120), (Rgba{0, 0, 0, 255}));

    // DrawPass reads the member, so reassigning it draws the same shapes with the main program.
    // The map program it replaces is freed here.
    program = LoadMainProgram();
    DrawPass(flood);
    EXPECT_GT(Brightness(Context().ReadPixel(160, 120)), 100);
  }

  // The game's own pictures: a room with a banner and a rune tablet whose marked colours
  // are replaced, a torch and a crate, lit by a torch and a lantern.
  TEST_F(SceneTest, RealArtRoomDrawsWithItsColorsReplaced)
  {
    const std::string gfx = std::string(VELLMARCH_SOURCE_DIR) + "/data/gfx/";
    TextureHandle wallArt(true), floorArt(true), ceilingArt(true), decalArt(true);
    wallArt.Create(gfx + "walls.png", 32);
    floorArt.Create(gfx + "floors.png", 32);
    ceilingArt.Create(gfx + "ceilings.png", 32);
    decalArt.Create(gfx + "wall_decals.png", 32);
    walls.baseArray = wallArt.mTextureID;
    floors.baseArray = floorArt.mTextureID;
    ceilings.baseArray = ceilingArt.mTextureID;
    const glm::vec3 heraldicBlue = {40, 90, 200};
    const glm::vec3 runeGreen = {120, 255, 140};
    // Moved back to z = 3.7 because this room is four cells deep.
    camera.SetPosition({1.5f, 0.5f, 3.7f});

    for (int x = 0; x < 3; ++x)
      for (int z = 0; z < 4; ++z)
      {
        AddShape(floors, {x, z}, FloorFace(0.0f), {x, 0, z});
        AddShape(ceilings, {x, z}, CeilingFace(0.0f), {x, 1, z});
      }
    Shape& banner = AddShape(walls, {0, -1}, SouthFace(0.0f, 1.0f), {0, 0, -1});
    banner.CreateDecal(5, std::nullopt, decalArt.mTextureID, {5}, DecalType::Generic, {DecalDirection::South}, false,
                       false, true, 0.0f, std::vector<glm::vec3>{{255, 0, 255}}, std::vector<glm::vec3>{heraldicBlue},
                       std::nullopt, std::nullopt);
    Shape& tablet = AddShape(walls, {1, -1}, SouthFace(0.0f, 1.0f), {1, 0, -1});
    tablet.CreateDecal(12, std::nullopt, decalArt.mTextureID, {12}, DecalType::Special, {DecalDirection::South}, false,
                       true, true, 0.0f, std::vector<glm::vec3>{{0, 255, 255}}, std::vector<glm::vec3>{runeGreen},
                       std::nullopt, std::nullopt);
    AddShape(walls, {2, -1}, SouthFace(0.0f, 0.0f), {2, 0, -1});
    for (int z = 0; z < 4; ++z)
    {
      const bool torch = z == 1;
      // Only the z = 1 side wall uses layer 0 and carries the decal weight. The other side walls
      // use layer 5 with no decal.
      Shape& left = AddShape(walls, {-1, z}, EastFace(torch ? 0.0f : 5.0f, torch ? 1.0f : 0.0f), {-1, 0, z});
      if (torch)
        left.CreateDecal(1, 1u, decalArt.mTextureID, {1, 2, 3, 4}, DecalType::Generic, {DecalDirection::East}, true,
                         false, true, 2.0f, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
      AddShape(walls, {3, z}, WestFace(0.0f), {3, 0, z});
    }
    // A crate standing in the room.
    AddShape(walls, {2, 1}, SouthFace(1.0f, 0.0f), {2, 0, 1});
    AddShape(walls, {2, 1}, WestFace(1.0f), {2, 0, 1});

    DrawPass({{{0.3f, 0.62f, 1.5f}, {255, 150, 70}, 1.0f}, {{1.5f, 0.85f, 2.5f}, {255, 214, 160}, 1.1f}});
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    SaveShotIfAsked(Context(), "real_art_room");

    const std::vector<std::uint8_t> frame = Context().ReadFrame();
    int magenta = 0;
    int glowing = 0;
    // ReadFrame returns four bytes per pixel, so the loop steps by 4 and reads only the red, green
    // and blue bytes.
    for (std::size_t i = 0; i < frame.size(); i += 4)
    {
      const glm::vec3 pixel(frame[i], frame[i + 1], frame[i + 2]);
      // Bright magenta is the banner's marked colour {255, 0, 255}. Any such pixel means the
      // replacement was not applied.
      if (pixel.r > 200 && pixel.g < 60 && pixel.b > 200)
        ++magenta;
      // A pixel within 3 of runeGreen on every channel counts as a glowing glyph pixel.
      if (glm::all(glm::lessThan(glm::abs(pixel - runeGreen), glm::vec3(3.0f))))
        ++glowing;
    }
    EXPECT_EQ(magenta, 0) << "the banner's marked cloth must be drawn in the replacement colour";
    EXPECT_GT(glowing, 10) << "the rune glyphs glow in their replacement colour";
    // (160, 200) is the lower middle of the 320 by 240 window, where the lit floor shows.
    EXPECT_GT(Brightness(Context().ReadPixel(160, 200)), 30) << "the lit floor";
  }

  class ScreenDrawingTest : public GLTest
  {
  protected:
    void SetUp() override
    {
      GLTest::SetUp();
      program = LoadMainProgram();
    }

    void TearDown() override
    {
      program.reset();
      GLTest::TearDown();
    }

    void Draw(std::vector<Vertex> vertices)
    {
      // A local mesh that exists only for this one draw, built with the constructor's bool set to
      // true.
      Mesh mesh(vertices, QuadIndices, true);
      mesh.Render();
    }

    TempDirectory folder;
    std::unique_ptr<Program> program;
  };

  // The veil of the in-game screens: a white picture tinted black at 204 of 255 over a white
  // window leaves a fifth of the white.
  TEST_F(ScreenDrawingTest, PlainTextureColorMultiplierTintsAndFades)
  {
    Picture(2, 2, {255, 255, 255, 255}).WritePng(folder.Path() / "white.png");
    TextureHandle white;
    white.Create((folder.Path() / "white.png").string(), 16);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetPlainPass(*program);
    program->SetUniform("vlmTexture[0].color", glm::vec4(0.0f, 0.0f, 0.0f, 204.0f));
    glBindTexture(GL_TEXTURE_2D, white.mTextureID);
    Draw(ScreenQuad(0.0f, 0.0f));
    const Rgba pixel = Context().ReadPixel(160, 120);
    // A black tint with alpha 204/255 = 0.8 leaves 255 × 0.2 = 51 of the white window.
    EXPECT_NEAR(pixel[0], 51, 1);
    EXPECT_NEAR(pixel[2], 51, 1);
  }

  // The base layer comes from the vertex unless a draw names one.
  TEST_F(ScreenDrawingTest, TextureArrayLayerComesFromTheVertexOrTheUniform)
  {
    const TextureHandle layers =
      MakeTextureArray(folder.Path(), "layers.png", {Picture(2, 2, TileColor(0)), Picture(2, 2, TileColor(1)),
                                                      Picture(2, 2, TileColor(2))});
    SetPlainPass(*program);
    program->SetUniform("useTextureArray", 1);
    program->SetUniform("vlmTextureArray[0].textureArray", 0);
    program->SetUniform("vlmTextureArray[0].color", glm::vec4(255.0f, 255.0f, 255.0f, 255.0f));
    glBindTexture(GL_TEXTURE_2D_ARRAY, layers.mTextureID);

    struct Case
    {
      float vertexLayer;
      int uniformLayer;
      int shown;
    };
    // A layer of -1, as SetPlainPass leaves it, defers to the vertex's layer 2. Layers 1 and 0
    // override the vertex, which shows that 0 counts as a named layer.
    for (const Case& c : {Case{2.0f, -1, 2}, Case{0.0f, 1, 1}, Case{2.0f, 0, 0}})
    {
      program->SetUniform("vlmTextureArray[0].textureArrayLayer", c.uniformLayer);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      Draw(ScreenQuad(c.vertexLayer, 0.0f));
      EXPECT_EQ(Context().ReadPixel(160, 120), TileColor(c.shown)) << c.vertexLayer << " " << c.uniformLayer;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}
