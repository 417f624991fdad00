/*
 * Tests TextureHandle against a live GL context. A plain texture keeps the picture's size and is
 * stored bottom row first with nearest filtering. A texture array cuts the picture into square
 * tiles and stores one layer per whole tile, in reading order. Bad input gives exact error texts.
 * Pictures are written as PNG files into a temporary folder per test and read back from the GPU
 * with glGetTexImage. The last test follows the shared reference count through copies, assignment
 * and destruction, using glIsTexture to see when the GL texture is deleted.
 */
#include "resources/TextureHandle.h"

#include "resources/TestPictures.h"
#include "support/GLTestContext.h"
#include "support/TempDirectory.h"

#include <glad/gl.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  class TextureHandleTest : public GLTest
  {
  protected:
    // Returns the path as a string, the form that Create takes.
    std::string Write(const Picture& picture, const std::string& name)
    {
      const auto path = folder.Path() / name;
      picture.WritePng(path);
      return path.string();
    }

    // All layers of a texture array, each bottom row first, as OpenGL holds them.
    static std::vector<Rgba> ReadArray(const TextureHandle& handle, int layers)
    {
      // The buffer holds every layer at mWidth x mHeight texels, one Rgba each, in the order
      // glGetTexImage returns them: layer by layer, and each layer bottom row first.
      std::vector<Rgba> texels(static_cast<std::size_t>(handle.mWidth * handle.mHeight * layers));
      glBindTexture(GL_TEXTURE_2D_ARRAY, handle.mTextureID);
      // Alignment 1 tells GL to put no padding between the rows it writes into the buffer.
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glGetTexImage(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
      // Unbinding keeps later GL calls in the test from acting on this texture by accident.
      glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
      return texels;
    }

    static GLint ArrayLayerCount(const TextureHandle& handle)
    {
      GLint layers = 0;
      glBindTexture(GL_TEXTURE_2D_ARRAY, handle.mTextureID);
      // For a 2D array, GL_TEXTURE_DEPTH of level 0 is the number of layers.
      glGetTexLevelParameteriv(GL_TEXTURE_2D_ARRAY, 0, GL_TEXTURE_DEPTH, &layers);
      glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
      return layers;
    }

    // The same pattern as the resource manager tests: only runtime_error is caught, and success
    // reads as "no error".
    static std::string ErrorOf(TextureHandle& handle, const std::string& path, unsigned tileSize)
    {
      try
      {
        handle.Create(path, tileSize);
      }
      catch (const std::runtime_error& error)
      {
        return error.what();
      }
      return "no error";
    }

    TempDirectory folder;
  };

  TEST_F(TextureHandleTest, TwoDimensionalTextureKeepsThePictureSizeWithTheBottomRowFirst)
  {
    Picture picture(3, 2, {0, 0, 255, 255});
    picture.At(0, 0) = {255, 0, 0, 255}; // top left
    picture.At(2, 1) = {0, 255, 0, 128}; // bottom right
    TextureHandle handle;
    // The tile size of 16 plays no part for a plain texture. A new handle starts with a shared
    // count of 1.
    ASSERT_TRUE(handle.Create(Write(picture, "a.png"), 16));

    EXPECT_NE(handle.mTextureID, 0u);
    EXPECT_EQ(handle.mWidth, 3);
    EXPECT_EQ(handle.mHeight, 2);
    ASSERT_NE(handle.mRefCount, nullptr);
    EXPECT_EQ(*handle.mRefCount, 1u);

    // Since the rows are flipped, the memory index is (1 - y) * 3 + x. The bottom-right pixel (2,
    // 1) lands at index 2, and the top-left pixel (0, 0) at index 3.
    std::vector<Rgba> texels(6);
    glBindTexture(GL_TEXTURE_2D, handle.mTextureID);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(texels[2], (Rgba{0, 255, 0, 128})); // first row in memory is the picture's bottom row
    EXPECT_EQ(texels[3], (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(filter, GL_NEAREST);
  }

  // tilesX and tilesY are the whole tiles that fit, width / tileSize and height / tileSize. For 20
  // x 13 with tiles of 4 that gives 5 x 3, and the bottom row of pixels is left over.
  struct ArrayCase
  {
    int width;
    int height;
    unsigned tileSize;
    int tilesX;
    int tilesY;
  };

  class TextureArrayLayoutTest : public TextureHandleTest, public ::testing::WithParamInterface<ArrayCase>
  {
  };

  // Every tile gets its own colour and a white top-left pixel, so both the layer order and
  // the orientation inside a layer show in the texels read back.
  TEST_P(TextureArrayLayoutTest, LayersFollowTheReadingOrderOfThePicture)
  {
    const ArrayCase& layout = GetParam();
    const auto size = static_cast<int>(layout.tileSize);
    Picture picture(layout.width, layout.height);
    for (int row = 0; row < layout.tilesY; ++row)
      for (int column = 0; column < layout.tilesX; ++column)
      {
        picture.FillTile(size, column, row, TileColor(row * layout.tilesX + column));
        // Each tile's top-left pixel is overwritten with white, so its bottom-left pixel still
        // carries the tile colour.
        picture.At(column * size, row * size) = {255, 255, 255, 255};
      }

    TextureHandle handle(true);
    ASSERT_TRUE(handle.Create(Write(picture, "tiles.png"), layout.tileSize));
    EXPECT_EQ(handle.mWidth, size);
    EXPECT_EQ(handle.mHeight, size);
    const int layers = layout.tilesX * layout.tilesY;
    // One layer per whole tile, so 16 layers for the 64 x 64 case and 6 for the 48 x 32 case.
    ASSERT_EQ(ArrayLayerCount(handle), layers);

    const std::vector<Rgba> texels = ReadArray(handle, layers);
    const auto layerTexels = static_cast<std::size_t>(size * size);
    for (int layer = 0; layer < layers; ++layer)
    {
      // Each layer starts with its bottom row, whose first texel is the tile's bottom-left pixel
      // in the tile colour. The top row starts (size - 1) * size texels later. For size 16, layer
      // 1 starts at 256 and its white top-left texel sits at 256 + 240 = 496.
      const std::size_t first = static_cast<std::size_t>(layer) * layerTexels;
      const std::size_t topLeft = first + static_cast<std::size_t>((size - 1) * size);
      // The tile numbered row * tilesX + column must land in the layer of the same number, which
      // is what TileColor(layer) checks.
      EXPECT_EQ(texels[first], TileColor(layer)) << "layer " << layer;
      EXPECT_EQ(texels[topLeft], (Rgba{255, 255, 255, 255})) << "layer " << layer;
    }
  }

  INSTANTIATE_TEST_SUITE_P(Pictures, TextureArrayLayoutTest,
                           ::testing::Values(ArrayCase{64, 64, 16, 4, 4}, ArrayCase{48, 32, 16, 3, 2},
                                             // Pixels beyond whole tiles are left out.
                                             ArrayCase{20, 13, 4, 5, 3}));

  TEST_F(TextureHandleTest, TextureArrayIgnoresTheRowsBelowTheLastWholeTile)
  {
    // An 8 x 12 picture with tiles of 8 holds a single whole tile. The four grey rows below it
    // must not reach the layer, so every texel read back has the tile colour.
    Picture picture(8, 12, {9, 9, 9, 255});
    picture.FillTile(8, 0, 0, TileColor(0));
    TextureHandle handle(true);
    ASSERT_TRUE(handle.Create(Write(picture, "tall.png"), 8));
    ASSERT_EQ(ArrayLayerCount(handle), 1);
    for (const Rgba& texel : ReadArray(handle, 1))
      EXPECT_EQ(texel, TileColor(0));
  }

  TEST_F(TextureHandleTest, SecondCreateAnswersFalseAndKeepsTheTexture)
  {
    TextureHandle handle;
    const std::string path = Write(Picture(2, 2), "a.png");
    ASSERT_TRUE(handle.Create(path, 16));
    const GLuint first = handle.mTextureID;
    // Create on a handle that already has a texture answers false and loads nothing, so the ID and
    // the width of 2 stay as they were.
    EXPECT_FALSE(handle.Create(Write(Picture(4, 4), "b.png"), 16));
    EXPECT_EQ(handle.mTextureID, first);
    EXPECT_EQ(handle.mWidth, 2);
  }

  TEST_F(TextureHandleTest, RejectsUnreadablePicturesAndArraysWithoutAWholeTile)
  {
    const std::string small = Write(Picture(8, 8), "small.png");
    const std::string missing = (folder.Path() / "missing.png").string();
    // A file named .png that holds text fails to decode and gives the same message as a missing
    // file.
    const std::string notAPicture = folder.Write("text.png", "hello").string();

    TextureHandle plain;
    EXPECT_EQ(ErrorOf(plain, missing, 16), "Could not load image called \"" + missing + "\"!");
    EXPECT_EQ(ErrorOf(plain, notAPicture, 16), "Could not load image called \"" + notAPicture + "\"!");
    EXPECT_EQ(plain.mTextureID, 0u);

    TextureHandle zeroTile(true);
    // A tile size of 0 gets its own message, distinct from the one for a picture too small for one
    // tile. After either failure the handle holds no texture ID.
    EXPECT_EQ(ErrorOf(zeroTile, small, 0), "Texture array \"" + small + "\" needs a tile size of at least 1 pixel!");
    TextureHandle hugeTile(true);
    EXPECT_EQ(ErrorOf(hugeTile, small, 16), "Texture array \"" + small + "\" is smaller than one tile of 16 x 16 pixels!");
    EXPECT_EQ(zeroTile.mTextureID, 0u);
    EXPECT_EQ(hugeTile.mTextureID, 0u);

    // A plain texture has no tiles, so the tile size does not matter.
    EXPECT_EQ(ErrorOf(plain, small, 0), "no error");
  }

  TEST_F(TextureHandleTest, CopiesShareTheTextureUntilTheLastOneGoes)
  {
    // The handle lives on the heap so the original can be destroyed halfway through the test.
    auto original = std::make_unique<TextureHandle>();
    ASSERT_TRUE(original->Create(Write(Picture(2, 2), "a.png"), 16));
    const GLuint texture = original->mTextureID;

    // Copying shares the texture and the counter: the count rises to 2, and destroying the
    // original lowers it to 1 without deleting the texture.
    auto copy = std::make_unique<TextureHandle>(*original);
    EXPECT_EQ(*copy->mRefCount, 2u);
    original.reset();
    EXPECT_EQ(*copy->mRefCount, 1u);
    EXPECT_TRUE(glIsTexture(texture));

    TextureHandle other;
    ASSERT_TRUE(other.Create(Write(Picture(2, 2), "b.png"), 16));
    const GLuint otherTexture = other.mTextureID;
    // Assigning over other drops the only reference to its own texture, which is deleted, and
    // makes other share the copy's texture.
    other = *copy;
    EXPECT_FALSE(glIsTexture(otherTexture));
    EXPECT_EQ(other.mTextureID, texture);

    copy.reset();
    EXPECT_TRUE(glIsTexture(texture));
    // Assigning a default handle releases the last reference, and only then is the texture
    // deleted.
    other = TextureHandle();
    EXPECT_FALSE(glIsTexture(texture));
  }
}
