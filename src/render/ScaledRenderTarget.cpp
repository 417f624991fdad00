// The scaled offscreen picture.
#include "render/ScaledRenderTarget.h"

#include <algorithm>
#include <stdexcept>

namespace Vellmarch
{
  // Draws into a framebuffer whose colour and depth renderbuffers have the window's sides divided
  // by the divisor, then blits it over the window with linear filtering. Begin saves the current
  // draw framebuffer, remakes the storage when the window size changed, and binds the target with
  // a matching viewport. End restores the saved binding and the full-window viewport.
  // StretchOverWindow reads from the target into whatever draw framebuffer is bound, so it belongs
  // after End.
  ScaledRenderTarget::ScaledRenderTarget(int divisor) : mDivisor(std::max(divisor, 1))
  {
  }

  ScaledRenderTarget::~ScaledRenderTarget()
  {
    Release();
  }

  void ScaledRenderTarget::Release()
  {
    if (mFramebuffer != 0)
      glDeleteFramebuffers(1, &mFramebuffer);
    if (mColor != 0)
      glDeleteRenderbuffers(1, &mColor);
    if (mDepth != 0)
      glDeleteRenderbuffers(1, &mDepth);
    mFramebuffer = mColor = mDepth = 0;
  }

  void ScaledRenderTarget::Make(int windowWidth, int windowHeight)
  {
    Release();
    mWindowWidth = windowWidth;
    mWindowHeight = windowHeight;
    // With divisor 3 a 1920 x 1080 window gives 640 x 360; a 2-pixel side gives 0, clamped to 1.
    mWidth = std::max(windowWidth / mDivisor, 1);
    mHeight = std::max(windowHeight / mDivisor, 1);
    glGenRenderbuffers(1, &mColor);
    glBindRenderbuffer(GL_RENDERBUFFER, mColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, mWidth, mHeight);
    glGenRenderbuffers(1, &mDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, mDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, mWidth, mHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &mFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mFramebuffer);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mColor);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mDepth);
    if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw std::runtime_error("An offscreen picture cannot be drawn into");
  }

  bool ScaledRenderTarget::Fits(int windowWidth, int windowHeight) const
  {
    // Compares the window size that was asked for, not the scaled size.
    return mFramebuffer != 0 && windowWidth == mWindowWidth && windowHeight == mWindowHeight;
  }

  void ScaledRenderTarget::Begin(int windowWidth, int windowHeight)
  {
    // Saved before Make, because Make binds the new framebuffer for drawing.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &mPreviousDraw);
    if (!Fits(windowWidth, windowHeight))
      Make(windowWidth, windowHeight);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mFramebuffer);
    glViewport(0, 0, mWidth, mHeight);
  }

  void ScaledRenderTarget::End()
  {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(mPreviousDraw));
    glViewport(0, 0, mWindowWidth, mWindowHeight);
  }

  void ScaledRenderTarget::StretchOverWindow() const
  {
    GLint previousRead = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
    // Only colour is copied; the depth renderbuffer stays with the target.
    glBlitFramebuffer(0, 0, mWidth, mHeight, 0, 0, mWindowWidth, mWindowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // The read binding is restored so the blit leaves reading where it was.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
  }
}
