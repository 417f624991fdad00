// Reading a map document into layers, lights and sectors.
#include "world/map/MapHandler.h"

#include "kelJSON/kelJSONStream.h"
#include "text/Utils.h"
#include "world/map/TileDefinitionFile.h"

#include <array>
#include <map>
#include <stdexcept>
#include <utility>

namespace Vellmarch
{
  using kelJSON::kelJSONData;

  namespace
  {
    const std::string LightBrightness = "Light Source Brightness";
    const std::string LightHeight = "Light Source Height";
    const std::string LightColor = "Light Source Color";
    const std::string LightID = "ID";

    // Converts the text form with std::stoi, so non-numeric text throws; LoadDocument catches that
    // and reports a failed load. A numeric prefix is accepted: "12abc" reads as 12.
    int ReadInt(const kelJSONData& value)
    {
      return std::stoi(value.toString());
    }

    unsigned ReadUnsigned(const kelJSONData& value)
    {
      return value.convertTo<unsigned>(false, 0);
    }

    // Like ReadInt, this goes through the text form, and std::stod throws on text that is not a
    // number.
    double ReadDouble(const kelJSONData& value)
    {
      return std::stod(value.toString());
    }

    unsigned char ReadLowByte(const kelJSONData& value)
    {
      // Only the low eight bits survive, so "300" is stored as 300 & 0xFF = 44.
      return static_cast<unsigned char>(std::stoul(value.toString()) & 0xFF);
    }

    bool ReadBool(const kelJSONData& value)
    {
      // Only the exact text "true" counts; "True" or "1" read as false.
      return value.toString() == "true";
    }

    bool HasHeader(const kelJSONData& root)
    {
      // All four keys must be present, and each must equal its expected text exactly. A missing
      // key fails the check instead of throwing, and the map version is compared against the
      // handler's own mMapVersion.
      const std::pair<const char*, std::string> header[] = {
        {"ID", "VLMMAP"}, {"VLMEdVersion", "1.0"}, {"MapVersion", MapHandler::mMapVersion}, {"MapDefinition", "base"}};
      for (const auto& [key, expected] : header)
        if (!root.contains(key) || root[key].toString() != expected)
          return false;
      return true;
    }

    // The IDs that stack source files list. Maps name the same file on many tiles, so each
    // file is read once per load.
    class StackSourceIDs
    {
    public:
      // The base path is joined as plain text, so it needs its trailing separator: "data/" gives
      // "data/defs/".
      explicit StackSourceIDs(const std::string& basePath) : mDefinitionsPath(basePath + "defs/") {}

      bool Lists(const std::string& sourceFileName, const std::string& id)
      {
        // The first question about a file reads it. If the read yields no value, an empty map is
        // cached instead, so every ID of that file is reported as unlisted and the file is not
        // read again during this load.
        auto found = mFiles.find(sourceFileName);
        if (found == mFiles.end())
          found = mFiles
                    .emplace(sourceFileName, ReadStackSourceFile(mDefinitionsPath + sourceFileName)
                                               .value_or(std::map<std::string, TParamStack>()))
                    .first;
        return found->second.contains(id);
      }

    private:
      std::string mDefinitionsPath;
      // Source file name to the IDs that file lists.
      std::map<std::string, std::map<std::string, TParamStack>> mFiles;
    };

    // Which of the parameters that describe a light a tile entry listed.
    struct ListedLightParams
    {
      // Each flag is set only when a parameter with the light's name also arrives with the
      // matching type, so a brightness stored as "int" makes no light.
      bool brightness = false;
      bool height = false;
      bool color = false;
      bool id = false;
    };

    std::array<std::uint8_t, 3> ParseLightColor(const std::string& text)
    {
      const std::vector<std::string> parts = Utils::Split(text, ",");
      // Any text that does not split into exactly three parts falls back to white.
      if (parts.size() != 3)
        return {255, 255, 255};
      // Each part goes through std::stoi and is then narrowed to a byte, so "300" wraps to 44, and
      // a non-numeric part throws.
      return {static_cast<std::uint8_t>(std::stoi(parts[0])), static_cast<std::uint8_t>(std::stoi(parts[1])),
              static_cast<std::uint8_t>(std::stoi(parts[2]))};
    }

    // Reads the tiles, lights and sectors of one document into a handler.
    class MapDocumentReader
    {
    public:
      // Only a reference to the target is kept, so the handler must outlive the reader.
      MapDocumentReader(MapHandler& target, const std::string& basePath) : mTarget(target), mStackSources(basePath) {}

      void ReadLayers(const kelJSONData& root)
      {
        // One tile vector is pushed per layer, in layer order, so mTiles[layer] matches the layer
        // index. ReadLayer sizes each grid from the target's width and height, which therefore
        // must be set before this call.
        for (unsigned layer = 0; layer < MapHandler::mNumOfMapLayers; ++layer)
          mTarget.mTiles.push_back(ReadLayer(root[MapHandler::GetLayerName(layer)], MapHandler::GetTileParams(layer)));
      }

      void ReadSectors(const kelJSONData& root)
      {
        // Sectors are optional. When present, each entry must hold ID, StartX, StartY, EndX and
        // EndY, and each NextIDs element must be an object with an ID.
        if (!root.contains("Sectors"))
          return;
        const kelJSONData& sectors = root["Sectors"];
        for (std::size_t i = 0; i < sectors.arraySize(); ++i)
        {
          const kelJSONData& entry = sectors[i];
          Sector sector;
          sector.id = ReadUnsigned(entry["ID"]);
          sector.startX = ReadInt(entry["StartX"]);
          sector.startY = ReadInt(entry["StartY"]);
          sector.endX = ReadInt(entry["EndX"]);
          sector.endY = ReadInt(entry["EndY"]);
          if (entry.contains("NextIDs"))
          {
            const kelJSONData& nextIDs = entry["NextIDs"];
            for (std::size_t k = 0; k < nextIDs.arraySize(); ++k)
              sector.nextIDs.push_back(ReadUnsigned(nextIDs[k]["ID"]));
          }
          // Sectors keep document order. FindSector returns the first rectangle that matches, so
          // this order decides overlaps.
          mTarget.mSectors.push_back(std::move(sector));
        }
      }

    private:
      // Every tile of a type starts with the same values, made once for the document.
      const std::vector<std::shared_ptr<ITParam>>& SharedDefaults(const TileParamTable& table, std::uint8_t type)
      {
        // The key is the table's address together with the type. operator[] inserts an empty
        // vector on first use, and an empty result is computed again on the next call.
        auto& made = mDefaults[{&table, type}];
        if (made.empty())
          made = Tile::DefaultParams(type, table);
        return made;
      }

      std::vector<std::shared_ptr<Tile>> ReadLayer(const kelJSONData& entries, const TileParamTable& table)
      {
        const auto width = static_cast<std::size_t>(mTarget.mWidth);
        // Every cell first gets a type-0 tile, so cells the document leaves out still exist.
        std::vector<std::shared_ptr<Tile>> tiles(width * static_cast<std::size_t>(mTarget.mHeight));
        for (auto& tile : tiles)
        {
          tile = std::make_shared<Tile>();
          tile->SetType(0, SharedDefaults(table, 0));
        }
        for (std::size_t i = 0; i < entries.arraySize(); ++i)
        {
          const kelJSONData& entry = entries[i];
          const int x = ReadInt(entry["X"]);
          const int y = ReadInt(entry["Y"]);
          // An entry outside the grid throws, and the whole load fails rather than dropping the
          // one tile.
          if (x < 0 || y < 0 || x >= mTarget.mWidth || y >= mTarget.mHeight)
            throw std::out_of_range("Tile entry outside the map!");
          // The index is row-major, x + y * width: with a width of 10, cell (3, 2) lands at 23.
          // When two entries name the same cell, the later one wins.
          tiles[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * width] = ReadTile(entry, table, x, y);
        }
        return tiles;
      }

      std::shared_ptr<Tile> ReadTile(const kelJSONData& entry, const TileParamTable& table, int x, int y)
      {
        const int type = ReadInt(entry["TypeID"]);
        // Types index the layer's table, so a table with 5 types accepts 0 to 4.
        if (type < 0 || static_cast<std::size_t>(type) >= table.size())
          throw std::out_of_range("Tile type without definition!");
        auto tile = std::make_shared<Tile>();
        tile->SetType(static_cast<std::uint8_t>(type), SharedDefaults(table, static_cast<std::uint8_t>(type)));
        ListedLightParams listed;
        if (entry.contains("Parameters"))
        {
          const kelJSONData& parameters = entry["Parameters"];
          for (std::size_t i = 0; i < parameters.arraySize(); ++i)
            StoreParameter(*tile, table, parameters[i], listed);
        }
        if (listed.brightness)
          mTarget.mLights.push_back(ReadLight(*tile, table, listed, x, y));
        return tile;
      }

      void StoreParameter(Tile& tile, const TileParamTable& table, const kelJSONData& entry, ListedLightParams& listed)
      {
        // A parameter whose type matches none of the branches below is skipped without error.
        const std::string type = entry["Type"].toString();
        const std::string name = entry["Name"].toString();
        if (type == "bool")
          tile.SetParam(table, name, ReadBool(entry["Value"]), TParamType::Bool, "");
        else if (type == "int")
          tile.SetParam(table, name, ReadInt(entry["Value"]), TParamType::Int, "");
        else if (type == "double")
        {
          tile.SetParam(table, name, ReadDouble(entry["Value"]), TParamType::Double, "");
          listed.brightness = listed.brightness || name == LightBrightness;
          listed.height = listed.height || name == LightHeight;
        }
        else if (type == "Choices")
          tile.SetParam(table, name, ReadInt(entry["Value"]), TParamType::Choices, "");
        else if (type == "Color")
        {
          tile.SetParam(table, name, entry["Value"].toString(), TParamType::Color, "");
          listed.color = listed.color || name == LightColor;
        }
        else if (type == "string")
          tile.SetParam(table, name, entry["Value"].toString(), TParamType::String, "");
        else if (type == "Texture" || type == "FloorDecal" || type == "CeilingDecal" || type == "Decal")
          tile.SetParam(table, name, ReadLowByte(entry["Value"]), Tile::StringToParamType(type), "");
        else if (type == "ID")
        {
          tile.SetParam(table, name, ReadUnsigned(entry["Value"]), TParamType::ID, "");
          listed.id = listed.id || name == LightID;
        }
        else if (type == "Flags")
          StoreFlags(tile, table, name, entry);
        else if (type == "Stack")
          StoreStack(tile, table, name, entry);
      }

      static void StoreFlags(Tile& tile, const TileParamTable& table, const std::string& name, const kelJSONData& entry)
      {
        // A Flags entry with any other data type is dropped as a whole.
        const std::string dataType = entry["DataType"].toString();
        if (dataType != "bool" && dataType != "int" && dataType != "double" && dataType != "string")
          return;
        const kelJSONData& values = entry["Values"];
        // Each key is stored separately under the same parameter name, converted by the entry's
        // data type.
        for (std::size_t i = 0; i < values.arraySize(); ++i)
        {
          const std::string key = values[i]["Key"].toString();
          const kelJSONData& value = values[i]["Value"];
          if (dataType == "bool")
            tile.SetParam(table, name, ReadBool(value), TParamType::Flags, key);
          else if (dataType == "int")
            tile.SetParam(table, name, ReadInt(value), TParamType::Flags, key);
          else if (dataType == "double")
            tile.SetParam(table, name, ReadDouble(value), TParamType::Flags, key);
          else
            tile.SetParam(table, name, value.toString(), TParamType::Flags, key);
        }
      }

      void StoreStack(Tile& tile, const TileParamTable& table, const std::string& name, const kelJSONData& entry)
      {
        const std::string sourceFileName = entry["SourceFileName"].toString();
        const kelJSONData& values = entry["Values"];
        for (std::size_t i = 0; i < values.arraySize(); ++i)
        {
          const std::string id = values[i]["ID"].toString();
          // An ID the source file does not list throws, which fails the entire load.
          if (!mStackSources.Lists(sourceFileName, id))
            throw std::runtime_error("Unknown parameter! (Value: \"" + id + "\")");
          // Stack entries store only membership: true under each listed ID.
          tile.SetParam(table, name, true, TParamType::Stack, id);
        }
      }

      static Light ReadLight(const Tile& tile, const TileParamTable& table, const ListedLightParams& listed, int x, int y)
      {
        Light light;
        // The light sits at the cell centre, so cell (3, 2) gives (3.5, 2.5).
        light.x = static_cast<float>(x) + 0.5f;
        light.y = static_cast<float>(y) + 0.5f;
        // Brightness is read unconditionally because ReadTile calls this only when brightness was
        // listed.
        light.brightness = static_cast<float>(tile.GetParam<double>(table, LightBrightness, TParamType::Double, ""));
        // Height and ID that were not listed keep whatever Light starts with.
        if (listed.height)
          light.height = static_cast<float>(tile.GetParam<double>(table, LightHeight, TParamType::Double, ""));
        if (listed.id)
          light.id = tile.GetParam<unsigned>(table, LightID, TParamType::ID, "");
        // Without a listed colour the light is white.
        light.color = ParseLightColor(listed.color ? tile.GetParam<std::string>(table, LightColor, TParamType::Color, "")
                                                   : std::string("255,255,255"));
        return light;
      }

      MapHandler& mTarget;
      StackSourceIDs mStackSources;
      // The shared default parameter vectors, per table and tile type.
      std::map<std::pair<const TileParamTable*, std::uint8_t>, std::vector<std::shared_ptr<ITParam>>> mDefaults;
    };
  }

  bool MapHandler::Load(const std::string& path, const std::string& basePath)
  {
    kelJSON::kelJSONStream stream;
    kelJSONData root;
    // Errors the reader itself raises are left to the caller.
    if (!stream.ParseFile(path, root, kelJSON::kelJSONType::JSON))
      return false;
    // A parse failure returns false before the map is touched.
    return LoadDocument(root, basePath);
  }

  bool MapHandler::LoadDocument(const kelJSONData& root, const std::string& basePath)
  {
    try
    {
      // A header mismatch is a plain false, not an exception.
      if (!HasHeader(root))
        return false;
      // Built aside, so that a failed load leaves this map as it was.
      MapHandler loaded;
      loaded.mMapName = root["Name"].toString();
      loaded.mAuthor = root["Author"].toString();
      // Width and height are read before the layers because ReadLayer sizes every grid from them.
      loaded.mWidth = ReadInt(root["Width"]);
      loaded.mHeight = ReadInt(root["Height"]);
      // Each side must lie between 1 and mMaxMapSide.
      if (loaded.mWidth <= 0 || loaded.mHeight <= 0 || loaded.mWidth > mMaxMapSide || loaded.mHeight > mMaxMapSide)
        return false;
      MapDocumentReader reader(loaded, basePath);
      reader.ReadLayers(root);
      reader.ReadSectors(root);

      // This point is reached only after every read succeeded, so each member is replaced from the
      // finished load together.
      mTiles = std::move(loaded.mTiles);
      mSectors = std::move(loaded.mSectors);
      mLights = std::move(loaded.mLights);
      mMapName = std::move(loaded.mMapName);
      mAuthor = std::move(loaded.mAuthor);
      mWidth = loaded.mWidth;
      mHeight = loaded.mHeight;
      return true;
    }
    catch (const std::exception&)
    {
      // Any std::exception thrown while reading, such as bad numbers, out-of-range tiles or
      // unknown stack IDs, becomes false, and this map keeps its old contents.
      return false;
    }
  }
}
