// Renders the glyphs of a TrueType font at one pixel size into 8-bit coverage
// bitmaps with FreeType; knows nothing of OpenGL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vellmarch
{
  struct GlyphBitmap
  {
    unsigned code = 0;
    // Pixels from the pen position to the bitmap's left edge, and from the baseline up to its top.
    int left = 0;
    int top = 0;
    unsigned width = 0;
    unsigned rows = 0;
    // Whole pixels.
    int advanceX = 0;
    int advanceY = 0;
    // width x rows coverage values, top row first.
    std::vector<std::uint8_t> pixels;
  };

  struct RasterizedFont
  {
    // Ascender minus descender of the sized face, in whole pixels.
    int lineHeight = 0;
    std::vector<GlyphBitmap> glyphs;
  };

  // Throws "Could not initialize FreeType library!" or "Could not load font!". A glyph
  // FreeType cannot load is reported on standard error and left out.
  RasterizedFont RasterizeFont(const std::string& fontPath, unsigned pixelSize, const std::vector<unsigned>& codes);
}
