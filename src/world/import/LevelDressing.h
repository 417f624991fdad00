// Dresses a checked level in the shipped look: a theme per room and one for the corridors,
// wall lights spread over the level (the first beside the start), lanterns where the level
// asks for them, a glow in large rooms, banners and decor on walls, floors and ceilings.
// Every choice comes from the style and a random stream seeded by the level's title, so a
// level always turns into the same map.
#pragma once

#include "world/import/LevelShape.h"
#include "world/import/LevelStyle.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace Vellmarch
{
  // A light source; it hangs from the ceiling tile of its cell or stands on the floor tile.
  struct DressedLight
  {
    LevelCell cell;
    std::array<int, 3> color{};
    double brightness = 0.0;
    double height = 0.0;
    bool onCeiling = false;
  };

  // A decal number and the placement key that turns it ("2" to "5": north, east, south,
  // west); wall decals sit on the face the key names.
  struct DressedDecal
  {
    int decal = 0;
    std::string key;
  };

  struct LevelDressing
  {
    // The level must be checked (LevelCheck), its lights each on a cell of its own inside.
    static LevelDressing Dress(const TextLevel& level, const LevelShape& shape, const LevelStyle& style);
    // The walls' textures alone, chosen as Dress chooses them, every cell's row after row (-1
    // where there is no wall): a level's plan shows them without the rest of the dressing.
    static std::vector<int> WallTextures(const TextLevel& level, const LevelShape& shape, const LevelStyle& style);

    std::map<LevelCell, int> floorType;
    std::map<LevelCell, int> ceilingType;
    std::map<LevelCell, int> wallTexture;
    std::map<LevelCell, DressedDecal> wallDecal;
    std::map<LevelCell, DressedDecal> floorDecal;
    std::map<LevelCell, DressedDecal> ceilingDecal;
    // In placing order.
    std::vector<DressedLight> lights;
  };

  // The random stream of the dressing: a 32-bit xorshift seeded by the CRC-32 of a text.
  class LevelRandom
  {
  public:
    explicit LevelRandom(const std::string& seed);
    std::uint32_t Next();
    int Below(std::size_t n);
    bool Chance(int percent);
    template <typename T>
    const T& Pick(const std::vector<T>& items)
    {
      return items[static_cast<std::size_t>(Below(items.size()))];
    }

  private:
    std::uint32_t mState;
  };
}
