// Turning a checked level into a map document.
#include "world/import/LevelConverter.h"

#include "world/import/LevelDressing.h"
#include "world/import/LevelShape.h"

#include <charconv>
#include <cstdio>
#include <set>

namespace Vellmarch
{
  namespace
  {
    // Placement parameters name this file as their source, with the decal's key as the value's ID.
    const std::string PlacementSource = "decal_placement.json";
    // Used when the level gives no author.
    const std::string DefaultAuthor = "Unknown";

    // The wall "Type" choice by the sides that face the inside (north, east, south, west as
    // bits 8, 4, 2, 1): only those faces are built; a wall that faces nothing is hidden.
    constexpr int WallKind[16] = {27, 4, 3, 9, 2, 13, 12, 5, 1, 11, 14, 6, 10, 7, 8, 0};

    // The player object's "Direction" choice for a facing: north 3, east 2, south 1, west 4.
    int FacingChoice(Rules::Direction facing)
    {
      // Indexed by Rules::IndexOf, so east, at index 1, gives 2.
      constexpr int choices[] = {3, 2, 1, 4};
      return choices[Rules::IndexOf(facing)];
    }

    // A JSON string with everything beyond ASCII escaped.
    std::string Quoted(const std::string& text)
    {
      std::string out = "\"";
      auto escape = [&out](unsigned code) {
        char buffer[16];
        // Only the low 16 bits are written, so each escape has exactly four hex digits.
        std::snprintf(buffer, sizeof buffer, "\\u%04x", code & 0xFFFFu);
        out += buffer;
      };
      for (std::size_t i = 0; i < text.size(); ++i)
      {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\')
          out += std::string("\\") + static_cast<char>(c);
        else if (c == '\n')
          out += "\\n";
        else if (c == '\r')
          out += "\\r";
        else if (c == '\t')
          out += "\\t";
        else if (c == '\b')
          out += "\\b";
        else if (c == '\f')
          out += "\\f";
        else if (c < 0x20)
          escape(c);
        else if (c < 0x80)
          out += static_cast<char>(c);
        else
        {
          // A UTF-8 sequence; a byte that starts none stands for itself.
          const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
          unsigned code = length == 4 ? (c & 0x07u) : length == 3 ? (c & 0x0Fu) : length == 2 ? (c & 0x1Fu) : c;
          // A sequence that runs past the end, or holds a byte not of the form 10xxxxxx, is
          // invalid; then only the lead byte is escaped and the following bytes are handled on
          // their own.
          bool valid = length > 1 && i + static_cast<std::size_t>(length) <= text.size();
          for (int k = 1; valid && k < length; ++k)
          {
            const unsigned char next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0u) == 0x80u;
            code = (code << 6) | (next & 0x3Fu);
          }
          if (!valid)
          {
            escape(c);
            continue;
          }
          i += static_cast<std::size_t>(length - 1);
          if (code >= 0x10000)
          {
            code -= 0x10000;
            escape(0xD800 + (code >> 10));
            escape(0xDC00 + (code & 0x3FFu));
          }
          else
            escape(code);
        }
      }
      return out + "\"";
    }

    // The shortest text that reads back as the same number, with a decimal point.
    std::string Number(double value)
    {
      // to_chars without a format gives the shortest round-trip form; an integral value such as 2
      // comes out as "2", so ".0" is added to make "2.0", while "1e+20" is left as it is.
      char buffer[32];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
      std::string text(buffer, result.ptr);
      if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
      return text;
    }

    std::string Param(const std::string& type, const std::string& name, const std::string& value)
    {
      // value is inserted as given, so callers quote it themselves when it is a string; numbers
      // and choices go in bare.
      return "{\"Type\": " + Quoted(type) + ", \"Name\": " + Quoted(name) + ", \"Value\": " + value + "}";
    }

    std::string Placement(const std::string& key)
    {
      return "{\"Type\": \"Stack\", \"Name\": \"Decal Placement\", \"SourceFileName\": " + Quoted(PlacementSource) +
             ", \"Values\": [{\"ID\": " + Quoted(key) + "}]}";
    }

    std::vector<std::string> LightParams(const DressedLight& light)
    {
      // Channels joined by commas into one quoted string, e.g. {255, 200, 120} gives
      // "255,200,120".
      const std::string color =
        std::to_string(light.color[0]) + "," + std::to_string(light.color[1]) + "," + std::to_string(light.color[2]);
      return {Param("double", "Light Source Brightness", Number(light.brightness)),
              Param("double", "Light Source Height", Number(light.height)),
              Param("Color", "Light Source Color", Quoted(color))};
    }

    std::string Tile(const LevelCell& cell, int type, const std::vector<std::string>& params)
    {
      // The Parameters key is left out entirely when there are none.
      std::string entry =
        "{\"X\": " + std::to_string(cell.x) + ", \"Y\": " + std::to_string(cell.y) + ", \"TypeID\": " + std::to_string(type);
      if (!params.empty())
      {
        entry += ", \"Parameters\": [";
        for (std::size_t i = 0; i < params.size(); ++i)
          entry += (i ? ", " : "") + params[i];
        entry += "]";
      }
      return entry + "}";
    }

    std::vector<std::string> DecalParams(const std::map<LevelCell, DressedDecal>& decals, const LevelCell& cell,
                                         const std::string& type)
    {
      // A cell with no decal gets no parameters; otherwise the decal number under the given
      // parameter type, then its placement.
      const auto found = decals.find(cell);
      if (found == decals.end())
        return {};
      return {Param(type, "Decal", std::to_string(found->second.decal)), Placement(found->second.key)};
    }

    std::string SectorEntry(int id, const LevelRect& r, const std::vector<int>& next)
    {
      // NextIDs lists the given ids in order, each as an object with one ID.
      std::string entry = "{\"ID\": " + std::to_string(id) + ", \"StartX\": " + std::to_string(r.startX) +
                          ", \"StartY\": " + std::to_string(r.startY) + ", \"EndX\": " + std::to_string(r.endX) +
                          ", \"EndY\": " + std::to_string(r.endY) + ", \"NextIDs\": [";
      for (std::size_t i = 0; i < next.size(); ++i)
        entry += (i ? ", " : "") + std::string("{\"ID\": ") + std::to_string(next[i]) + "}";
      return entry + "]}";
    }

    // Beyond this many inside cells the sight lines would take too long to trace: a sector
    // per block start cell and one over the whole map, all seen from everywhere.
    constexpr std::size_t MaxTracedInsideCells = 1500;

    // Without sight lines every sector lists all others: with three blocks there are four sectors,
    // each naming the other three.
    std::vector<std::string> OpenSectors(const TextLevel& level, const LevelShape& shape)
    {
      std::vector<LevelRect> rects;
      for (const auto& [x, y] : level.CellsOf("$*"))
        rects.push_back({x, y, x + 1, y + 1});
      rects.push_back({0, 0, shape.Width(), shape.Height()});
      std::vector<std::string> sectors;
      for (int id = 1; id <= static_cast<int>(rects.size()); ++id)
      {
        std::vector<int> next;
        for (int other = 1; other <= static_cast<int>(rects.size()); ++other)
          if (other != id)
            next.push_back(other);
        sectors.push_back(SectorEntry(id, rects[static_cast<std::size_t>(id - 1)], next));
      }
      return sectors;
    }

    // Sectors in the order the game searches them: one per block start cell (a block keeps
    // the sector it started in, so these are seen from everywhere), rectangles over the
    // inside, and one over the whole map for the walls, seen from everywhere too. Each lists
    // what its cells and the cells one step out of it can see: the set is renewed only on
    // arrival in a sector.
    std::vector<std::string> Sectors(const TextLevel& level, const LevelShape& shape)
    {
      if (shape.InsideCells().size() > MaxTracedInsideCells)
        return OpenSectors(level, shape);
      std::vector<LevelRect> rects;
      for (const auto& [x, y] : level.CellsOf("$*"))
        rects.push_back({x, y, x + 1, y + 1});
      const std::size_t blocks = rects.size();
      // Block sectors come first so their ids run from 1 to blocks; the cover rectangles follow
      // and the whole-map rectangle gets the last id.
      const std::vector<LevelRect> cover = LevelShape::Rectangles(shape.InsideCells(), shape.Width(), shape.Height());
      rects.insert(rects.end(), cover.begin(), cover.end());
      rects.push_back({0, 0, shape.Width(), shape.Height()});
      const int last = static_cast<int>(rects.size());

      // The cells each sector owns: the first rectangle that holds a cell owns it.
      std::vector<std::vector<LevelCell>> cellsOf(rects.size() + 1);
      // Because block rectangles are checked first, an inside cell under a block start belongs to
      // that block's one-cell sector rather than to a cover rectangle.
      for (const LevelCell& cell : shape.InsideCells())
        for (std::size_t i = 0; i < rects.size(); ++i)
          if (rects[i].Contains(cell))
          {
            cellsOf[i + 1].push_back(cell);
            break;
          }

      std::vector<std::string> sectors;
      for (int id = 1; id <= last; ++id)
      {
        std::vector<int> next;
        // The whole-map sector gets an empty NextIDs list.
        if (id != last)
        {
          // Block sectors and the whole-map sector are marked seen before tracing, so every traced
          // sector lists them without a sight test; marking the sector itself keeps it from being
          // traced against itself.
          std::vector<bool> seen(rects.size() + 1, false);
          for (std::size_t b = 1; b <= blocks; ++b)
            seen[b] = true;
          seen[static_cast<std::size_t>(last)] = true;
          seen[static_cast<std::size_t>(id)] = true;
          std::set<LevelCell> sources;
          // Inside neighbours one step out are sources too, so the list still holds while the
          // player stands just beyond the sector before arriving in another.
          for (const LevelCell& cell : cellsOf[static_cast<std::size_t>(id)])
          {
            sources.insert(cell);
            for (const Rules::Direction side : Rules::kClockwise)
            {
              const Rules::Step step = Rules::StepOf(side);
              const LevelCell beside{cell.x + step.dx, cell.y + step.dy};
              if (shape.IsInside(beside))
                sources.insert(beside);
            }
          }
          // A sector already known to be seen needs no more sight lines.
          for (const LevelCell& source : sources)
            for (std::size_t other = 1; other < cellsOf.size(); ++other)
            {
              if (seen[other])
                continue;
              // One visible cell is enough to mark the whole sector seen; the break skips the rest
              // of its cells.
              for (const LevelCell& cell : cellsOf[other])
                if (shape.CanSee(source, cell))
                {
                  seen[other] = true;
                  break;
                }
            }
          // Ids go out in ascending order, the sector's own id left out.
          for (std::size_t other = 1; other < seen.size(); ++other)
            if (seen[other] && static_cast<int>(other) != id)
              next.push_back(static_cast<int>(other));
        }
        sectors.push_back(SectorEntry(id, rects[static_cast<std::size_t>(id - 1)], next));
      }
      return sectors;
    }

    // more adds the comma that separates this list from the next key; an empty list is written
    // inline as [].
    void AppendList(std::string& out, const std::string& key, const std::vector<std::string>& entries, bool more)
    {
      const std::string comma = more ? "," : "";
      if (entries.empty())
      {
        out += "  " + Quoted(key) + ": []" + comma + "\n";
        return;
      }
      out += "  " + Quoted(key) + ": [\n";
      // A large level lists a quarter of a million tiles: appended in place, not through
      // a new string each.
      std::size_t length = out.size();
      for (const std::string& entry : entries)
        length += entry.size() + 6;
      out.reserve(length + 8);
      for (std::size_t i = 0; i < entries.size(); ++i)
        out.append("    ").append(entries[i]).append(i + 1 < entries.size() ? ",\n" : "\n");
      out += "  ]" + comma + "\n";
    }
  }

  namespace LevelConverter
  {
    // Tiles are collected per list first, then written in the fixed key order Floor, Walls,
    // Objects, Ceiling, Sectors, with Sectors last and so without a trailing comma.
    std::string Convert(const TextLevel& level, const LevelStyle& style)
    {
      const LevelShape shape(level);
      // Dress draws its random choices from a stream seeded by the level title, so the same level
      // converts to the same document every time.
      const LevelDressing d = LevelDressing::Dress(level, shape, style);
      std::set<LevelCell> goals;
      // Cells marked '.', '+' or '*' count as goals; the block textures below depend on it.
      for (const auto& [x, y] : level.CellsOf(".+*"))
        goals.insert({x, y});
      std::map<LevelCell, const DressedLight*> floorLights;
      std::map<LevelCell, const DressedLight*> ceilingLights;
      // Each cell holds at most one light per surface; a later light on the same cell and surface
      // replaces the earlier one.
      for (const DressedLight& light : d.lights)
        (light.onCeiling ? ceilingLights : floorLights)[light.cell] = &light;

      std::vector<std::string> floor;
      std::vector<std::string> ceiling;
      // Pocket cells get floor and ceiling tiles too, after the inside cells.
      std::vector<LevelCell> floorCells = shape.InsideCells();
      floorCells.insert(floorCells.end(), shape.PocketCells().begin(), shape.PocketCells().end());
      for (const LevelCell& cell : floorCells)
      {
        std::vector<std::string> params = DecalParams(d.floorDecal, cell, "FloorDecal");
        // A light's three parameters follow the decal's two on the same tile.
        if (floorLights.contains(cell))
          for (const std::string& param : LightParams(*floorLights[cell]))
            params.push_back(param);
        floor.push_back(Tile(cell, d.floorType.at(cell), params));

        params = DecalParams(d.ceilingDecal, cell, "CeilingDecal");
        if (ceilingLights.contains(cell))
          for (const std::string& param : LightParams(*ceilingLights[cell]))
            params.push_back(param);
        ceiling.push_back(Tile(cell, d.ceilingType.at(cell), params));
      }

      std::vector<std::string> walls;
      // Walls are written row by row, so their order matches the level text.
      for (int y = 0; y < shape.Height(); ++y)
        for (int x = 0; x < shape.Width(); ++x)
        {
          const LevelCell cell{x, y};
          const char c = level.CharAt(x, y);
          if (c == '#')
          {
            // Bits follow the WallKind layout: north 8, east 4, south 2, west 1. A wall with
            // inside or pocket cells to its north and west has sides 9 and takes WallKind[9].
            int sides = 0;
            for (const Rules::Direction side : Rules::kClockwise)
            {
              const Rules::Step step = Rules::StepOf(side);
              const LevelCell next{x + step.dx, y + step.dy};
              if (shape.IsInside(next) || shape.IsPocket(next))
                sides |= 8 >> Rules::IndexOf(side);
            }
            std::vector<std::string> params = {Param("Choices", "Type", std::to_string(WallKind[sides])),
                                               Param("Texture", "Texture", std::to_string(d.wallTexture.at(cell)))};
            for (const std::string& param : DecalParams(d.wallDecal, cell, "Decal"))
              params.push_back(param);
            walls.push_back(Tile(cell, 1, params));
          }
          else if (c == '$' || c == '*')
          {
            // A block is a wall tile of Type 0 whose texture tells whether it starts on a goal.
            const int texture = goals.contains(cell) ? style.blockOnGoalTexture : style.blockTexture;
            walls.push_back(
              Tile(cell, 1, {Param("Choices", "Type", "0"), Param("Texture", "Texture", std::to_string(texture))}));
          }
        }

      // The player object is the only object, placed on the start cell with its facing turned into
      // a Direction choice.
      const auto [px, py] = level.Player();
      const std::vector<std::string> objects = {
        Tile({px, py}, 1, {Param("Choices", "Direction", std::to_string(FacingChoice(level.facing)))})};

      std::string out = "{\n";
      // Fixed header keys mark the text as a map document on the base map definition.
      out += "  \"ID\": \"VLMMAP\",\n  \"VLMEdVersion\": \"1.0\",\n  \"MapVersion\": \"1.0\",\n";
      out += "  \"MapDefinition\": \"base\",\n";
      out += "  \"Name\": " + Quoted(level.title) + ",\n";
      out += "  \"Author\": " + Quoted(level.author.empty() ? DefaultAuthor : level.author) + ",\n";
      out += "  \"Width\": " + std::to_string(shape.Width()) + ",\n";
      out += "  \"Height\": " + std::to_string(shape.Height()) + ",\n";
      AppendList(out, "Floor", floor, true);
      AppendList(out, "Walls", walls, true);
      AppendList(out, "Objects", objects, true);
      AppendList(out, "Ceiling", ceiling, true);
      AppendList(out, "Sectors", Sectors(level, shape), false);
      return out + "}\n";
    }
  }
}
