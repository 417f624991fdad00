// The cells of a level's plan, dressed as the importer dresses the level.
#include "world/view/LevelPlan.h"

#include "world/import/LevelDressing.h"
#include "world/import/LevelShape.h"
#include "world/view/HUD.h"

namespace Vellmarch
{
  // Builds one symbol per cell, row by row, at index x + y * width; a cell the loop skips keeps
  // PlanSymbol's defaults.
  PlanCells LevelPlanCells(const TextLevel& level, const LevelStyle& style)
  {
    const LevelShape shape(level);
    // The dressing chooses the walls' looks, which the plan shows as their colours.
    const std::vector<int> wallTextures = LevelDressing::WallTextures(level, shape, style);
    PlanCells cells;
    cells.size = {shape.Width(), shape.Height()};
    // Width times height symbols, so the index below stays in range: on a 5-wide level, cell (2,
    // 3) sits at 2 + 3 * 5 = 17.
    cells.symbols.resize(static_cast<std::size_t>(cells.size.x * cells.size.y));
    for (int y = 0; y < cells.size.y; ++y)
      for (int x = 0; x < cells.size.x; ++x)
      {
        const LevelCell cell{x, y};
        PlanSymbol& symbol = cells.symbols[static_cast<std::size_t>(x + y * cells.size.x)];
        const char c = level.CharAt(x, y);
        if (c == '#')
        {
          const int texture = wallTextures[static_cast<std::size_t>(x + y * cells.size.x)];
          // A negative texture leaves the wall cell with its default symbol.
          if (texture >= 0)
            symbol.base = HUD::MinimapWallLayer + texture;
          continue;
        }
        // '*' takes the style's block-on-goal texture, and its cell gets no goal flag because of
        // the continue.
        if (c == '$' || c == '*')
        {
          symbol.base = HUD::MinimapWallLayer + (c == '*' ? style.blockOnGoalTexture : style.blockTexture);
          continue;
        }
        // Floor that is neither inside the level nor a pocket stays undrawn.
        if (!shape.IsInside(cell) && !shape.IsPocket(cell))
          continue;
        symbol.base = HUD::MinimapFloorLayer;
        // '+' sets both the goal flag and the player marker.
        symbol.goal = c == '.' || c == '+';
        if (c == '@' || c == '+')
          symbol.marker = HUD::MinimapPlayerLayer;
      }
    return cells;
  }
}
