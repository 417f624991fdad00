/*
 * Exercises Font and FontManager in a real OpenGL context: size raising and atlas edges, text
 * measurement with colour tags and escapes, pixel-exact glyph placement checked against
 * RasterizeFont bitmaps, alignment offsets, depth-test handling, error messages for a missing font
 * or an oversized atlas, and the manager's per-size caching with one shared program. Each test
 * gets a fresh FontTest fixture whose working directory is the source tree.
 */
#include "FontTestSupport.h"

#include "text/FontManager.h"
#include "text/GlyphRasterizer.h"

#include <glad/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  using HAlign = Font::HorizontalAlignment;
  using VAlign = Font::VerticalAlignment;

  // Returns the text of a std::runtime_error the action throws, or an empty string when it
  // completes; other exception types propagate.
  template <typename Action> std::string ErrorOf(Action action)
  {
    try
    {
      action();
    }
    catch (const std::runtime_error& error)
    {
      return error.what();
    }
    return "";
  }

  std::string InitError(Font& font, Framework* framework, unsigned pixelSize)
  {
    return ErrorOf([&] { font.Init(nullptr, framework, pixelSize); });
  }

  TEST_F(FontTest, SizesBelowSixteenAreRaisedAndTheAtlasIsAPowerOfTwo)
  {
    const auto small = MakeFont(12);
    EXPECT_EQ(small->GetPixelSize(), 16u);
    // The font's ascent of 12/16 em and descent of 3/16 em.
    EXPECT_EQ(small->GetLineHeight(), 15);
    for (const unsigned size : {16u, 24u, 32u, 48u})
    {
      const auto font = MakeFont(size);
      EXPECT_EQ(font->GetPixelSize(), size);
      for (const unsigned edge : {font->GetAtlasWidth(), font->GetAtlasHeight()})
      {
        EXPECT_GE(edge, 128u);
        // edge & (edge - 1) clears the lowest set bit, so it is zero only for a power of two: 256
        // & 255 is 0, but 384 & 383 is 256.
        EXPECT_EQ(edge & (edge - 1), 0u) << edge;
      }
    }
  }

  TEST_F(FontTest, WidthIsTheLongestLineOfAdvancesAndHeightCountsLines)
  {
    const auto font = MakeFont(16);
    const auto advance = [&](unsigned code) { return font->GetCharacter(code).advance.x; };
    const int a = advance('a');
    const int b = advance('b');
    const int c = advance('c');
    ASSERT_GT(a, 0);
    ASSERT_GT(advance(8364), 0);

    // Width is the sum of advances on the longest line: a trailing line feed adds nothing, colour
    // tags measure zero, and a backslash-u not followed by four hex digits is measured as its
    // literal characters, as the last case shows.
    const struct
    {
      std::string text;
      int width;
    } cases[] = {
      {"", 0},
      {"ab", a + b},
      {"ab\nabc", a + b + c},
      {"abc\nab\n", a + b + c},
      {"^C255,0,0^CEab^C0,0,255,128^CE", a + b},
      // Codes the font lacks are invisible and take no room.
      {"a\\u4e00\tb", a + b},
      {"\xa4", advance(8364)},
      {"\\u20ac\\u0160", advance(8364) + advance(352)},
      {"\\uZZ", advance('\\') + advance('u') + 2 * advance('Z')},
    };
    for (const auto& testCase : cases)
      EXPECT_EQ(font->GetTextWidth(testCase.text), testCase.width) << testCase.text;

    // Height counts lines at the 16-pixel line height of 15: an empty string has none, and a
    // trailing line feed starts a second line, so unlike the width it adds 15.
    EXPECT_EQ(font->GetTextHeight(""), 0);
    EXPECT_EQ(font->GetTextHeight("a"), 15);
    EXPECT_EQ(font->GetTextHeight("a\nb"), 30);
    EXPECT_EQ(font->GetTextHeight("a\n"), 30);
    // A colour tag with only two components makes measuring throw.
    EXPECT_THROW(font->GetTextWidth("^C255,0^CE"), std::runtime_error);
  }

  // Every glyph bitmap must land texel for texel at its pen position, tinted by the
  // colour tag in force; line feeds return to the start of the line.
  TEST_F(FontTest, DrawsGlyphBitmapsAtTheirPenPositionsInTheTagColours)
  {
    // A and B are red and the rest green; the line feed before the escaped code sends the pen back
    // to x 20, as the newLine flag in expectedGlyphs mirrors.
    const std::string text = "^C255,0,0^CEAB^C0,255,0^CEg\xa4\n\\u0160j|";
    const struct
    {
      unsigned code;
      glm::vec3 color;
      bool newLine;
    } expectedGlyphs[] = {{'A', {255, 0, 0}, false},   {'B', {255, 0, 0}, false}, {'g', {0, 255, 0}, false},
                          {8364, {0, 255, 0}, false}, {352, {0, 255, 0}, true},  {'j', {0, 255, 0}, false},
                          {'|', {0, 255, 0}, false}};

    for (const unsigned size : {16u, 24u, 48u})
    {
      const auto font = MakeFont(size);
      Clear();
      const float lastBaseline =
        font->RenderText(text, HAlign::None, VAlign::None, {20.0f, 60.0f, 0.0f}, 320.0f, 240.0f, white, true);
      // RenderText returns the last baseline: with no alignment the first baseline is the given y
      // of 60, and a second line adds one line height.
      EXPECT_EQ(lastBaseline, 60.0f + static_cast<float>(font->GetLineHeight()));

      std::map<unsigned, GlyphBitmap> bitmaps;
      for (GlyphBitmap& glyph : RasterizeFont(Font::FontPath, size, {'A', 'B', 'g', 8364, 352, 'j', '|'}).glyphs)
        bitmaps[glyph.code] = std::move(glyph);

      const int width = Context().Width();
      // The expected frame starts black like the cleared one and receives each glyph at its pen
      // position plus bearing, its coverage scaling the tag colour.
      std::vector<std::uint8_t> expected(static_cast<std::size_t>(width) * Context().Height() * 4, 0);
      int penX = 20;
      int baseline = 60;
      for (const auto& glyph : expectedGlyphs)
      {
        if (glyph.newLine)
        {
          penX = 20;
          baseline += font->GetLineHeight();
        }
        const GlyphBitmap& bitmap = bitmaps.at(glyph.code);
        for (unsigned row = 0; row < bitmap.rows; ++row)
          for (unsigned column = 0; column < bitmap.width; ++column)
          {
            const float coverage = bitmap.pixels[row * bitmap.width + column] / 255.0f;
            // Blending leaves the pixels a bitmap does not cover, even where it overlaps a neighbour.
            if (coverage == 0.0f)
              continue;
            const int x = penX + bitmap.left + static_cast<int>(column);
            // Window rows grow downward, so the bitmap's top bearing is subtracted: a bitmap with
            // top 11 on baseline 60 starts at row 49.
            const int y = baseline - bitmap.top + static_cast<int>(row);
            for (int channel = 0; channel < 3; ++channel)
              expected[(static_cast<std::size_t>(y) * width + x) * 4 + channel] =
                static_cast<std::uint8_t>(std::lround(glyph.color[channel] * coverage));
          }
        penX += bitmap.advanceX;
      }

      const std::vector<std::uint8_t> frame = Context().ReadFrame();
      int wrong = 0;
      for (std::size_t index = 0; index < frame.size(); ++index)
        if (index % 4 != 3 && std::abs(frame[index] - expected[index]) > 1)
          ++wrong;
      EXPECT_EQ(wrong, 0) << "size " << size;
      EXPECT_GT(FindInk(frame, width, Context().Height()).pixels, 0);
    }
  }

  TEST_F(FontTest, AlignmentsPlaceTheFirstBaselineInTheArea)
  {
    const auto font = MakeFont(16);
    const float blank = static_cast<float>(font->GetCharacter(' ').advance.x);
    const float lineHeight = static_cast<float>(font->GetLineHeight());
    const float area = 200.0f;
    const glm::vec3 position(10.0f, 20.0f, 0.0f);

    const auto draw = [&](const std::string& text, HAlign horizontal, VAlign vertical, float& baseline) {
      Clear();
      baseline = font->RenderText(text, horizontal, vertical, position, area, area, white, false);
      return FindInk(Context().ReadFrame(), Context().Width(), Context().Height());
    };
    float noneBaseline = 0.0f;
    const InkBox none = draw("H", HAlign::None, VAlign::None, noneBaseline);
    ASSERT_GT(none.pixels, 0);
    EXPECT_EQ(noneBaseline, 20.0f);

    // Expected offsets per case: Left/Top adds one space advance and one line height to the
    // position, Right/Bottom measures back from the far edge of the 200-pixel area, and Center
    // halves the leftover with the position added before flooring, e.g. floor((200 - 15 + 20) / 2)
    // = 102 for the baseline at line height 15.
    const float width = static_cast<float>(font->GetTextWidth("H"));
    const struct
    {
      std::string text;
      HAlign horizontal;
      VAlign vertical;
      float x;
      float firstBaseline;
    } cases[] = {
      {"H", HAlign::Left, VAlign::Top, 10.0f + blank, 20.0f + lineHeight},
      {"H", HAlign::Center, VAlign::Center, std::floor((area - width + 10.0f) / 2.0f),
       std::floor((area - lineHeight + 20.0f) / 2.0f)},
      {"H", HAlign::Right, VAlign::Bottom, area - blank - (width + 10.0f), area - (lineHeight + 20.0f)},
      {"H\nH", HAlign::None, VAlign::Bottom, 10.0f, area - (2.0f * lineHeight + 20.0f)},
      {"H\nH", HAlign::Center, VAlign::Center, std::floor((area - width + 10.0f) / 2.0f),
       std::floor((area - 2.0f * lineHeight + 20.0f) / 2.0f)},
    };
    for (const auto& testCase : cases)
    {
      float lastBaseline = 0.0f;
      const InkBox box = draw(testCase.text, testCase.horizontal, testCase.vertical, lastBaseline);
      const float lines = testCase.text == "H" ? 1.0f : 2.0f;
      EXPECT_EQ(lastBaseline, testCase.firstBaseline + (lines - 1.0f) * lineHeight) << testCase.text;
      // Ink is compared with the unaligned draw, so glyph bearings cancel and only the alignment
      // shift remains.
      EXPECT_EQ(box.left - none.left, static_cast<int>(testCase.x - 10.0f)) << testCase.text;
      EXPECT_EQ(box.top - none.top, static_cast<int>(testCase.firstBaseline - 20.0f)) << testCase.text;
    }
  }

  TEST_F(FontTest, TheDepthFlagDrawsOverEverythingAndRestoresDepthTesting)
  {
    const auto font = MakeFont(16);
    // A depth buffer at the near plane hides everything that is depth tested.
    glClearDepth(0.0);
    const auto drawnPixels = [&](bool disableDepthTest) {
      Clear();
      font->RenderText("H", HAlign::Left, VAlign::Top, {}, 100.0f, 100.0f, white, disableDepthTest);
      return FindInk(Context().ReadFrame(), Context().Width(), Context().Height()).pixels;
    };

    glEnable(GL_DEPTH_TEST);
    // With the flag set, depth testing is off for the text draw and on again afterwards; when it
    // was already off, it stays off.
    EXPECT_EQ(drawnPixels(false), 0);
    EXPECT_GT(drawnPixels(true), 0);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));

    glDisable(GL_DEPTH_TEST);
    EXPECT_GT(drawnPixels(false), 0);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    // Restores the default clear depth so later clears in this context reach the far plane again.
    glClearDepth(1.0);
  }

  TEST_F(FontTest, AMissingFontFileEndsWithAMessage)
  {
    TempDirectory emptyGame;
    // An empty folder as working directory, so the relative font path finds nothing; Font::Init
    // and FontManager::AddFonts report the same message.
    ScopedWorkingDirectory inEmptyGame(emptyGame.Path());
    Font font;
    EXPECT_EQ(InitError(font, framework.get(), 16), "Could not load font!");

    FontManager manager(nullptr, framework.get());
    EXPECT_EQ(ErrorOf([&] { manager.AddFonts({16}); }), "Could not load font!");
  }

  TEST_F(FontTest, AnAtlasBeyondTheTextureSizeLimitEndsWithAMessage)
  {
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    // At 300 pixels two or three glyphs fill a row: the rows need more than 16384
    // pixels, which rounds up to 32768, beyond the limit of Mesa's renderer.
    if (limit >= 32768)
      GTEST_SKIP() << "this OpenGL allows textures of " << limit << " pixels";

    Font font;
    // The message gives the computed atlas, 512 wide from the row limit and 32768 high, against
    // the queried limit in both dimensions.
    EXPECT_EQ(InitError(font, framework.get(), 300),
              "The glyph atlas of font size 300 would be 512 x 32768 pixels, more than the largest OpenGL texture of " +
                std::to_string(limit) + " x " + std::to_string(limit) + " pixels!");
  }

  TEST_F(FontTest, TheManagerMakesEachSizeOnce)
  {
    FontManager manager(nullptr, framework.get());
    // 12 is stored as a 16-pixel font, and 20, never added, is made on demand and cached, so the
    // next request returns the same pointer.
    manager.AddFonts({24, 12});
    const std::shared_ptr<Font> font24 = manager.GetFont(24);
    EXPECT_EQ(font24->GetPixelSize(), 24u);
    EXPECT_EQ(manager.GetFont(12)->GetPixelSize(), 16u);

    manager.AddFonts({24});
    // Adding 24 again keeps the existing instance.
    EXPECT_EQ(manager.GetFont(24), font24);
    const std::shared_ptr<Font> font20 = manager.GetFont(20);
    EXPECT_EQ(font20->GetPixelSize(), 20u);
    EXPECT_EQ(manager.GetFont(20), font20);
  }

  // The sizes share one text program; each sets what it draws with, so a size drawn
  // right after another looks as it does alone.
  TEST_F(FontTest, TheManagersSizesShareOneProgramAndDrawAsAlone)
  {
    FontManager manager(nullptr, framework.get());
    manager.AddFonts({16, 48});
    EXPECT_EQ(manager.GetFont(16)->GetProgram(), manager.GetFont(48)->GetProgram());
    // The size made on demand joins the shared program as well.
    EXPECT_EQ(manager.GetFont(20)->GetProgram(), manager.GetFont(48)->GetProgram());

    const auto draw = [&](Font& font) {
      font.RenderText("^C255,128,0^CEAg", HAlign::Left, VAlign::Top, glm::vec3(10.0f, 10.0f, 0.0f), 300.0f, 100.0f,
                      white, true);
    };
    const auto alone = MakeFont(16);
    Clear();
    draw(*alone);
    const std::vector<std::uint8_t> expected = Context().ReadFrame();
    Clear();
    // The 48 size is drawn and cleared first, so any state it leaves behind would show in the
    // 16-pixel frame that follows.
    draw(*manager.GetFont(48));
    Clear();
    draw(*manager.GetFont(16));
    EXPECT_EQ(Context().ReadFrame(), expected);
  }
}
