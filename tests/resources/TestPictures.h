// Small RGBA pictures written as PNG files, for tests that load textures. Header only, so
// every test program that needs pictures can include it.
#pragma once

#include <stb_image_write.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace Vellmarch::Test
{
  using Rgba = std::array<std::uint8_t, 4>;

  // Pixels top row first, as they appear in the file.
  struct Picture
  {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;

    Picture(int pictureWidth, int pictureHeight, Rgba fill = {0, 0, 0, 255})
      : width(pictureWidth), height(pictureHeight), pixels(static_cast<std::size_t>(pictureWidth * pictureHeight), fill)
    {
    }

    Rgba& At(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }

    // Fills the tile in column and row (counted from the top left) with one colour.
    void FillTile(int tileSize, int column, int row, Rgba color)
    {
      for (int y = row * tileSize; y < (row + 1) * tileSize; ++y)
        for (int x = column * tileSize; x < (column + 1) * tileSize; ++x)
          At(x, y) = color;
    }

    void WritePng(const std::filesystem::path& path) const
    {
      if (stbi_write_png(path.string().c_str(), width, height, 4, pixels.data(), width * 4) == 0)
        throw std::runtime_error("Could not write test picture " + path.string());
    }
  };

  // A distinct colour for each tile number, so layers can be told apart when read back.
  inline Rgba TileColor(int tile)
  {
    return {static_cast<std::uint8_t>(10 * tile + 5), static_cast<std::uint8_t>(255 - 10 * tile),
            static_cast<std::uint8_t>(tile % 2 == 0 ? 40 : 200), 255};
  }
}
