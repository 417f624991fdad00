/*
 * Tests Framework::Init and the video calls that follow it, each run in a temporary working folder
 * that holds only data/gfx/icon.png. WriteIcon must run before Init, which loads that icon before
 * creating any window. CaptureInit runs Init with stdout captured and returns what it printed,
 * which is where the SDL and OpenGL version lines are checked. The tests then read window fields,
 * OpenGL state and pixels to check the fixed render state, icon conversion, start-up failures,
 * ClearWindow and ApplyVideoChanges.
 */
#include "core/StateManager.h"
#include "framework/Framework.h"
#include "support/TempDirectory.h"

#include <SDL3/SDL.h>
#include <glad/gl.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <array>
#include <vector>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Ends the capture even when Init throws, then rethrows, so no capture is left running for the
  // next one.
  std::string CaptureInit(Framework& framework, Utils::PlayerActionMap& actions)
  {
    testing::internal::CaptureStdout();
    try
    {
      framework.Init(actions);
    }
    catch (...)
    {
      testing::internal::GetCapturedStdout();
      throw;
    }
    return testing::internal::GetCapturedStdout();
  }

  // A working directory holding only the window icon.
  class FrameworkVideoTest : public ::testing::Test
  {
  protected:
    // An 8 by 8 PNG with every byte 200; the folders are made first, and stbi_write_png returns 0
    // on failure.
    void WriteIcon(int channels)
    {
      std::vector<unsigned char> pixels(static_cast<std::size_t>(8 * 8 * channels), 200);
      const auto path = folder.Path() / "data/gfx/icon.png";
      std::filesystem::create_directories(path.parent_path());
      ASSERT_NE(stbi_write_png(path.c_str(), 8, 8, channels, pixels.data(), 8 * channels), 0);
    }

    // Declared before inFolder, so the folder exists when the working directory is set from its
    // path.
    TempDirectory folder;
    ScopedWorkingDirectory inFolder{folder.Path()};
    Utils::PlayerActionMap actions;
  };
}

// Without a config file Init gives a field of view of 60, full screen, depth test, culling and
// blending on, counter-clockwise front faces, and a viewport the size of the window.
TEST_F(FrameworkVideoTest, InitReportsVersionsAndSetsUpWindowAndFixedState)
{
  WriteIcon(4);
  Framework framework;
  const std::string output = CaptureInit(framework, actions);

  EXPECT_NE(output.find("Compiled against SDL version: 3."), std::string::npos);
  EXPECT_NE(output.find("Linking against SDL version: 3."), std::string::npos);
  EXPECT_NE(output.find("Using OpenGL version: "), std::string::npos);
  ASSERT_NE(framework.mWindow, nullptr);
  EXPECT_GT(framework.mWindowWidth, 0);
  EXPECT_GT(framework.mWindowHeight, 0);
  EXPECT_EQ(framework.mFieldOfView, 60);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  GLint frontFace = 0;
  glGetIntegerv(GL_FRONT_FACE, &frontFace);
  EXPECT_EQ(frontFace, GL_CCW);
  std::array<GLint, 4> viewport{};
  glGetIntegerv(GL_VIEWPORT, viewport.data());
  EXPECT_EQ(viewport[2], framework.mWindowWidth);
  EXPECT_EQ(viewport[3], framework.mWindowHeight);
  EXPECT_TRUE(SDL_GetWindowFlags(framework.mWindow.get()) & SDL_WINDOW_FULLSCREEN)
    << "without settings the game starts full-screen";
}

// A three-channel icon still ends up 32 bits per pixel, so a row of 8 pixels is 32 bytes.
TEST_F(FrameworkVideoTest, IconWithoutAlphaStillGivesAnRGBASurface)
{
  WriteIcon(3);
  Framework framework;
  CaptureInit(framework, actions);
  ASSERT_NE(framework.mWindowIcon, nullptr);
  EXPECT_EQ(SDL_BITSPERPIXEL(framework.mWindowIcon->format), 32);
  EXPECT_EQ(framework.mWindowIcon->pitch, 4 * 8);
}

TEST_F(FrameworkVideoTest, MissingOrBrokenIconEndsStartUpBeforeAnyWindowExists)
{
  for (const char* content : {"", "not a picture"})
  {
    SCOPED_TRACE(content);
    // The empty case writes no file, so the icon is missing; the other is present but not a PNG.
    // Both must throw before a window exists.
    if (*content)
      folder.Write("data/gfx/icon.png", content);
    Framework framework;
    try
    {
      CaptureInit(framework, actions);
      FAIL() << "expected an exception";
    }
    catch (const std::runtime_error& error)
    {
      EXPECT_STREQ(error.what(), "Could not load window icon!");
    }
    EXPECT_EQ(framework.mWindow, nullptr);
  }
}

// Pixel (1,1) and its depth are read back after each clear; Render then presents the frame.
TEST_F(FrameworkVideoTest, ClearWindowFillsColourAndResetsDepth)
{
  WriteIcon(4);
  Framework framework;
  CaptureInit(framework, actions);

  framework.ClearWindow(0.0f, 0.0f, 0.0f, 1.0f);
  std::array<unsigned char, 4> pixel{};
  glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  EXPECT_EQ(pixel, (std::array<unsigned char, 4>{0, 0, 0, 255}));

  framework.ClearWindow(1.0f, 0.0f, 0.0f, 1.0f);
  glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  EXPECT_EQ(pixel, (std::array<unsigned char, 4>{255, 0, 0, 255}));
  float depth = 0.0f;
  glReadPixels(1, 1, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_FLOAT_EQ(depth, 1.0f);
  framework.Render();
}

TEST_F(FrameworkVideoTest, ApplyVideoChangesResizesAndReportsVerticalSync)
{
  WriteIcon(4);
  Framework framework;
  CaptureInit(framework, actions);

  // The call returns false here and true below; the fields checked between them show the field of
  // view, windowed mode and the new size were applied.
  EXPECT_FALSE(framework.ApplyVideoChanges(false, true, 90, 640, 400, 60, SDL_DisplayMode{}));
  EXPECT_EQ(framework.mFieldOfView, 90);
  EXPECT_FALSE(SDL_GetWindowFlags(framework.mWindow.get()) & SDL_WINDOW_FULLSCREEN);
  EXPECT_EQ(framework.mWindowWidth, 640);
  EXPECT_EQ(framework.mWindowHeight, 400);

  EXPECT_TRUE(framework.ApplyVideoChanges(true, true, 60, 800, 600, 60, SDL_DisplayMode{}));
  EXPECT_EQ(framework.mWindowWidth, 800);
  EXPECT_EQ(framework.mGameSettings->width, 1280) << "the settings record is the caller's to change";
}

// ADD_FAILURE rather than FAIL, so the test goes on and still resets the video hint at the end.
TEST_F(FrameworkVideoTest, UnavailableVideoEndsStartUpWithSDLsReason)
{
  WriteIcon(4);
  SDL_SetHintWithPriority(SDL_HINT_VIDEO_DRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  Framework framework;
  try
  {
    CaptureInit(framework, actions);
    ADD_FAILURE() << "expected an exception";
  }
  catch (const std::runtime_error& error)
  {
    const std::string message = error.what();
    EXPECT_EQ(message.rfind("Could not initialize SDL: ", 0), 0u) << message;
    EXPECT_EQ(message.back(), '!');
  }
  SDL_ResetHint(SDL_HINT_VIDEO_DRIVER);
}
