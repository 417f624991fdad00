// An offscreen picture a whole number of times smaller than the window, drawn into like the
// window and then stretched smoothly over it: a scene that only stands behind something
// else costs a fraction of its pixels.
#pragma once

#include <glad/gl.h>

namespace Vellmarch
{
  class ScaledRenderTarget
  {
  public:
    // divisor: how many times smaller than the window each side is (at least 1 pixel).
    explicit ScaledRenderTarget(int divisor);
    ~ScaledRenderTarget();

    ScaledRenderTarget(const ScaledRenderTarget&) = delete;
    ScaledRenderTarget& operator=(const ScaledRenderTarget&) = delete;

    // Whether the picture exists for a window of that size (and holds what was drawn last).
    bool Fits(int windowWidth, int windowHeight) const;
    // Draws go to the picture from here on, over its whole size; it is made, or made again,
    // for the window's size.
    void Begin(int windowWidth, int windowHeight);
    // Draws go to where they went before Begin again, over the whole window.
    void End();
    // The picture stretched over the framebuffer that is being drawn to, the window's size.
    void StretchOverWindow() const;

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

  private:
    void Make(int windowWidth, int windowHeight);
    void Release();

    int mDivisor;
    int mWindowWidth = 0;
    int mWindowHeight = 0;
    int mWidth = 0;
    int mHeight = 0;
    GLuint mFramebuffer = 0;
    GLuint mColor = 0;
    GLuint mDepth = 0;
    GLint mPreviousDraw = 0;
  };
}
