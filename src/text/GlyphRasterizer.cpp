// Rendering glyph bitmaps with FreeType.
#include "text/GlyphRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace Vellmarch
{
  namespace
  {
    // With these deleters the face and library are released on every way out of RasterizeFont,
    // including the throws after FT_New_Face or FT_Set_Pixel_Sizes; the face pointer is declared
    // after the library, so it is destroyed first.
    struct LibraryDeleter
    {
      void operator()(FT_Library library) const { FT_Done_FreeType(library); }
    };
    struct FaceDeleter
    {
      void operator()(FT_Face face) const { FT_Done_Face(face); }
    };
    using LibraryPointer = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter>;
    using FacePointer = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;

    // Packs the rows top first at width bytes each and scales every value from 0..maxValue to
    // 0..255; with maxValue 1, a set pixel of value 1 becomes 255.
    void CopyGrayRows(const FT_Bitmap& bitmap, unsigned maxValue, std::vector<std::uint8_t>& pixels)
    {
      const unsigned width = bitmap.width;
      // The pitch can exceed the width because of row padding; only the first width bytes of each
      // row are read.
      const unsigned pitch = static_cast<unsigned>(std::abs(bitmap.pitch));
      for (unsigned row = 0; row < bitmap.rows; ++row)
      {
        // A negative pitch stores the bottom row first.
        const unsigned sourceRow = bitmap.pitch < 0 ? bitmap.rows - 1 - row : row;
        const unsigned char* source = bitmap.buffer + static_cast<std::size_t>(sourceRow) * pitch;
        for (unsigned column = 0; column < width; ++column)
          pixels[static_cast<std::size_t>(row) * width + column] =
            static_cast<std::uint8_t>(source[column] * 255u / maxValue);
      }
    }

    // Rendered outlines come as 8-bit gray; embedded bitmaps may use any depth. The
    // pixels are already sized to the bitmap.
    void CopyCoverage(FT_Library library, const FT_Bitmap& bitmap, std::vector<std::uint8_t>& pixels)
    {
      if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays == 256)
      {
        CopyGrayRows(bitmap, 255, pixels);
        return;
      }
      // Other pixel modes are converted to one byte per pixel with alignment 1; if the conversion
      // fails or gives a single gray level, the pixels keep the zeros the caller filled in.
      FT_Bitmap gray;
      FT_Bitmap_Init(&gray);
      if (FT_Bitmap_Convert(library, &bitmap, &gray, 1) == 0 && gray.num_grays > 1)
        CopyGrayRows(gray, gray.num_grays - 1u, pixels);
      FT_Bitmap_Done(library, &gray);
    }
  }

  RasterizedFont RasterizeFont(const std::string& fontPath, unsigned pixelSize, const std::vector<unsigned>& codes)
  {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0)
      throw std::runtime_error("Could not initialize FreeType library!");
    const LibraryPointer library(rawLibrary);

    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), fontPath.c_str(), 0, &rawFace) != 0)
      throw std::runtime_error("Could not load font!");
    const FacePointer face(rawFace);
    if (FT_Set_Pixel_Sizes(face.get(), 0, pixelSize) != 0)
      throw std::runtime_error("Could not load font!");

    RasterizedFont font;
    const FT_Size_Metrics& metrics = face->size->metrics;
    // Metrics are 26.6 fixed point, so the shift by 6 drops the fraction; the descender is
    // negative, so ascender 15 and descender -4 give a line height of 19.
    font.lineHeight = static_cast<int>((metrics.ascender - metrics.descender) >> 6);
    font.glyphs.reserve(codes.size());
    for (const unsigned code : codes)
    {
      // Light hinting with rendering leaves an anti-aliased bitmap in the slot; a code that fails
      // is skipped, so there can be fewer glyphs than codes, and each glyph is matched by its code
      // field.
      if (FT_Load_Char(face.get(), code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
      {
        std::cerr << "Could not load character!" << std::endl;
        continue;
      }
      const FT_GlyphSlot slot = face->glyph;
      GlyphBitmap& glyph = font.glyphs.emplace_back();
      glyph.code = code;
      glyph.left = slot->bitmap_left;
      glyph.top = slot->bitmap_top;
      glyph.width = slot->bitmap.width;
      glyph.rows = slot->bitmap.rows;
      glyph.advanceX = static_cast<int>(slot->advance.x >> 6);
      glyph.advanceY = static_cast<int>(slot->advance.y >> 6);
      // Zero-filled first, so a glyph whose bitmap cannot be converted still keeps its metrics and
      // simply draws nothing.
      glyph.pixels.assign(static_cast<std::size_t>(glyph.width) * glyph.rows, 0);
      CopyCoverage(library.get(), slot->bitmap, glyph.pixels);
    }
    return font;
  }
}
