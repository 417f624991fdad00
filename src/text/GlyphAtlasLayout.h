// Where each glyph bitmap goes in a font's atlas texture: rows filled from the left,
// one pixel apart, no row wider than MaxRowWidth.
#pragma once

#include <vector>

namespace Vellmarch
{
  struct GlyphAtlasLayout
  {
    struct Size
    {
      unsigned width = 0;
      unsigned rows = 0;
    };

    struct Place
    {
      unsigned x = 0;
      unsigned y = 0;
    };

    static constexpr unsigned MaxRowWidth = 511;
    static constexpr unsigned MinEdge = 128;

    // One place per size, in the same order.
    std::vector<Place> places;
    // The widest row and the sum of the row heights, each rounded up to a power of two
    // and to at least MinEdge.
    unsigned width = 0;
    unsigned height = 0;

    static GlyphAtlasLayout Arrange(const std::vector<Size>& sizes);
  };
}
