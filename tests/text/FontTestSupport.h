// Shared set-up of the font tests: the game folder as working directory (for the
// font file and the text shaders) and a framework that only carries the window size.
#pragma once

#include "framework/Framework.h"
#include "support/GLTestContext.h"
#include "support/TempDirectory.h"
#include "text/Font.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vellmarch::Test
{
  inline std::unique_ptr<Framework> WindowSizedFramework(const GLTestContext& context)
  {
    auto framework = std::make_unique<Framework>();
    framework->mWindowWidth = context.Width();
    framework->mWindowHeight = context.Height();
    return framework;
  }

  // The bounding box of every pixel that is not black, in window pixels from the top left.
  struct InkBox
  {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    int pixels = 0;
  };

  inline InkBox FindInk(const std::vector<std::uint8_t>& frame, int width, int height)
  {
    InkBox box{width, height, -1, -1, 0};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
      {
        const std::size_t offset = (static_cast<std::size_t>(y) * width + x) * 4;
        if (frame[offset] == 0 && frame[offset + 1] == 0 && frame[offset + 2] == 0)
          continue;
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
        ++box.pixels;
      }
    return box;
  }

  class FontTest : public GLTest
  {
  protected:
    void SetUp() override
    {
      GLTest::SetUp();
      framework = WindowSizedFramework(Context());
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    std::unique_ptr<Font> MakeFont(unsigned pixelSize)
    {
      auto font = std::make_unique<Font>();
      font->Init(nullptr, framework.get(), pixelSize);
      return font;
    }

    void Clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

    ScopedWorkingDirectory workingDirectory{VELLMARCH_SOURCE_DIR};
    std::unique_ptr<Framework> framework;
    const glm::vec4 white{255.0f};
  };
}
