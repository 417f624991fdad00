// Placing glyph bitmaps in a font's atlas.
#include "text/GlyphAtlasLayout.h"

#include "text/Utils.h"

#include <algorithm>

namespace Vellmarch
{
  namespace
  {
    unsigned AtlasEdge(unsigned extent)
    {
      const unsigned rounded = Utils::NearestPowerOfTwo(extent);
      // Beyond the largest power of two the extent stays as it is, so that the
      // texture size check still sees it as too large.
      if (rounded == 0 && extent > 0)
        return extent;
      return std::max(rounded, GlyphAtlasLayout::MinEdge);
    }
  }

  GlyphAtlasLayout GlyphAtlasLayout::Arrange(const std::vector<Size>& sizes)
  {
    GlyphAtlasLayout layout;
    layout.places.reserve(sizes.size());

    // The spare pixel after each glyph keeps neighbours apart in the texture.
    unsigned rowX = 0;
    unsigned rowY = 0;
    unsigned rowHeight = 0;
    unsigned widestRow = 0;
    for (const Size& size : sizes)
    {
      if (rowX > 0 && rowX + size.width + 1 > MaxRowWidth)
      {
        rowY += rowHeight;
        rowX = 0;
        rowHeight = 0;
      }
      layout.places.push_back({rowX, rowY});
      rowX += size.width + 1;
      rowHeight = std::max(rowHeight, size.rows);
      widestRow = std::max(widestRow, rowX);
    }

    layout.width = AtlasEdge(widestRow);
    layout.height = AtlasEdge(rowY + rowHeight);
    return layout;
  }
}
