// A real SDL window with an OpenGL 3.3 core context for tests that draw;
// headless through SDL's offscreen driver and Mesa's software renderer.
#pragma once

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace Vellmarch::Test
{
  class GLTestContext
  {
  public:
    GLTestContext(int width = 320, int height = 240);
    ~GLTestContext();

    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

    SDL_Window* Window() const { return mWindow; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    // RGBA of one pixel of the back buffer, with y counted from the top.
    std::array<std::uint8_t, 4> ReadPixel(int x, int y) const;
    // The whole back buffer, top row first, RGBA.
    std::vector<std::uint8_t> ReadFrame() const;
    // Writes the back buffer as a PNG, for looking at what a test drew.
    void SaveScreenshot(const char* path) const;

  private:
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
    int mWidth;
    int mHeight;
  };

  // A fixture for tests that draw: one context per test.
  class GLTest : public ::testing::Test
  {
  protected:
    void SetUp() override;
    void TearDown() override;
    GLTestContext& Context() { return *mContext; }

  private:
    std::unique_ptr<GLTestContext> mContext;
  };
}
