// A level's plan kept as one texture: every cell holds the minimap symbol of its tiles, so
// the minimap and the plan view draw a whole level, up to 256 x 256 cells, in one call.
// Only cells whose symbol changed (a block moved, was put back or came to rest on a goal)
// are written again. A plan made from cells alone (a level's preview) never changes.
#pragma once

#include <glad/gl.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace Vellmarch
{
  class Map;
  class Shape;
  class TextureHandle;

  // What a cell shows: a base symbol (or none), the goal drawn over it, and a marker layer
  // over both (or none), all layers of the minimap's symbols.
  struct PlanSymbol
  {
    int base = -1;
    bool goal = false;
    int marker = -1;
    bool operator==(const PlanSymbol&) const = default;
  };

  // Every cell's symbol, row after row from the top.
  struct PlanCells
  {
    glm::ivec2 size{0, 0};
    std::vector<PlanSymbol> symbols;
  };

  class PlanTexture
  {
  public:
    // The symbols are the minimap's texture array, read back once from the graphics card.
    PlanTexture(const Map& map, const TextureHandle& symbols);
    // A plan that is only ever drawn small keeps fewer texels a cell: the fewest, halving the
    // symbols' size, that are still at least shownCellPixels (an upload of a 256 x 256 plan at
    // full size costs more than a frame); 0 keeps the full size.
    PlanTexture(const PlanCells& cells, const TextureHandle& symbols, int shownCellPixels = 0);
    ~PlanTexture();

    PlanTexture(const PlanTexture&) = delete;
    PlanTexture& operator=(const PlanTexture&) = delete;

    // Writes the cells whose symbol is no longer the one drawn; answers how many.
    std::size_t Refresh(const Map& map);

    // Row 0 of the texture is the plan's bottom row, as pictures are stored.
    GLuint TextureID() const { return mTexture; }
    glm::ivec2 SizeInCells() const { return mCells; }
    // Texels along one edge of a cell.
    int SymbolSize() const { return mCellTexels; }

  private:
    using Symbol = PlanSymbol;

    // Composes every cell and sends the whole plan in one upload, each cell every step-th
    // texel of its symbol.
    void Upload(const PlanCells& cells, int step);
    static Symbol SymbolAt(const Map& map, glm::ivec2 cell);
    void ReadSymbols(const TextureHandle& symbols);
    // The cell's texels, layered as the minimap draws its symbols one over the other; made
    // once for each kind of cell.
    const std::vector<std::uint8_t>& Composed(Symbol symbol);
    void Write(glm::ivec2 cell, Symbol symbol);

    GLuint mTexture = 0;
    glm::ivec2 mCells{0, 0};
    // Texels along an edge of a symbol, and of a cell in the texture.
    int mSymbolSize = 0;
    int mCellTexels = 0;
    int mSymbolCount = 0;
    // Every symbol's texels, RGBA, layer after layer.
    std::vector<std::uint8_t> mSymbolTexels;
    std::vector<Symbol> mDrawn;
    std::map<std::tuple<int, bool, int>, std::vector<std::uint8_t>> mComposed;
    // The blocks of the map, the only things that change what a cell shows, and the cell
    // each stood on when last drawn.
    std::vector<const Shape*> mBlocks;
    std::vector<glm::ivec2> mBlockCells;
  };
}
