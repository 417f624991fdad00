/*
 * Opens a hidden SDL window with an OpenGL 3.3 core context, then sets the drawing state that
 * tests rely on. Every failed step throws std::runtime_error with SDL's error text. The read
 * helpers wait for drawing to finish, then flip OpenGL's bottom-up rows so that callers count y
 * from the top. GLTest gives each test a fresh 320×240 context in SetUp and destroys it in
 * TearDown.
 */
#include "support/GLTestContext.h"

#include <glad/gl.h>
#include <stb_image_write.h>

#include <stdexcept>
#include <string>

namespace Vellmarch::Test
{
  GLTestContext::GLTestContext(int width, int height) : mWidth(width), mHeight(height)
  {
    // SDL3 returns true on success.
    if (!SDL_Init(SDL_INIT_VIDEO))
      throw std::runtime_error(std::string("SDL_Init failed: ") + SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // Hidden, so that drawing goes to the back buffer without the window ever being shown.
    mWindow = SDL_CreateWindow("Vellmarch test", width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!mWindow)
      throw std::runtime_error(std::string("SDL_CreateWindow failed: ") + SDL_GetError());
    mContext = SDL_GL_CreateContext(mWindow);
    if (!mContext)
      throw std::runtime_error(std::string("SDL_GL_CreateContext failed: ") + SDL_GetError());
    // GL entry points can only be loaded after SDL_GL_CreateContext, which makes the new context
    // current.
    if (gladLoadGL(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress)) == 0)
      throw std::runtime_error("gladLoadGL failed");
    glViewport(0, 0, width, height);
    // Depth testing, back faces culled with counter-clockwise fronts, and ordinary alpha blending.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }

  GLTestContext::~GLTestContext()
  {
    if (mContext)
      SDL_GL_DestroyContext(mContext);
    if (mWindow)
      SDL_DestroyWindow(mWindow);
    // Shuts down only the video subsystem that SDL_Init started here.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  std::array<std::uint8_t, 4> GLTestContext::ReadPixel(int x, int y) const
  {
    std::array<std::uint8_t, 4> rgba{};
    // Waits until all queued drawing is done, so that the pixel read reflects it.
    glFinish();
    // OpenGL counts rows from the bottom: with a height of 240, y = 0 reads GL row 239.
    glReadPixels(x, mHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  }

  std::vector<std::uint8_t> GLTestContext::ReadFrame() const
  {
    const auto rowBytes = static_cast<std::size_t>(mWidth) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(mHeight));
    glFinish();
    // Packs rows tightly, so that each row is exactly rowBytes long as the copy below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, mWidth, mHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (int row = 0; row < mHeight; ++row)
    {
      // Output row 0 takes the last GL row, and so on upwards.
      const auto src = bottomUp.begin() + static_cast<std::ptrdiff_t>(rowBytes) * (mHeight - 1 - row);
      std::copy(src, src + static_cast<std::ptrdiff_t>(rowBytes),
                topDown.begin() + static_cast<std::ptrdiff_t>(rowBytes) * row);
    }
    return topDown;
  }

  void GLTestContext::SaveScreenshot(const char* path) const
  {
    const std::vector<std::uint8_t> frame = ReadFrame();
    // The row stride is four bytes per pixel.
    stbi_write_png(path, mWidth, mHeight, 4, frame.data(), mWidth * 4);
  }

  void GLTest::SetUp()
  {
    mContext = std::make_unique<GLTestContext>();
  }

  void GLTest::TearDown()
  {
    mContext.reset();
  }
}
