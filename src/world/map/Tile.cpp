// Reading and writing a tile's parameters by name.
#include "world/map/Tile.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Vellmarch
{
  namespace
  {
    // Which value type a parameter of a kind holds (for Flags: each keyed entry).
    template <typename T> bool KindHolds(TParamType kind);

    // Stack entries are bool, one per key, so a bool read serves both plain Bool parameters and
    // each entry of a Stack; Flags are matched through the kind of their entries in Holds instead.
    template <> bool KindHolds<bool>(TParamType kind)
    {
      return kind == TParamType::Bool || kind == TParamType::Stack;
    }

    // Choices store the selected choice as an int, so int reads serve both Int and Choices.
    template <> bool KindHolds<int>(TParamType kind)
    {
      return kind == TParamType::Int || kind == TParamType::Choices;
    }

    template <> bool KindHolds<double>(TParamType kind)
    {
      return kind == TParamType::Double;
    }

    // Color is kept as text, defaulting to "255,255,255", so it shares the std::string value type
    // with String.
    template <> bool KindHolds<std::string>(TParamType kind)
    {
      return kind == TParamType::Color || kind == TParamType::String;
    }

    // All four texture and decal kinds hold one unsigned char each, defaulting to 0.
    template <> bool KindHolds<unsigned char>(TParamType kind)
    {
      return kind == TParamType::Texture || kind == TParamType::FloorDecal || kind == TParamType::CeilingDecal ||
             kind == TParamType::Decal;
    }

    template <> bool KindHolds<unsigned int>(TParamType kind)
    {
      return kind == TParamType::ID;
    }

    // The values live behind a base without type information, so the value type is checked
    // against the kind before the value is treated as a TParam<T>.
    template <typename T> bool Holds(const ITParam& param)
    {
      // A Flags parameter is matched by the kind its entries hold, as set by FlagValues; one
      // without valuesDataType matches no T. Example: Flags with dataType "int" has valuesDataType
      // Int, so only GetParam<int> and SetParam<int> reach it.
      if (param.type == TParamType::Flags)
        return param.valuesDataType && KindHolds<T>(*param.valuesDataType);
      return KindHolds<T>(param.type);
    }

    // Keyed kinds store a map from key to value in values and leave value empty; every other kind
    // stores value alone, and GetParam and SetParam branch on this.
    bool IsKeyed(TParamType kind)
    {
      return kind == TParamType::Flags || kind == TParamType::Stack;
    }

    template <typename T> std::shared_ptr<ITParam> SingleValue(TParamType kind, T value)
    {
      auto param = std::make_shared<TParam<T>>();
      param->type = kind;
      param->value = std::move(value);
      return param;
    }

    // Builds a Flags parameter whose entries start at each flag's default text, converted by
    // convert; a definition without flags gives an empty but present map. Example: dataType "int"
    // and a flag "speed" with text "3" gives the entry speed = 3.
    template <typename T, typename Convert>
    std::shared_ptr<ITParam> FlagValues(const TParamTypeValue& definition, TParamType valuesDataType, Convert convert)
    {
      auto param = std::make_shared<TParam<T>>();
      param->type = TParamType::Flags;
      param->valuesDataType = valuesDataType;
      param->values.emplace();
      if (definition.flags)
        for (const auto& [key, flag] : *definition.flags)
          param->values->emplace(key, convert(flag.value));
      return param;
    }

    std::shared_ptr<ITParam> DefaultFlags(const TParamTypeValue& definition)
    {
      const std::string dataType = definition.dataType.value_or("");
      // std::stoi and std::stod throw std::invalid_argument or std::out_of_range on text they
      // cannot read; the bool conversion gives true only for exactly "true". A missing dataType
      // becomes empty text and reaches the throw.
      if (dataType == "string")
        return FlagValues<std::string>(definition, TParamType::String, [](const std::string& text) { return text; });
      if (dataType == "int")
        return FlagValues<int>(definition, TParamType::Int, [](const std::string& text) { return std::stoi(text); });
      if (dataType == "double")
        return FlagValues<double>(definition, TParamType::Double,
                                  [](const std::string& text) { return std::stod(text); });
      if (dataType == "bool")
        return FlagValues<bool>(definition, TParamType::Bool, [](const std::string& text) { return text == "true"; });
      throw std::runtime_error("Unknown data type!");
    }

    // Every Stack entry starts false, one per key of the stack source; keyDataType String records
    // that the keys are text.
    std::shared_ptr<ITParam> DefaultStack(const TParamTypeValue& definition)
    {
      auto param = std::make_shared<TParam<bool>>();
      param->type = TParamType::Stack;
      param->keyDataType = TParamType::String;
      param->values.emplace();
      if (definition.stack)
        for (const auto& entry : *definition.stack)
          param->values->emplace(entry.first, false);
      return param;
    }

    std::shared_ptr<ITParam> DefaultValue(const TParamTypeValue& definition)
    {
      switch (definition.type)
      {
      case TParamType::Bool:
        return SingleValue(definition.type, false);
      case TParamType::Int:
        // negativeDefaultValue set to true gives -1; absent or false gives 0.
        return SingleValue(definition.type, definition.negativeDefaultValue.value_or(false) ? -1 : 0);
      case TParamType::Double:
        return SingleValue(definition.type, 0.0);
      case TParamType::Choices:
        return SingleValue(definition.type, 0);
      case TParamType::Color:
        return SingleValue(definition.type, std::string("255,255,255"));
      case TParamType::Flags:
        return DefaultFlags(definition);
      case TParamType::String:
        return SingleValue(definition.type, std::string());
      case TParamType::Texture:
      case TParamType::FloorDecal:
      case TParamType::CeilingDecal:
      case TParamType::Decal:
        return SingleValue(definition.type, static_cast<unsigned char>(0));
      case TParamType::Stack:
        return DefaultStack(definition);
      case TParamType::ID:
        return SingleValue(definition.type, 0u);
      }
      // Reached only for a type value outside the listed kinds, since every listed case returns.
      throw std::runtime_error("Unknown parameter type!");
    }
  }

  // Matching is exact and case-sensitive: "bool", "int", "double" and "string" are lower case and
  // the rest capitalised, so "Bool" throws.
  TParamType Tile::StringToParamType(const std::string& text)
  {
    static const std::pair<const char*, TParamType> names[] = {
      {"bool", TParamType::Bool},
      {"int", TParamType::Int},
      {"double", TParamType::Double},
      {"Choices", TParamType::Choices},
      {"Color", TParamType::Color},
      {"Flags", TParamType::Flags},
      {"string", TParamType::String},
      {"Texture", TParamType::Texture},
      {"FloorDecal", TParamType::FloorDecal},
      {"CeilingDecal", TParamType::CeilingDecal},
      {"Decal", TParamType::Decal},
      {"Stack", TParamType::Stack},
      {"ID", TParamType::ID},
    };
    for (const auto& [name, kind] : names)
      if (text == name)
        return kind;
    throw std::runtime_error("Unknown parameter type!");
  }

  // Builds one fresh default per definition, in the definitions' order, so mParams[i] belongs to
  // definition i of the type; FindSlot relies on that index match.
  std::vector<std::shared_ptr<ITParam>> Tile::DefaultParams(std::uint8_t type, const TileParamTable& table)
  {
    if (type >= table.size())
      throw std::runtime_error("Unknown tile type!");
    std::vector<std::shared_ptr<ITParam>> params;
    params.reserve(table[type].size());
    for (const auto& definition : table[type])
      params.push_back(DefaultValue(*definition));
    return params;
  }

  void Tile::SetType(std::uint8_t type, const TileParamTable& table)
  {
    // DefaultParams runs first, so an unknown type throws before mParams or mTypeID change and the
    // tile keeps its old state.
    mParams = DefaultParams(type, table);
    mTypeID = type;
  }

  void Tile::SetType(std::uint8_t type, const std::vector<std::shared_ptr<ITParam>>& sharedDefaults)
  {
    // Only the pointers are copied: each entry stays shared with the other tiles, and SetParam
    // replaces an entry before writing to it while it is shared.
    mParams = sharedDefaults;
    mTypeID = type;
  }

  // Finds the first definition called name in the table entry for mTypeID and returns the slot at
  // that index in mParams. It gives null when the type has no table entry, no definition has the
  // name, mParams is too short or holds null there, the stored kind differs from kind, or Holds<T>
  // fails. The pointer stays valid only until mParams is reassigned, as by SetType.
  template <typename T>
  const std::shared_ptr<ITParam>* Tile::FindSlot(const TileParamTable& table, const std::string& name,
                                                 TParamType kind) const
  {
    if (mTypeID >= table.size())
      return nullptr;
    const TileParamDefinitions& definitions = table[mTypeID];
    const auto found = std::find_if(definitions.begin(), definitions.end(),
                                    [&name](const auto& definition) { return definition->name == name; });
    if (found == definitions.end())
      return nullptr;
    const auto index = static_cast<std::size_t>(found - definitions.begin());
    if (index >= mParams.size() || !mParams[index])
      return nullptr;
    const ITParam& param = *mParams[index];
    // The Holds check is what makes the static_cast to TParam<T> in GetParam and SetParam valid.
    if (param.type != kind || !Holds<T>(param))
      return nullptr;
    return &mParams[index];
  }

  // Keyed kinds throw when the key is missing, naming the key; other kinds throw "Unknown
  // parameter!" when value is empty. Example: GetParam<bool> with kind Stack and key "k" on a
  // fresh Stack returns false if "k" is among the stack source's keys.
  template <typename T>
  T Tile::GetParam(const TileParamTable& table, const std::string& name, TParamType kind, const std::string& key) const
  {
    const std::shared_ptr<ITParam>* slot = FindSlot<T>(table, name, kind);
    if (!slot)
      throw std::runtime_error("Unknown parameter!");
    const auto* param = static_cast<const TParam<T>*>(slot->get());
    if (IsKeyed(kind))
    {
      if (param->values)
        if (const auto found = param->values->find(key); found != param->values->end())
          return found->second;
      throw std::runtime_error("Value with key name \"" + key + "\" could not be found!");
    }
    if (!param->value)
      throw std::runtime_error("Unknown parameter!");
    return *param->value;
  }

  template <typename T>
  void Tile::SetParam(const TileParamTable& table, const std::string& name, const T& value, TParamType kind,
                      const std::string& key)
  {
    const std::shared_ptr<ITParam>* found = FindSlot<T>(table, name, kind);
    if (!found)
      return;
    // FindSlot hands back a const pointer; its distance from mParams.data() gives the index, which
    // reaches the same slot for writing.
    auto& slot = mParams[static_cast<std::size_t>(found - mParams.data())];
    // A use_count above 1 means something else holds this object, so the slot gets its own copy
    // made through TParam<T>'s copy constructor, and only this tile sees the change.
    if (slot.use_count() > 1)
      slot = std::make_shared<TParam<T>>(static_cast<const TParam<T>&>(*slot));
    auto* param = static_cast<TParam<T>*>(slot.get());
    if (IsKeyed(kind))
    {
      // A keyed parameter without a map gets an empty one; operator[] then adds the key or
      // overwrites its value.
      if (!param->values)
        param->values.emplace();
      (*param->values)[key] = value;
    }
    else
      param->value = value;
  }

  // The templates are defined only in this file, so these explicit instantiations, paired with the
  // extern declarations in the header, are the only value types other files can call GetParam
  // with.
  template bool Tile::GetParam<bool>(const TileParamTable&, const std::string&, TParamType, const std::string&) const;
  template int Tile::GetParam<int>(const TileParamTable&, const std::string&, TParamType, const std::string&) const;
  template unsigned char Tile::GetParam<unsigned char>(const TileParamTable&, const std::string&, TParamType,
                                                       const std::string&) const;
  template unsigned int Tile::GetParam<unsigned int>(const TileParamTable&, const std::string&, TParamType,
                                                     const std::string&) const;
  template double Tile::GetParam<double>(const TileParamTable&, const std::string&, TParamType,
                                         const std::string&) const;
  template std::string Tile::GetParam<std::string>(const TileParamTable&, const std::string&, TParamType,
                                                   const std::string&) const;

  // The same value types for SetParam; any other T fails at link time.
  template void Tile::SetParam<bool>(const TileParamTable&, const std::string&, const bool&, TParamType,
                                     const std::string&);
  template void Tile::SetParam<int>(const TileParamTable&, const std::string&, const int&, TParamType,
                                    const std::string&);
  template void Tile::SetParam<unsigned char>(const TileParamTable&, const std::string&, const unsigned char&,
                                              TParamType, const std::string&);
  template void Tile::SetParam<unsigned int>(const TileParamTable&, const std::string&, const unsigned int&,
                                             TParamType, const std::string&);
  template void Tile::SetParam<double>(const TileParamTable&, const std::string&, const double&, TParamType,
                                       const std::string&);
  template void Tile::SetParam<std::string>(const TileParamTable&, const std::string&, const std::string&,
                                            TParamType, const std::string&);
}
