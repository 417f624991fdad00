/*
 * Renders shipped localized texts at four font sizes into one frame, saves it as a screenshot, and
 * checks that every pixel is black, white or amber, so glyph edges show no blended shades.
 */
#include "FontTestSupport.h"

#include "text/LocalizationManager.h"

#include <glad/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // The shipped texts in both languages at every prepared size, written to
  // "font_sample.png" in the test folder for a look. The pixel font must come out
  // with hard edges: every pixel is the background or exactly a text colour.
  TEST(FontSample, ShippedTextsAreCrispAtEveryPreparedSize)
  {
    const std::filesystem::path screenshot = std::filesystem::current_path() / "font_sample.png";
    GLTestContext context(800, 520);
    const auto framework = WindowSizedFramework(context);
    // Entered after the screenshot path was taken, so the picture lands in the folder the test
    // started in while the language files and font load from the source tree.
    ScopedWorkingDirectory workingDirectory(VELLMARCH_SOURCE_DIR);

    LocalizationManager texts;
    texts.Init("data/base/localizations/languages.json", "english");
    const auto sample = [&](const std::string& languageID) {
      texts.SetLanguageID(languageID);
      return texts.GetString("HowToPlayDialog", "05") + " " + texts.GetString("HUD", "Pushes");
    };
    const std::string english = sample("english");
    const std::string german = sample("german");

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const glm::vec4 white(255.0f);
    const glm::vec4 amber(255.0f, 200.0f, 0.0f, 255.0f);
    float y = 0.0f;
    // Each size starts at the last baseline the previous RenderText returned, plus a third of its
    // line height as a gap.
    for (const unsigned size : {16u, 24u, 32u, 48u})
    {
      Font font;
      font.Init(nullptr, framework.get(), size);
      const float width = static_cast<float>(context.Width());
      const float height = static_cast<float>(context.Height());
      y = font.RenderText(english + "\n" + german, Font::HorizontalAlignment::Left, Font::VerticalAlignment::Top,
                          {0.0f, y, 0.0f}, width, height, white, true);
      // Only at size 24, an extra line mixes colour tags, a raw byte and escaped codes; its first
      // tag equals the amber in the allowed set.
      if (size == 24)
        y = font.RenderText("^C255,200,0^CE12,50 \xa4 ^C255,255,255^CE\\u0160\\u017d\\u0152 \\u00c4\\u00d6\\u00dc\\u00df",
                            Font::HorizontalAlignment::Left, Font::VerticalAlignment::Top, {0.0f, y, 0.0f}, width,
                            height, amber, true);
      y += static_cast<float>(font.GetLineHeight()) / 3.0f;
    }
    context.SaveScreenshot(screenshot.string().c_str());

    const std::vector<std::uint8_t> frame = context.ReadFrame();
    const std::set<std::tuple<int, int, int>> allowed = {{0, 0, 0}, {255, 255, 255}, {255, 200, 0}};
    int blurred = 0;
    // Frames hold four bytes per pixel; only the three colour channels are compared and alpha is
    // ignored.
    for (std::size_t offset = 0; offset < frame.size(); offset += 4)
      if (!allowed.contains({frame[offset], frame[offset + 1], frame[offset + 2]}))
        ++blurred;
    EXPECT_EQ(blurred, 0);
    // Keeps a blank frame from passing the colour check: more than 2000 non-black pixels must be
    // drawn.
    EXPECT_GT(FindInk(frame, context.Width(), context.Height()).pixels, 2000);
  }
}
