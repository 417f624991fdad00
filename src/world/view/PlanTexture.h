// A level's plan kept as one texture: every cell holds the minimap symbol of its tiles, so
// the minimap and the plan view draw a whole level, up to 256 x 256 cells, in one call.
// Only cells whose symbol changed (a block moved, was put back or came to rest on a goal)
// are written again.
#pragma once

#include <glad/gl.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Vellmarch
{
  class Map;
  class Shape;
  class TextureHandle;

  class PlanTexture
  {
  public:
    // The symbols are the minimap's texture array, read back once from the graphics card.
    PlanTexture(const Map& map, const TextureHandle& symbols);
    ~PlanTexture();

    PlanTexture(const PlanTexture&) = delete;
    PlanTexture& operator=(const PlanTexture&) = delete;

    // Writes the cells whose symbol is no longer the one drawn; answers how many.
    std::size_t Refresh(const Map& map);

    // Row 0 of the texture is the plan's bottom row, as pictures are stored.
    GLuint TextureID() const { return mTexture; }
    glm::ivec2 SizeInCells() const { return mCells; }
    // Texels along one edge of a cell.
    int SymbolSize() const { return mSymbolSize; }

  private:
    // What a cell shows: a base symbol (or none) and the goal drawn over it.
    struct Symbol
    {
      int base = -1;
      bool goal = false;
      bool operator==(const Symbol&) const = default;
    };

    static Symbol SymbolAt(const Map& map, glm::ivec2 cell);
    void ReadSymbols(const TextureHandle& symbols);
    // The cell's texels, layered as the minimap draws its symbols one over the other; made
    // once for each kind of cell.
    const std::vector<std::uint8_t>& Composed(Symbol symbol);
    void Write(glm::ivec2 cell, Symbol symbol);

    GLuint mTexture = 0;
    glm::ivec2 mCells{0, 0};
    int mSymbolSize = 0;
    int mSymbolCount = 0;
    // Every symbol's texels, RGBA, layer after layer.
    std::vector<std::uint8_t> mSymbolTexels;
    std::vector<Symbol> mDrawn;
    std::map<std::pair<int, bool>, std::vector<std::uint8_t>> mComposed;
    // The blocks of the map, the only things that change what a cell shows, and the cell
    // each stood on when last drawn.
    std::vector<const Shape*> mBlocks;
    std::vector<glm::ivec2> mBlockCells;
  };
}
