// Making a texture or texture array from a picture file.
#include "resources/TextureHandle.h"

#include <glad/gl.h>
#include <stb_image.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Vellmarch
{
  namespace
  {
    // Lets a unique_ptr hand stb_image's buffer back to stbi_image_free on every way out of
    // Create, including the throw for a picture smaller than one tile.
    struct StbImageDeleter
    {
      void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
    };
    using DecodedPixels = std::unique_ptr<unsigned char, StbImageDeleter>;

    // Pixels are requested as four 8-bit channels whatever the file holds, so each decoded row is
    // width times four bytes.
    constexpr int BytesPerPixel = 4;

    // Nearest filtering and edge clamping for both kinds of texture, so texels are not blended
    // together and an edge does not sample the opposite side.
    void SetSamplingParameters(GLenum target)
    {
      glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
      glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, 1);
      glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    void UploadTexture2D(const unsigned char* pixels, int width, int height)
    {
      SetSamplingParameters(GL_TEXTURE_2D);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }

    // The pixels are decoded bottom row first, while tiles are numbered from the top of the
    // picture; each tile is copied out bottom row first as OpenGL expects.
    void UploadTextureArray(const unsigned char* pixels, int width, int height, int tileSize, int tilesX,
                            int tilesY)
    {
      SetSamplingParameters(GL_TEXTURE_2D_ARRAY);
      // Storage for every layer is made first with no data; the loop below then fills one layer
      // per tile.
      glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, tileSize, tileSize, tilesX * tilesY, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, nullptr);

      const auto tileRowBytes = static_cast<std::size_t>(tileSize) * BytesPerPixel;
      const auto pictureRowBytes = static_cast<std::size_t>(width) * BytesPerPixel;
      std::vector<unsigned char> tile(tileRowBytes * static_cast<std::size_t>(tileSize));
      for (int row = 0; row < tilesY; ++row)
      {
        // Decoding was flipped, so memory row 0 is the picture's bottom row: in a 64-pixel-high
        // picture with 16-pixel tiles, tile row 0 (the top) starts at memory row 64 - 16 = 48 and
        // tile row 3 at memory row 0.
        const int firstMemoryRow = height - (row + 1) * tileSize;
        for (int column = 0; column < tilesX; ++column)
        {
          for (int line = 0; line < tileSize; ++line)
          {
            // Columns are counted in whole tile widths, so pixels to the right of the last whole
            // tile are never read.
            const unsigned char* source = pixels + static_cast<std::size_t>(firstMemoryRow + line) * pictureRowBytes +
                                          static_cast<std::size_t>(column) * tileRowBytes;
            std::memcpy(tile.data() + static_cast<std::size_t>(line) * tileRowBytes, source, tileRowBytes);
          }
          // Layers are numbered in reading order: with 4 tiles across, the tile in row 1, column 2
          // becomes layer 1 * 4 + 2 = 6.
          glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, row * tilesX + column, tileSize, tileSize, 1, GL_RGBA,
                          GL_UNSIGNED_BYTE, tile.data());
        }
      }
    }
  }

  // Shares the texture and its counter; an empty handle (null counter) copies as another empty
  // handle.
  TextureHandle::TextureHandle(const TextureHandle& other)
    : mTextureID(other.mTextureID), mWidth(other.mWidth), mHeight(other.mHeight), mRefCount(other.mRefCount),
      mIsArray(other.mIsArray)
  {
    if (mRefCount)
      ++*mRefCount;
  }

  TextureHandle& TextureHandle::operator=(const TextureHandle& other)
  {
    if (this == &other)
      return *this;
    // Raising the count before Release keeps it right when both handles already share this
    // texture, since the release then only takes back this increment.
    if (other.mRefCount)
      ++*other.mRefCount;
    Release();
    mTextureID = other.mTextureID;
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    mRefCount = other.mRefCount;
    mIsArray = other.mIsArray;
    return *this;
  }

  TextureHandle::~TextureHandle()
  {
    Release();
  }

  void TextureHandle::Release()
  {
    if (!mRefCount)
      return;
    // Only the last owner deletes the texture and the counter; every owner ends up with ID 0 and
    // no counter, which lets Create fill it again.
    if (--*mRefCount == 0)
    {
      glDeleteTextures(1, &mTextureID);
      delete mRefCount;
    }
    mTextureID = 0;
    mRefCount = nullptr;
  }

  bool TextureHandle::Create(const std::string& path, const unsigned& tileSize)
  {
    // The ID is the only test for an existing texture, and it stays nonzero until this handle is
    // released or assigned over.
    if (mTextureID != 0)
      return false;
    // Checked before decoding, because the tile counts below divide by the tile size.
    if (mIsArray && tileSize == 0)
      throw std::runtime_error("Texture array \"" + path + "\" needs a tile size of at least 1 pixel!");

    // Decoding comes before any OpenGL object exists, so a bad file leaves nothing behind.
    stbi_set_flip_vertically_on_load(1);
    int width = 0;
    int height = 0;
    int channels = 0;
    // The flip flag set above applies to stb_image as a whole, and UploadTextureArray relies on
    // row 0 being the bottom row.
    const DecodedPixels pixels(stbi_load(path.c_str(), &width, &height, &channels, BytesPerPixel));
    if (!pixels)
      throw std::runtime_error("Could not load image called \"" + path + "\"!");

    if (!mIsArray)
    {
      glGenTextures(1, &mTextureID);
      glBindTexture(GL_TEXTURE_2D, mTextureID);
      UploadTexture2D(pixels.get(), width, height);
      glBindTexture(GL_TEXTURE_2D, 0);
      mWidth = width;
      mHeight = height;
    }
    else
    {
      const auto size = static_cast<unsigned long long>(tileSize);
      // Only whole tiles count: a 100 x 40 picture with tileSize 32 gives 3 x 1 tiles, and the
      // last 4 columns and the top 8 rows are left out.
      const auto tilesX = static_cast<int>(static_cast<unsigned long long>(width) / size);
      const auto tilesY = static_cast<int>(static_cast<unsigned long long>(height) / size);
      if (tilesX == 0 || tilesY == 0)
        throw std::runtime_error("Texture array \"" + path + "\" is smaller than one tile of " +
                                 std::to_string(tileSize) + " x " + std::to_string(tileSize) + " pixels!");
      const auto tileEdge = static_cast<int>(tileSize);
      glGenTextures(1, &mTextureID);
      glBindTexture(GL_TEXTURE_2D_ARRAY, mTextureID);
      UploadTextureArray(pixels.get(), width, height, tileEdge, tilesX, tilesY);
      glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
      mWidth = tileEdge;
      mHeight = tileEdge;
    }

    // The counter is made only after the upload, so any throw above leaves the handle empty, with
    // this handle as the first owner.
    mRefCount = new unsigned(1);
    return true;
  }
}
