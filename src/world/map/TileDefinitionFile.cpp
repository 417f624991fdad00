// Reading tile definition files and stack source files.
#include "world/map/TileDefinitionFile.h"

#include "kelJSON/kelJSONStream.h"
#include "world/map/Tile.h"

#include <stdexcept>
#include <utility>

namespace Vellmarch
{
  using kelJSON::kelJSONData;
  using kelJSON::kelJSONDataType;

  namespace
  {
    // An absent key gives nullopt, so callers can tell unset from false; a present key gives true
    // only when its text form is exactly "true".
    std::optional<bool> OptionalFlag(const kelJSONData& object, const char* key)
    {
      if (!object.contains(key))
        return std::nullopt;
      return object[key].toString() == "true";
    }

    // Every integer width and Double count as numbers; a string holding digits does not.
    bool IsNumber(const kelJSONData& value)
    {
      switch (value.mType)
      {
      case kelJSONDataType::Int:
      case kelJSONDataType::UInt:
      case kelJSONDataType::Long:
      case kelJSONDataType::ULong:
      case kelJSONDataType::LongLong:
      case kelJSONDataType::ULongLong:
      case kelJSONDataType::Double:
        return true;
      default:
        return false;
      }
    }

    // The elements go in from the last to the first and an insertion never replaces, so the
    // element that comes last in the file wins for a repeated key.
    template <typename Entry, typename ReadElement>
    std::map<std::string, Entry> LastElementWins(const kelJSONData& array, ReadElement readElement)
    {
      std::map<std::string, Entry> entries;
      // Counts down from arraySize() - 1 to 0; i-- > 0 tests before decrementing, so an empty
      // array runs no iteration and the unsigned index never wraps into the body. Example: size 3
      // visits 2, 1, 0.
      for (std::size_t i = array.arraySize(); i-- > 0;)
      {
        auto [key, entry] = readElement(array[i]);
        entries.try_emplace(std::move(key), std::move(entry));
      }
      return entries;
    }

    // Falls back when Value is missing, is not a number, or prints as empty text. Example:
    // "Value": "5" written as a string gives the fallback "0" for an int flag.
    std::string NumberDefault(const kelJSONData& element, const char* fallback)
    {
      if (!element.contains("Value") || !IsNumber(element["Value"]))
        return fallback;
      std::string text = element["Value"].toString();
      return text.empty() ? fallback : text;
    }

    // Gives the default as text, converted later by DefaultFlags in Tile.cpp. ReadFlags has
    // already limited dataType to four names, so the last branch means "bool": a Value of JSON
    // type Bool keeps its text, and anything else becomes "false".
    std::string FlagDefault(const kelJSONData& element, const std::string& dataType)
    {
      if (dataType == "string")
        return element.contains("Value") ? element["Value"].toString() : std::string();
      if (dataType == "int")
        return NumberDefault(element, "0");
      if (dataType == "double")
        return NumberDefault(element, "0.0");
      const kelJSONData& value = element["Value"];
      return value.mType == kelJSONDataType::Bool ? value.toString() : "false";
    }

    void ReadChoices(const kelJSONData& parameter, TParamTypeValue& definition)
    {
      definition.choiceBasedTexture = OptionalFlag(parameter, "ChoiceBasedTexture");
      definition.drawDirectionArrow = OptionalFlag(parameter, "DrawDirectionArrow");
      definition.choices = LastElementWins<TParamChoices>(parameter["Values"], [](const kelJSONData& element) {
        // std::stoi throws for a non-numeric Value; ReadTileDefinitionFile turns that into its
        // "Couldn't open map layer file: " error.
        return std::pair(element["Key"].toString(), TParamChoices{std::stoi(element["Value"].toString())});
      });
    }

    void ReadFlags(const kelJSONData& parameter, TParamTypeValue& definition)
    {
      const std::string dataType = parameter["DataType"].toString();
      // Checked here so that a bad DataType fails while reading, and DefaultFlags never gets one
      // from this reader.
      if (dataType != "string" && dataType != "int" && dataType != "double" && dataType != "bool")
        throw std::runtime_error("Unknown data type!");
      definition.dataType = dataType;
      definition.flags = LastElementWins<TParamFlags>(parameter["Values"], [&dataType](const kelJSONData& element) {
        TParamFlags flag;
        flag.description = element.contains("Description") ? element["Description"].toString() : std::string();
        flag.value = FlagDefault(element, dataType);
        return std::pair(element["Key"].toString(), std::move(flag));
      });
    }

    // The key file is looked up as basePath + "defs/" + SourceFileName; for example "data/" and
    // "keys.json" give "data/defs/keys.json". An unreadable file leaves an empty stack, so the
    // parameter has no keys instead of failing the whole layer.
    void ReadStack(const kelJSONData& parameter, TParamTypeValue& definition, const std::string& basePath)
    {
      definition.sourceFileName = parameter["SourceFileName"].toString();
      definition.stack =
        ReadStackSourceFile(basePath + "defs/" + *definition.sourceFileName).value_or(std::map<std::string, TParamStack>());
    }

    // Reads the fields every kind has, then the extras of Choices, Flags, Int and Stack only;
    // other kinds keep just the common fields. An unknown Type throws from StringToParamType.
    std::shared_ptr<const TParamTypeValue> ReadDefinition(const kelJSONData& parameter, const std::string& basePath)
    {
      auto definition = std::make_shared<TParamTypeValue>();
      definition->name = parameter["Name"].toString();
      definition->disabled = OptionalFlag(parameter, "Disabled");
      definition->readPropertiesFromObject = OptionalFlag(parameter, "ReadPropertiesFromObject");
      if (parameter.contains("Description"))
        definition->description = parameter["Description"].toString();
      definition->type = Tile::StringToParamType(parameter["Type"].toString());
      switch (definition->type)
      {
      case TParamType::Choices:
        ReadChoices(parameter, *definition);
        break;
      case TParamType::Flags:
        ReadFlags(parameter, *definition);
        break;
      case TParamType::Int:
        definition->negativeDefaultValue = OptionalFlag(parameter, "NegativeDefaultValue");
        break;
      case TParamType::Stack:
        ReadStack(parameter, *definition, basePath);
        break;
      default:
        break;
      }
      return definition;
    }
  }

  std::optional<TileParamTable> ReadTileDefinitionFile(const std::string& path, const std::string& basePath)
  {
    try
    {
      kelJSON::kelJSONStream stream;
      kelJSONData root;
      if (!stream.ParseFile(path, root, kelJSON::kelJSONType::JSON))
        return std::nullopt;
      TileParamTable table(root.arraySize());
      // An element's index in the root array is the tile type id that Tile::SetType and
      // DefaultParams index with, so an element without Parameters still takes its slot, with
      // empty definitions.
      for (std::size_t type = 0; type < table.size(); ++type)
      {
        const kelJSONData& element = root[type];
        if (!element.contains("Parameters"))
          continue;
        const kelJSONData& parameters = element["Parameters"];
        for (std::size_t i = 0; i < parameters.arraySize(); ++i)
          table[type].push_back(ReadDefinition(parameters[i], basePath));
      }
      return table;
    }
    catch (const std::exception& error)
    {
      // Every std::exception from parsing, std::stoi or the readers above, including ones from
      // ReadStackSourceFile, leaves here with this prefix; nullopt means only that ParseFile
      // reported failure.
      throw std::runtime_error("Couldn't open map layer file: " + std::string(error.what()));
    }
  }

  // Unlike ReadTileDefinitionFile, this has no try, so exceptions reach the caller unchanged. The
  // root is an array of objects with ID and Name.
  std::optional<std::map<std::string, TParamStack>> ReadStackSourceFile(const std::string& path)
  {
    kelJSON::kelJSONStream stream;
    kelJSONData root;
    if (!stream.ParseFile(path, root, kelJSON::kelJSONType::JSON))
      return std::nullopt;
    return LastElementWins<TParamStack>(root, [](const kelJSONData& element) {
      return std::pair(element["ID"].toString(), TParamStack{element["Name"].toString()});
    });
  }
}
