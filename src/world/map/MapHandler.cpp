// The map document's layers and the tile definition tables of the four layers.
#include "world/map/MapHandler.h"

#include "kelJSON/kelJSONStream.h"
#include "world/map/TileDefinitionFile.h"

#include <algorithm>
#include <stdexcept>

namespace Vellmarch
{
  namespace
  {
    // The layer list names its files relative to this folder.
    const std::string DefinitionsFolder = "data/base/defs/";

    // Null when the tile's type lies beyond the table or has no definition of that name.
    const TParamTypeValue* FindDefinition(const TileParamTable& table, const Tile& tile, const std::string& name)
    {
      if (tile.mTypeID >= table.size())
        return nullptr;
      for (const auto& definition : table[tile.mTypeID])
        if (definition->name == name)
          return definition.get();
      return nullptr;
    }

    // defaultValue parses the definition's default text for the key. The tile's value is read
    // before the flags are checked, so a failing read throws even for a definition without flags.
    template <typename T>
    bool FlagHasDefault(const TileParamTable& table, const Tile& tile, const TParamTypeValue& definition,
                        const std::string& key, T defaultValue(const std::string&))
    {
      const T value = tile.GetParam<T>(table, definition.name, TParamType::Flags, key);
      if (!definition.flags)
        return false;
      const auto flag = definition.flags->find(key);
      return flag != definition.flags->end() && value == defaultValue(flag->second.value);
    }

    bool FlagsHaveDefault(const TileParamTable& table, const Tile& tile, const std::string& name, const std::string& key)
    {
      // A missing definition or one that is not of type Flags throws.
      const TParamTypeValue* definition = FindDefinition(table, tile, name);
      if (!definition || definition->type != TParamType::Flags)
        throw std::runtime_error("Unknown tile parameter!");
      // The definition's data type picks the parser; an absent or unknown type compares as plain
      // text.
      const std::string dataType = definition->dataType.value_or("");
      if (dataType == "int")
        return FlagHasDefault<int>(table, tile, *definition, key, [](const std::string& text) { return std::stoi(text); });
      if (dataType == "double")
        return FlagHasDefault<double>(table, tile, *definition, key,
                                      [](const std::string& text) { return std::stod(text); });
      // Only the exact text "true" gives a default of true.
      if (dataType == "bool")
        return FlagHasDefault<bool>(table, tile, *definition, key,
                                    [](const std::string& text) { return text == "true"; });
      return FlagHasDefault<std::string>(table, tile, *definition, key, [](const std::string& text) { return text; });
    }
  }

  const std::string MapHandler::mMapVersion = "1.0";
  const std::string MapHandler::mLayerListFileName = "data/base/defs/maplayerfiles.json";

  // Static: one set of tables is shared by every handler, so loading definitions for one map
  // changes them for all.
  TileParamTable MapHandler::mFloorParams;
  TileParamTable MapHandler::mWallParams;
  TileParamTable MapHandler::mObjectParams;
  TileParamTable MapHandler::mCeilingParams;
  TileParamTable MapHandler::mEmptyParams;

  std::vector<std::string> MapHandler::ReadLayerFileNames()
  {
    std::vector<std::string> fileNames;
    try
    {
      kelJSON::kelJSONStream stream;
      kelJSON::kelJSONData root;
      // A list that cannot be parsed returns no names, and Init then empties all four tables.
      if (!stream.ParseFile(mLayerListFileName, root, kelJSON::kelJSONType::JSON))
        return fileNames;
      // The position in the list, not the ID, decides the layer.
      for (std::size_t i = 0; i < root.arraySize(); ++i)
      {
        // std::stoi throws on text that is not a number; the catch below rethrows it with the
        // prefix.
        const int id = std::stoi(root[i]["ID"].toString());
        const std::string fileName = root[i]["SourceFileName"].toString();
        // Elements with an ID of 0 or less, or with no file name, are skipped, so later files move
        // down a layer: for IDs 1, 0, 2 the third file becomes layer 1.
        if (id > 0 && !fileName.empty())
          fileNames.push_back(DefinitionsFolder + fileName);
      }
    }
    catch (const std::exception& error)
    {
      throw std::runtime_error("Could not load map layer file names JSON file: " + std::string(error.what()));
    }
    return fileNames;
  }

  void MapHandler::Init(const std::vector<std::string>& layerFileNames, const std::string& basePath)
  {
    mLayerFileNames = layerFileNames;
    for (unsigned layer = 0; layer < mNumOfMapLayers; ++layer)
    {
      TileParamTable& table = LayerTable(layer);
      // Definitions left over from an earlier list must not describe this layer.
      if (layer >= layerFileNames.size())
      {
        table.clear();
        continue;
      }
      // A file that cannot be read leaves the table as it was.
      if (auto read = ReadTileDefinitionFile(layerFileNames[layer], basePath))
        table = std::move(*read);
    }
  }

  TileParamTable& MapHandler::LayerTable(unsigned layer)
  {
    switch (layer)
    {
    case 0:
      return mFloorParams;
    case 1:
      return mWallParams;
    case 2:
      return mObjectParams;
    case 3:
      return mCeilingParams;
    // Indices 4 and up share the one empty table; Init only loops up to 4, so it never writes to
    // it.
    default:
      return mEmptyParams;
    }
  }

  const TileParamTable& MapHandler::GetTileParams(unsigned layer)
  {
    return LayerTable(layer);
  }

  std::string MapHandler::GetLayerName(unsigned layer)
  {
    switch (layer)
    {
    case 0:
      return "Floor";
    case 1:
      return "Walls";
    case 2:
      return "Objects";
    case 3:
      return "Ceiling";
    default:
      // Layer 5 gives "Unknown5".
      return "Unknown" + std::to_string(layer);
    }
  }

  Tile* MapHandler::GetTile(unsigned layer, std::int32_t x, std::int32_t y) const
  {
    // The index is also checked against the layer's own vector, in case that vector is shorter
    // than width times height.
    if (layer >= mNumOfMapLayers || layer >= mTiles.size() || x < 0 || y < 0 || x >= mWidth || y >= mHeight)
      return nullptr;
    const auto index = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth);
    return index < mTiles[layer].size() ? mTiles[layer][index].get() : nullptr;
  }

  std::uint32_t MapHandler::GetHighestIDInCurrentMap() const
  {
    std::uint32_t highest = 0;
    // Only the walls and objects layers (1 and 2) are scanned; if fewer layers are loaded, the
    // scan stops early.
    for (const unsigned layer : {1u, 2u})
    {
      if (layer >= mTiles.size())
        break;
      const TileParamTable& table = GetTileParams(layer);
      for (const auto& tile : mTiles[layer])
      {
        // Type 0 and types without definitions are skipped.
        if (tile->mTypeID == 0 || tile->mTypeID >= table.size())
          continue;
        for (const auto& definition : table[tile->mTypeID])
          if (definition->type == TParamType::ID &&
              !TileParamHasDefaultValues(layer, *tile, definition->name, TParamType::ID, ""))
            highest = std::max(highest, tile->GetParam<unsigned>(table, definition->name, TParamType::ID, ""));
      }
    }
    return highest;
  }

  bool MapHandler::TileParamHasDefaultValues(unsigned layer, const Tile& tile, const std::string& name,
                                             TParamType kind, const std::string& key)
  {
    const TileParamTable& table = GetTileParams(layer);
    switch (kind)
    {
    case TParamType::Bool:
      // A bool's default is false.
      return !tile.GetParam<bool>(table, name, kind, key);
    case TParamType::Int:
    {
      const int value = tile.GetParam<int>(table, name, kind, key);
      const TParamTypeValue* definition = FindDefinition(table, tile, name);
      // An int's default is -1 when its definition sets negativeDefaultValue, and 0 otherwise.
      return value == (definition && definition->negativeDefaultValue.value_or(false) ? -1 : 0);
    }
    case TParamType::Double:
      return tile.GetParam<double>(table, name, kind, key) == 0.0;
    case TParamType::Choices:
      return tile.GetParam<int>(table, name, kind, key) == 0;
    case TParamType::Color:
      // A colour's default is the text "255,255,255".
      return tile.GetParam<std::string>(table, name, kind, key) == "255,255,255";
    case TParamType::Flags:
      return FlagsHaveDefault(table, tile, name, key);
    case TParamType::String:
      return tile.GetParam<std::string>(table, name, kind, key).empty();
    case TParamType::Texture:
    case TParamType::FloorDecal:
    case TParamType::CeilingDecal:
    case TParamType::Decal:
      // Textures and all three decal kinds default to index 0.
      return tile.GetParam<unsigned char>(table, name, kind, key) == 0;
    case TParamType::ID:
      return tile.GetParam<unsigned>(table, name, kind, key) == 0;
    default:
      // Any parameter type not listed above throws.
      throw std::runtime_error("Unknown tile parameter type!");
    }
  }
}
