// Composing a level's plan texture from the minimap symbols and rewriting the cells blocks leave or enter.
#include "world/view/PlanTexture.h"

#include "render/Shape.h"
#include "resources/TextureHandle.h"
#include "world/map/Map.h"
#include "world/view/HUD.h"

#include <algorithm>
#include <stdexcept>

namespace Vellmarch
{
  namespace
  {
    // Layers and tile type read by SymbolAt: a tile of WallTileType on the walls layer is drawn as
    // a wall and hides the floor beneath it.
    constexpr unsigned FloorLayer = 0;
    constexpr unsigned WallsLayer = 1;
    constexpr std::uint8_t WallTileType = 1;
    // The wall symbols that mark blocks; the constructor keeps the walls showing them, so that
    // Refresh can follow them.
    constexpr int BlockSymbol = HUD::MinimapWallSymbol(1);
    constexpr int PlacedBlockSymbol = HUD::MinimapWallSymbol(2);
    // The minimap draws every symbol with this alpha over what lies below.
    constexpr float SymbolAlpha = 204.0f / 255.0f;
    // Bytes per texel, RGBA.
    constexpr int Channels = 4;
  }

  // Composes one symbol per cell, row by row, at full symbol resolution. It then records each wall
  // whose cell shows a block symbol, with that cell, so Refresh can redraw the cells it leaves and
  // enters.
  PlanTexture::PlanTexture(const Map& map, const TextureHandle& symbols)
  {
    ReadSymbols(symbols);
    const MapHandler& handler = map.GetMapHandler();
    PlanCells cells;
    cells.size = {handler.mWidth, handler.mHeight};
    cells.symbols.reserve(static_cast<std::size_t>(cells.size.x * cells.size.y));
    for (int y = 0; y < cells.size.y; ++y)
      for (int x = 0; x < cells.size.x; ++x)
        cells.symbols.push_back(SymbolAt(map, {x, y}));
    Upload(cells, 1);

    for (const auto& wall : map.GetWalls())
    {
      const glm::ivec2 cell(wall->mGridPosition);
      const Symbol symbol = SymbolAt(map, cell);
      if (symbol.base == BlockSymbol || symbol.base == PlacedBlockSymbol)
      {
        mBlocks.push_back(wall.get());
        mBlockCells.push_back(cell);
      }
    }
  }

  // The step doubles while the symbol edge still divides evenly and the smaller edge stays at
  // least shownCellPixels: symbol 32 and shown 6 give step 4, since 32/8 = 4 is below 6, so each
  // cell gets 8 texels; zero or less keeps full size.
  PlanTexture::PlanTexture(const PlanCells& cells, const TextureHandle& symbols, int shownCellPixels)
  {
    ReadSymbols(symbols);
    int step = 1;
    if (shownCellPixels > 0)
      while (mSymbolSize % (2 * step) == 0 && mSymbolSize / (2 * step) >= shownCellPixels)
        step *= 2;
    Upload(cells, step);
  }

  void PlanTexture::Upload(const PlanCells& cells, int step)
  {
    mCells = cells.size;
    mCellTexels = mSymbolSize / step;
    glGenTextures(1, &mTexture);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    // Pixel art: a texel is a hard square at any size.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);

    const int edge = mCellTexels;
    const auto rowTexels = static_cast<std::size_t>(mCells.x * edge);
    // Zero-filled RGBA bytes for the whole plan, edge texels per cell on each axis.
    std::vector<std::uint8_t> plan(rowTexels * static_cast<std::size_t>(mCells.y * edge) * Channels, 0);
    mDrawn = cells.symbols;
    for (int y = 0; y < mCells.y; ++y)
      for (int x = 0; x < mCells.x; ++x)
      {
        const std::vector<std::uint8_t>& cellTexels = Composed(mDrawn[static_cast<std::size_t>(x + y * mCells.x)]);
        // Rows are stored bottom-up: plan row 0 takes the last texel rows, because OpenGL's first
        // row is the bottom of the image.
        const auto firstRow = static_cast<std::size_t>((mCells.y - 1 - y) * edge);
        for (int row = 0; row < edge; ++row)
        {
          std::uint8_t* target = plan.data() + ((firstRow + static_cast<std::size_t>(row)) * rowTexels +
                                                static_cast<std::size_t>(x * edge)) *
                                                 Channels;
          if (step == 1)
          {
            // At full size, each texel row of the symbol is copied unchanged.
            std::copy_n(cellTexels.begin() + row * edge * Channels, edge * Channels, target);
            continue;
          }
          // The texel at the middle of each step x step square, as the nearest sampling of
          // a symbol drawn that small picks.
          const int sourceRow = row * step + step / 2;
          for (int column = 0; column < edge; ++column)
            std::copy_n(cellTexels.begin() + (sourceRow * mSymbolSize + column * step + step / 2) * Channels, Channels,
                        target + column * Channels);
        }
      }
    // The buffer's rows are tightly packed, so unpack alignment 1 matches it at any width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, mCells.x * edge, mCells.y * edge, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 plan.data());
  }

  PlanTexture::~PlanTexture()
  {
    glDeleteTextures(1, &mTexture);
  }

  void PlanTexture::ReadSymbols(const TextureHandle& symbols)
  {
    // The symbols are read back to memory, so that cells can be composed on the CPU.
    if (!symbols.mIsArray)
      throw std::runtime_error("The minimap symbols must be a texture array!");
    glBindTexture(GL_TEXTURE_2D_ARRAY, symbols.mTextureID);
    GLint width = 0, height = 0, layers = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D_ARRAY, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D_ARRAY, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D_ARRAY, 0, GL_TEXTURE_DEPTH, &layers);
    // Only a square, non-empty array is accepted; its edge becomes the symbol size and its layers
    // the symbol count.
    if (width <= 0 || width != height || layers <= 0)
      throw std::runtime_error("The minimap symbols must be square!");
    mSymbolSize = width;
    mSymbolCount = layers;
    mSymbolTexels.resize(static_cast<std::size_t>(width * height * layers * Channels));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA, GL_UNSIGNED_BYTE, mSymbolTexels.data());
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  }

  PlanTexture::Symbol PlanTexture::SymbolAt(const Map& map, glm::ivec2 cell)
  {
    Symbol symbol;
    // A wall of the wall type wins over the floor, and its texture parameter picks the wall
    // symbol.
    const Tile* wall = map.GetTile(WallsLayer, cell.x, cell.y);
    if (wall && wall->mTypeID == WallTileType)
    {
      symbol.base = HUD::MinimapWallSymbol(
        wall->GetParam<unsigned char>(MapHandler::GetTileParams(WallsLayer), "Texture", TParamType::Texture, ""));
      return symbol;
    }
    const Tile* floor = map.GetTile(FloorLayer, cell.x, cell.y);
    if (!floor)
      return symbol;
    // Only a non-zero floor type gets the floor symbol; type 0 leaves base as Symbol's default.
    if (floor->mTypeID != 0)
      symbol.base = HUD::MinimapFloorLayer;
    // A floor is a goal only when its decal parameter is 1; a tile with no parameters never is.
    symbol.goal = !floor->mParams.empty() &&
                  floor->GetParam<unsigned char>(MapHandler::GetTileParams(FloorLayer), "Decal",
                                                 TParamType::FloorDecal, "") == 1;
    return symbol;
  }

  const std::vector<std::uint8_t>& PlanTexture::Composed(Symbol symbol)
  {
    // Compositions are cached by base, goal and marker; an empty entry means not composed yet,
    // because a composed one holds count × Channels bytes and ReadSymbols refuses an edge of 0.
    std::vector<std::uint8_t>& texels = mComposed[{symbol.base, symbol.goal, symbol.marker}];
    if (!texels.empty())
      return texels;
    const int count = mSymbolSize * mSymbolSize;
    std::vector<glm::vec4> composed(static_cast<std::size_t>(count), glm::vec4(0.0f));
    const auto layOver = [&](int layer) {
      // A symbol the picture does not hold shows nothing, as an unsampled layer would.
      if (layer < 0 || layer >= mSymbolCount)
        return;
      const std::uint8_t* source = mSymbolTexels.data() + static_cast<std::size_t>(layer * count * Channels);
      for (int i = 0; i < count; ++i)
      {
        const std::uint8_t* texel = source + i * Channels;
        // Each texel's own alpha is scaled by SymbolAlpha, as the minimap draws it.
        const float alpha = texel[3] / 255.0f * SymbolAlpha;
        glm::vec4& below = composed[static_cast<std::size_t>(i)];
        // Straight-alpha over: out = a + b(1 − a), so a 0.8 layer over a 0.8 one gives 0.96.
        const float outAlpha = alpha + below.a * (1.0f - alpha);
        // Where neither layer covers the texel, it stays transparent black, and the division below
        // is never reached.
        if (outAlpha <= 0.0f)
          continue;
        const glm::vec3 color = glm::vec3(texel[0], texel[1], texel[2]) / 255.0f;
        below = glm::vec4((color * alpha + glm::vec3(below) * below.a * (1.0f - alpha)) / outAlpha, outAlpha);
      }
    };
    // The layers are laid in the order base, goal decal, then marker, each over the ones before
    // it.
    layOver(symbol.base);
    if (symbol.goal)
      layOver(HUD::MinimapFloorDecalLayer);
    layOver(symbol.marker);
    texels.resize(static_cast<std::size_t>(count * Channels));
    for (int i = 0; i < count; ++i)
      for (int channel = 0; channel < Channels; ++channel)
        texels[static_cast<std::size_t>(i * Channels + channel)] =
            static_cast<std::uint8_t>(std::clamp(composed[static_cast<std::size_t>(i)][channel] * 255.0f + 0.5f,
                                                 0.0f, 255.0f));
    return texels;
  }

  void PlanTexture::Write(glm::ivec2 cell, Symbol symbol)
  {
    const std::vector<std::uint8_t>& texels = Composed(symbol);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // One whole symbol is written, in the same bottom-up row order as Upload.
    glTexSubImage2D(GL_TEXTURE_2D, 0, cell.x * mSymbolSize, (mCells.y - 1 - cell.y) * mSymbolSize, mSymbolSize,
                    mSymbolSize, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // Recording the symbol lets Refresh skip the cell while it stays unchanged.
    mDrawn[static_cast<std::size_t>(cell.x + cell.y * mCells.x)] = symbol;
  }

  std::size_t PlanTexture::Refresh(const Map& map)
  {
    std::size_t written = 0;
    const auto refreshCell = [&](glm::ivec2 cell) {
      // Cells outside the plan are ignored.
      if (cell.x < 0 || cell.y < 0 || cell.x >= mCells.x || cell.y >= mCells.y)
        return;
      const Symbol symbol = SymbolAt(map, cell);
      // A cell that still shows the drawn symbol costs no upload.
      if (symbol == mDrawn[static_cast<std::size_t>(cell.x + cell.y * mCells.x)])
        return;
      Write(cell, symbol);
      ++written;
    };
    for (std::size_t i = 0; i < mBlocks.size(); ++i)
    {
      const glm::ivec2 cell(mBlocks[i]->mGridPosition);
      // The block's last known cell and its cell now are both refreshed, which redraws the cell it
      // left and the one it entered; if it stayed, both checks find nothing to change.
      refreshCell(mBlockCells[i]);
      refreshCell(cell);
      mBlockCells[i] = cell;
    }
    // The number of cells rewritten by this call.
    return written;
  }
}
