// An OpenGL 2D texture or 2D texture array made from a picture file. Copies share the
// texture; the last owner to go deletes it.
#pragma once

#include <string>

namespace Vellmarch
{
  class TextureHandle
  {
  public:
    TextureHandle() = default;
    explicit TextureHandle(bool isArray) : mIsArray(isArray) {}
    TextureHandle(const TextureHandle& other);
    TextureHandle& operator=(const TextureHandle& other);
    ~TextureHandle();

    // Loads the picture into a new texture; a texture array cuts it into tileSize x tileSize
    // layers in reading order. Returns false (and does nothing) if the handle already has a
    // texture; throws if the picture cannot be decoded or holds no whole tile.
    bool Create(const std::string& path, const unsigned& tileSize);

    unsigned int mTextureID = 0;
    // The picture's size for a 2D texture; the layer's edge length (both) for an array.
    int mWidth = 0;
    int mHeight = 0;
    unsigned* mRefCount = nullptr;
    bool mIsArray = false;

  private:
    void Release();
  };
}
