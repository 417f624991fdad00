#include "text/GlyphAtlasLayout.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vellmarch;

namespace
{
  using Size = GlyphAtlasLayout::Size;

  TEST(GlyphAtlasLayout, FillsRowsUpTo511PixelsWithOnePixelBetweenGlyphs)
  {
    // Five glyphs of 100 take 505 pixels; a sixth would make 606.
    const std::vector<Size> sizes = {{100, 10}, {100, 30}, {100, 10}, {100, 10}, {100, 10}, {100, 20}, {4, 5}};
    const GlyphAtlasLayout layout = GlyphAtlasLayout::Arrange(sizes);

    ASSERT_EQ(layout.places.size(), sizes.size());
    EXPECT_EQ(layout.places[1].x, 101u);
    EXPECT_EQ(layout.places[4].x, 404u);
    EXPECT_EQ(layout.places[4].y, 0u);
    // The next row starts below the tallest bitmap of the first.
    EXPECT_EQ(layout.places[5].x, 0u);
    EXPECT_EQ(layout.places[5].y, 30u);
    EXPECT_EQ(layout.places[6].x, 101u);
    EXPECT_EQ(layout.width, 512u);
    EXPECT_EQ(layout.height, 128u);
  }

  TEST(GlyphAtlasLayout, EdgesArePowersOfTwoOfAtLeast128)
  {
    const struct
    {
      std::vector<Size> sizes;
      unsigned width;
      unsigned height;
    } cases[] = {
      {{}, 128, 128},
      {{{3, 4}}, 128, 128},
      {{{200, 129}}, 256, 256},
      // Wider than a row on its own: it gets a row of its own and no empty row before it.
      {{{600, 10}, {600, 10}}, 1024, 128},
      {{{510, 100}, {510, 100}, {510, 100}}, 512, 512},
    };
    for (const auto& testCase : cases)
    {
      const GlyphAtlasLayout layout = GlyphAtlasLayout::Arrange(testCase.sizes);
      EXPECT_EQ(layout.width, testCase.width);
      EXPECT_EQ(layout.height, testCase.height);
      if (!testCase.sizes.empty())
      {
        EXPECT_EQ(layout.places[0].y, 0u);
      }
    }
  }
}
