// Reading the look imported levels are dressed in.
#include "world/import/LevelStyle.h"

#include "kelJSON/kelJSONStream.h"

#include <stdexcept>

namespace Vellmarch
{
  namespace
  {
    using kelJSON::kelJSONData;

    // Numbers are read through their text with std::stoi, which throws on text that does not start
    // with a number and ignores any characters after the leading digits.
    int Int(const kelJSONData& value)
    {
      return std::stoi(value.toString());
    }

    double Double(const kelJSONData& value)
    {
      return std::stod(value.toString());
    }

    std::vector<int> Ints(const kelJSONData& list)
    {
      std::vector<int> numbers;
      for (std::size_t i = 0; i < list.arraySize(); ++i)
        numbers.push_back(Int(list[i]));
      return numbers;
    }

    // A colour must be a list of exactly three integers; any other length fails the whole load.
    std::array<int, 3> Color(const kelJSONData& list)
    {
      const std::vector<int> parts = Ints(list);
      if (parts.size() != 3)
        throw std::runtime_error("A colour needs three parts!");
      return {parts[0], parts[1], parts[2]};
    }

    std::vector<LevelTheme> Themes(const kelJSONData& list)
    {
      std::vector<LevelTheme> themes;
      for (std::size_t i = 0; i < list.arraySize(); ++i)
      {
        const kelJSONData& entry = list[i];
        // Floor, Ceiling, Wall and WallAccents are required. WallLight defaults to "Torch", which
        // Load then requires to be a key of WallLights like any named light.
        themes.push_back({Int(entry["Floor"]), Int(entry["Ceiling"]), Int(entry["Wall"]), Ints(entry["WallAccents"]),
                          entry.contains("WallLight") ? entry["WallLight"].toString() : "Torch"});
      }
      return themes;
    }

    LevelLightLook Look(const kelJSONData& entry)
    {
      // Decal and ColorVariation are optional and keep the LevelLightLook defaults when absent;
      // Color, Brightness and Height are required.
      LevelLightLook look;
      if (entry.contains("Decal"))
        look.decal = Int(entry["Decal"]);
      look.color = Color(entry["Color"]);
      if (entry.contains("ColorVariation"))
        look.colorVariation = Int(entry["ColorVariation"]);
      look.brightness = Double(entry["Brightness"]);
      look.height = Double(entry["Height"]);
      return look;
    }
  }

  LevelStyle LevelStyle::Load(const std::string& path)
  {
    kelJSONData root;
    if (!kelJSON::kelJSONStream().ParseFile(path, root, kelJSON::kelJSONType::JSON))
      throw std::runtime_error("Level style file could not be loaded: " + path);
    LevelStyle style;
    style.roomThemes = Themes(root["RoomThemes"]);
    style.corridorThemes = Themes(root["CorridorThemes"]);
    // Both theme lists must hold at least one theme; an empty list fails the load with the same
    // message as an unreadable file.
    if (style.roomThemes.empty() || style.corridorThemes.empty())
      throw std::runtime_error("Level style file could not be loaded: " + path);
    style.wallAccentPercent = Int(root["WallAccentPercent"]);
    style.blockTexture = Int(root["BlockTexture"]);
    style.blockOnGoalTexture = Int(root["BlockOnGoalTexture"]);
    // std::get throws std::bad_variant_access when WallLights is not a JSON object.
    for (const auto& [kind, look] : std::get<kelJSON::kelJSONValueIndex::Object>(root["WallLights"].mValue))
      style.wallLights[kind] = Look(*look);
    // Runs only after every wall light has been read, so each theme's light is checked against the
    // full set, in room and corridor themes alike.
    for (const std::vector<LevelTheme>* themes : {&style.roomThemes, &style.corridorThemes})
      for (const LevelTheme& theme : *themes)
        if (!style.wallLights.contains(theme.wallLight))
          throw std::runtime_error("Level style file names an unknown wall light \"" + theme.wallLight + "\": " + path);
    style.maxWallLights = Int(root["MaxWallLights"]);
    // Clamped to at least 1, so a zero or negative value in the file is read as 1; CellsPerGlow
    // below is taken as written.
    style.cellsPerWallLight = std::max(1, Int(root["CellsPerWallLight"]));
    style.lantern = Look(root["Lantern"]);
    style.glow = Look(root["Glow"]);
    style.cellsPerGlow = Int(root["CellsPerGlow"]);
    style.banners = Ints(root["WallDecals"]["Banners"]);
    style.wallDecor = Ints(root["WallDecals"]["Decor"]);
    style.cellsPerBanner = std::max(1, Int(root["CellsPerBanner"]));
    style.wallDecorPercent = Int(root["WallDecorPercent"]);
    style.goalDecal = Int(root["FloorDecals"]["Goal"]);
    style.startDecal = Int(root["FloorDecals"]["Start"]);
    style.floorDecor = Ints(root["FloorDecals"]["Decor"]);
    style.floorDecorPercent = Int(root["FloorDecorPercent"]);
    style.cobwebDecal = Int(root["CeilingDecals"]["Cobweb"]);
    style.ceilingDecor = Ints(root["CeilingDecals"]["Decor"]);
    style.cobwebPercent = Int(root["CobwebPercent"]);
    style.ceilingDecorPercent = Int(root["CeilingDecorPercent"]);
    return style;
  }
}
