// Dressing a level: themes, lights and decals.
#include "world/import/LevelDressing.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

namespace Vellmarch
{
  namespace
  {
    using Rules::Direction;
    // Decal placement keys of the faces north, east, south, west (the stack source's IDs).
    const std::string FaceKeys[] = {"2", "3", "4", "5"};
    const std::string NorthKey = "2";
    // A ceiling decal turned by key i lands in the corner between the walls Corners[i].
    constexpr Direction Corners[][2] = {{Direction::North, Direction::East},
                                        {Direction::East, Direction::South},
                                        {Direction::South, Direction::West},
                                        {Direction::West, Direction::North}};

    const std::string& FaceKey(Direction side)
    {
      return FaceKeys[Rules::IndexOf(side)];
    }

    struct Face
    {
      LevelCell wall;
      std::string key;
      LevelCell front;
    };

    LevelCell Neighbour(const LevelCell& cell, Direction side)
    {
      const Rules::Step step = Rules::StepOf(side);
      return {cell.x + step.dx, cell.y + step.dy};
    }

    int Distance2(const LevelCell& a, const LevelCell& b)
    {
      return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
    }

    // Farthest-point choice: each pick is the face whose front is farthest from everything
    // taken so far; ties go to the earlier face, so the caller's order decides. Each face
    // keeps its distance to the nearest place, renewed as places are taken.
    std::vector<Face> Spread(std::vector<Face> pool, std::size_t count, const std::vector<LevelCell>& places)
    {
      std::vector<int> nearest(pool.size(), std::numeric_limits<int>::max());
      auto take = [&pool, &nearest](const LevelCell& place) {
        for (std::size_t i = 0; i < pool.size(); ++i)
          nearest[i] = std::min(nearest[i], Distance2(pool[i].front, place));
      };
      for (const LevelCell& place : places)
        take(place);
      bool placed = !places.empty();
      std::vector<Face> chosen;
      while (!pool.empty() && chosen.size() < count)
      {
        std::size_t best = 0;
        if (placed)
          for (std::size_t i = 1; i < pool.size(); ++i)
            if (nearest[i] > nearest[best])
              best = i;
        chosen.push_back(pool[best]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(best));
        nearest.erase(nearest.begin() + static_cast<std::ptrdiff_t>(best));
        take(chosen.back().front);
        placed = true;
      }
      return chosen;
    }

    std::array<int, 3> Vary(const std::array<int, 3>& color, LevelRandom& random, int amount)
    {
      std::array<int, 3> varied{};
      for (std::size_t i = 0; i < 3; ++i)
        varied[i] = std::clamp(color[i] + random.Below(static_cast<std::size_t>(2 * amount + 1)) - amount, 0, 255);
      return varied;
    }

    std::uint32_t Crc32(const std::string& text)
    {
      std::uint32_t crc = 0xFFFFFFFFu;
      for (const char c : text)
      {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
          crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
      }
      return ~crc;
    }

    // Halves round to the even neighbour.
    int RoundHalfEven(double value)
    {
      const int previous = std::fegetround();
      std::fesetround(FE_TONEAREST);
      const int rounded = static_cast<int>(std::nearbyint(value));
      std::fesetround(previous);
      return rounded;
    }
  }

  LevelRandom::LevelRandom(const std::string& seed)
  {
    mState = Crc32(seed);
    if (mState == 0)
      mState = 1;
  }

  std::uint32_t LevelRandom::Next()
  {
    std::uint32_t s = mState;
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    mState = s;
    return s;
  }

  int LevelRandom::Below(std::size_t n)
  {
    return static_cast<int>(Next() % n);
  }

  bool LevelRandom::Chance(int percent)
  {
    return Below(1000) < percent * 10;
  }

  namespace
  {
    // Each room's look and the corridors' one: the first choices of a level's random stream.
    class LevelThemes
    {
    public:
      LevelThemes(const LevelShape& shape, const LevelStyle& style, LevelRandom& random)
        : mWidth(shape.Width()), mHeight(shape.Height()),
          mRoomTheme(static_cast<std::size_t>(shape.Width() * shape.Height()), nullptr)
      {
        const std::size_t offset = static_cast<std::size_t>(random.Below(style.roomThemes.size()));
        for (std::size_t index = 0; index < shape.Rooms().size(); ++index)
          for (const LevelCell& cell : shape.Rooms()[index])
            mRoomTheme[Index(cell)] = &style.roomThemes[(offset + index) % style.roomThemes.size()];
        mCorridorTheme = &random.Pick(style.corridorThemes);
      }

      const LevelTheme& Of(const LevelCell& cell) const
      {
        const LevelTheme* room = RoomThemeOf(cell);
        return room ? *room : *mCorridorTheme;
      }

      const LevelTheme& Corridor() const { return *mCorridorTheme; }

      // Null for a cell of no room, the level's outside included.
      const LevelTheme* RoomThemeOf(const LevelCell& cell) const
      {
        if (cell.x < 0 || cell.y < 0 || cell.x >= mWidth || cell.y >= mHeight)
          return nullptr;
        return mRoomTheme[Index(cell)];
      }

    private:
      std::size_t Index(const LevelCell& cell) const { return static_cast<std::size_t>(cell.x + cell.y * mWidth); }

      int mWidth;
      int mHeight;
      // Every cell's room theme, row after row; kept flat, as a level may have 65,536 cells.
      std::vector<const LevelTheme*> mRoomTheme;
      const LevelTheme* mCorridorTheme = nullptr;
    };

    std::vector<LevelCell> WallsOf(const LevelShape& shape)
    {
      std::vector<LevelCell> walls;
      for (int y = 0; y < shape.Height(); ++y)
        for (int x = 0; x < shape.Width(); ++x)
          if (shape.IsWall({x, y}))
            walls.push_back({x, y});
      return walls;
    }

    // Each wall's texture in the order of the walls, the random stream's next choices.
    std::vector<int> ChooseWallTextures(const std::vector<LevelCell>& walls, const LevelThemes& themes,
                                        const LevelStyle& style, LevelRandom& random)
    {
      std::vector<int> textures;
      textures.reserve(walls.size());
      for (const LevelCell& wall : walls)
      {
        // A wall between rooms takes the look of the first of them in reading order.
        const LevelTheme* theme = &themes.Corridor();
        std::optional<LevelCell> first;
        for (const Direction side : Rules::kClockwise)
        {
          const LevelCell front = Neighbour(wall, side);
          if (themes.RoomThemeOf(front) && (!first || front < *first))
            first = front;
        }
        if (first)
          theme = themes.RoomThemeOf(*first);
        int texture = theme->wall;
        if (!theme->wallAccents.empty() && random.Chance(style.wallAccentPercent))
          texture = random.Pick(theme->wallAccents);
        textures.push_back(texture);
      }
      return textures;
    }
  }

  std::vector<int> LevelDressing::WallTextures(const TextLevel& level, const LevelShape& shape, const LevelStyle& style)
  {
    LevelRandom random(level.title);
    const LevelThemes themes(shape, style, random);
    const std::vector<LevelCell> walls = WallsOf(shape);
    const std::vector<int> chosen = ChooseWallTextures(walls, themes, style, random);
    std::vector<int> textures(static_cast<std::size_t>(shape.Width() * shape.Height()), -1);
    for (std::size_t index = 0; index < walls.size(); ++index)
      textures[static_cast<std::size_t>(walls[index].x + walls[index].y * shape.Width())] = chosen[index];
    return textures;
  }

  LevelDressing LevelDressing::Dress(const TextLevel& level, const LevelShape& shape, const LevelStyle& style)
  {
    LevelRandom random(level.title);
    LevelDressing d;
    std::set<LevelCell> goals;
    for (const auto& [x, y] : level.CellsOf(".+*"))
      goals.insert({x, y});
    const std::vector<LevelCell> walls = WallsOf(shape);

    // Each room its own look; corridors share one.
    const LevelThemes themes(shape, style, random);
    auto themeOf = [&themes](const LevelCell& cell) -> const LevelTheme& { return themes.Of(cell); };
    for (const std::vector<LevelCell>* cells : {&shape.InsideCells(), &shape.PocketCells()})
      for (const LevelCell& cell : *cells)
      {
        d.floorType[cell] = themeOf(cell).floor;
        d.ceilingType[cell] = themeOf(cell).ceiling;
      }
    const std::vector<int> textures = ChooseWallTextures(walls, themes, style, random);
    for (std::size_t index = 0; index < walls.size(); ++index)
      d.wallTexture[walls[index]] = textures[index];

    std::vector<Face> faces;
    for (const LevelCell& wall : walls)
      for (const Direction side : Rules::kClockwise)
        if (shape.IsInside(Neighbour(wall, side)))
          faces.push_back({wall, FaceKey(side), Neighbour(wall, side)});

    // Wall lights: spread over the level, the first next to the start, each lighting the
    // cell in front of its wall.
    std::vector<LevelCell> lanternCells;
    for (const LevelLight& light : level.lights)
      lanternCells.push_back({light.x, light.y});
    const int inside = static_cast<int>(shape.InsideCells().size());
    const int lightCount = std::max(
      2, std::min(style.maxWallLights, RoundHalfEven(static_cast<double>(inside) / style.cellsPerWallLight)));
    const LevelCell start{level.Player()[0], level.Player()[1]};
    std::vector<Face> byStart = faces;
    std::sort(byStart.begin(), byStart.end(), [&](const Face& a, const Face& b) {
      const int da = Distance2(a.front, start);
      const int db = Distance2(b.front, start);
      if (da != db)
        return da < db;
      if (a.wall.y != b.wall.y)
        return a.wall.y < b.wall.y;
      if (a.wall.x != b.wall.x)
        return a.wall.x < b.wall.x;
      return a.key < b.key;
    });
    std::set<LevelCell> usedWalls;
    std::set<LevelCell> lit;
    for (const Face& face : Spread(byStart, static_cast<std::size_t>(lightCount), lanternCells))
    {
      if (usedWalls.contains(face.wall) || lit.contains(face.front))
        continue;
      usedWalls.insert(face.wall);
      lit.insert(face.front);
      const LevelLightLook& look = style.wallLights.at(themeOf(face.front).wallLight);
      d.wallDecal[face.wall] = {look.decal, face.key};
      d.lights.push_back({face.front, Vary(look.color, random, look.colorVariation), look.brightness, look.height});
    }

    // The level's own lights: lanterns hanging from the ceiling.
    for (const LevelLight& light : level.lights)
    {
      // LevelCheck has seen each on its own cell of the inside.
      const LevelCell cell{light.x, light.y};
      std::array<int, 3> color = style.lantern.color;
      if (light.color)
        color = {(*light.color)[0], (*light.color)[1], (*light.color)[2]};
      d.lights.push_back({cell, color, style.lantern.brightness, style.lantern.height, true});
      d.ceilingDecal[cell] = {style.lantern.decal, NorthKey};
    }

    // A dim glow in the middle of larger rooms, so the dark between the torches is not black.
    std::vector<LevelCell> litCells;
    for (const DressedLight& light : d.lights)
      litCells.push_back(light.cell);
    for (const std::vector<LevelCell>& room : shape.Rooms())
    {
      if (static_cast<int>(room.size()) < style.cellsPerGlow)
        continue;
      double sumX = 0.0;
      double sumY = 0.0;
      for (const LevelCell& cell : room)
      {
        sumX += cell.x;
        sumY += cell.y;
      }
      const double cx = sumX / static_cast<double>(room.size());
      const double cy = sumY / static_cast<double>(room.size());
      LevelCell centre = room.front();
      double nearest = std::numeric_limits<double>::infinity();
      for (const LevelCell& cell : room)
      {
        const double distance = (cell.x - cx) * (cell.x - cx) + (cell.y - cy) * (cell.y - cy);
        if (distance < nearest)
        {
          nearest = distance;
          centre = cell;
        }
      }
      int closest = 99;
      for (const LevelCell& cell : litCells)
        closest = std::min(closest, Distance2(centre, cell));
      if (closest < 4)
        continue;
      d.lights.push_back({centre, style.glow.color, style.glow.brightness, style.glow.height});
      litCells.push_back(centre);
    }

    // Banners on free wall faces, spread apart; then a sprinkle of wall decor.
    std::vector<Face> freeFaces;
    for (const Face& face : faces)
      if (!usedWalls.contains(face.wall))
        freeFaces.push_back(face);
    const std::size_t bannerCount =
      style.banners.empty() ? 0 : static_cast<std::size_t>(inside / style.cellsPerBanner);
    for (const Face& face : Spread(freeFaces, bannerCount, litCells))
    {
      if (usedWalls.contains(face.wall))
        continue;
      usedWalls.insert(face.wall);
      d.wallDecal[face.wall] = {random.Pick(style.banners), face.key};
    }
    for (const Face& face : faces)
      if (!style.wallDecor.empty() && !usedWalls.contains(face.wall) && random.Chance(style.wallDecorPercent))
      {
        usedWalls.insert(face.wall);
        d.wallDecal[face.wall] = {random.Pick(style.wallDecor), face.key};
      }

    // Goal markers, the compass star under the start, worn spots elsewhere (never next to a
    // goal, so nothing is taken for one).
    std::set<LevelCell> nearGoal = goals;
    for (const LevelCell& goal : goals)
    {
      d.floorDecal[goal] = {style.goalDecal, NorthKey};
      for (const Direction side : Rules::kClockwise)
        nearGoal.insert(Neighbour(goal, side));
    }
    if (!goals.contains(start))
      d.floorDecal[start] = {style.startDecal, NorthKey};
    nearGoal.insert(start);
    for (const LevelCell& cell : shape.InsideCells())
      if (!style.floorDecor.empty() && !nearGoal.contains(cell) && random.Chance(style.floorDecorPercent))
        d.floorDecal[cell] = {random.Pick(style.floorDecor), NorthKey};

    // Cobwebs in the ceiling corners of inside corners; other ceiling decor here and there.
    for (const LevelCell& cell : shape.InsideCells())
    {
      if (d.ceilingDecal.contains(cell))
        continue;
      int corner = -1;
      for (int key = 0; key < 4 && corner < 0; ++key)
        if (shape.IsWall(Neighbour(cell, Corners[key][0])) && shape.IsWall(Neighbour(cell, Corners[key][1])))
          corner = key;
      if (corner >= 0 && random.Chance(style.cobwebPercent))
        d.ceilingDecal[cell] = {style.cobwebDecal, FaceKeys[corner]};
      else if (!style.ceilingDecor.empty() && random.Chance(style.ceilingDecorPercent))
        d.ceilingDecal[cell] = {random.Pick(style.ceilingDecor), NorthKey};
    }
    return d;
  }
}
