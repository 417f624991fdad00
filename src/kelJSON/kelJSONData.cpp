// The JSON value: kinds, conversions, arrays and objects.
#include "kelJSON/kelJSONData.h"

#include <iostream>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace kelJSON
{
  namespace
  {
    [[noreturn]] void ThrowUnsupportedType()
    {
      throw std::runtime_error("Unsupported type!");
    }

    // Reads by index because some C++ types appear twice in the variant. Any other alternative
    // raises bad_variant_access.
    template <std::size_t Index>
    const auto& StoredAlternative(const kelJSONValue& value)
    {
      return std::get<Index>(value);
    }

    // The classic locale keeps '.' as the decimal point. Default precision gives 6 significant
    // digits, so 1234567.0 becomes "1.23457e+06".
    std::string DoubleToText(double value)
    {
      std::ostringstream stream;
      stream.imbue(std::locale::classic());
      stream << value;
      return stream.str();
    }
  } // namespace

  namespace
  {
    // Null stores the text "null" in the Text alternative, the same as the default member
    // initializer. A value outside the enum reaches the throw.
    kelJSONValue DefaultValue(kelJSONDataType type)
    {
      switch (type)
      {
      case kelJSONDataType::Null:
        return kelJSONValue(std::in_place_index<kelJSONValueIndex::Text>, "null");
      case kelJSONDataType::Bool:
        return kelJSONValue(std::in_place_index<kelJSONValueIndex::Bool>, false);
      case kelJSONDataType::Int:
        return kelJSONValue(std::in_place_index<kelJSONValueIndex::Int>, 0);
      case kelJSONDataType::UInt:
        return kelJSONValue(std::in_place_index<kelJSONValueIndex::UInt>, 0u);
      case kelJSONDataType::Long:
        return kelJSONValue(std::in_place_index<kelJSONValueIndex::Long>, 0);
      case kelJSONDataType::ULong:
        return kelJSONValue(std::in_place_index<kelJSONValueIndex::ULong>, 0u);
      case kelJSONDataType::LongLong:
        return kelJSONValue(std::in_place_index<kelJSONValueIndex::LongLong>, 0);
      case kelJSONDataType::ULongLong:
        return kelJSONValue(std::in_place_index<kelJSONValueIndex::ULongLong>, 0u);
      case kelJSONDataType::Double:
        return kelJSONValue(std::in_place_index<kelJSONValueIndex::Double>, 0.0);
      case kelJSONDataType::String:
        return kelJSONValue(std::in_place_index<kelJSONValueIndex::Text>);
      case kelJSONDataType::Array:
        return kelJSONValue(std::in_place_index<kelJSONValueIndex::Array>);
      case kelJSONDataType::Object:
        return kelJSONValue(std::in_place_index<kelJSONValueIndex::Object>);
      }
      ThrowUnsupportedType();
    }
  } // namespace

  // mValue always holds the alternative that matches mType here. The in_place constructor leaves
  // that pairing to the caller.
  kelJSONData::kelJSONData(kelJSONDataType type) : mType(type), mValue(DefaultValue(type)) {}

  // Array access on a value of any other kind raises instead of converting the value.
  kelJSONArray& kelJSONData::Elements()
  {
    if (mType != kelJSONDataType::Array)
      throw std::runtime_error("Value is not an array!");
    return std::get<kelJSONValueIndex::Array>(mValue);
  }

  const kelJSONArray& kelJSONData::Elements() const
  {
    if (mType != kelJSONDataType::Array)
      throw std::runtime_error("Value is not an array!");
    return std::get<kelJSONValueIndex::Array>(mValue);
  }

  kelJSONObject& kelJSONData::Members()
  {
    if (mType != kelJSONDataType::Object)
      throw std::runtime_error("Value is not an object!");
    return std::get<kelJSONValueIndex::Object>(mValue);
  }

  const kelJSONObject& kelJSONData::Members() const
  {
    if (mType != kelJSONDataType::Object)
      throw std::runtime_error("Value is not an object!");
    return std::get<kelJSONValueIndex::Object>(mValue);
  }

  kelJSONData& kelJSONData::operator[](const char* key)
  {
    return operator[](std::string(key));
  }

  kelJSONData& kelJSONData::operator[](const std::string& key)
  {
    // Shares the const lookup. A missing key raises rather than inserting one, unlike
    // std::map::operator[].
    return const_cast<kelJSONData&>(std::as_const(*this)[key]);
  }

  const kelJSONData& kelJSONData::operator[](const std::string& key) const
  {
    const kelJSONObject& members = Members();
    const auto found = members.find(key);
    if (found == members.end())
      throw std::runtime_error("Key was not found in object!");
    return *found->second;
  }

  kelJSONData& kelJSONData::at(std::size_t index)
  {
    kelJSONArray& elements = Elements();
    try
    {
      // Unlike operator[] with an index, this checks bounds. The error is reported on standard
      // output and then rethrown unchanged.
      return *elements.at(index);
    }
    catch (const std::out_of_range&)
    {
      std::cout << "Exception thrown after calling at method of array!\n";
      throw;
    }
  }

  std::size_t kelJSONData::arraySize() const
  {
    return Elements().size();
  }

  // Raises on non-objects instead of returning false.
  bool kelJSONData::contains(const std::string& key) const
  {
    return Members().contains(key);
  }

  void kelJSONData::insert(std::string key, std::shared_ptr<kelJSONData> child)
  {
    // try_emplace keeps an existing child, so inserting a duplicate key is silently ignored.
    Members().try_emplace(std::move(key), std::move(child));
  }

  // Arrays and objects have no text form here and reach the throw.
  std::string kelJSONData::toString() const
  {
    switch (mType)
    {
    case kelJSONDataType::Null:
      return "null";
    case kelJSONDataType::Bool:
      return StoredAlternative<kelJSONValueIndex::Bool>(mValue) ? "true" : "false";
    case kelJSONDataType::Int:
      return std::to_string(StoredAlternative<kelJSONValueIndex::Int>(mValue));
    case kelJSONDataType::UInt:
      return std::to_string(StoredAlternative<kelJSONValueIndex::UInt>(mValue));
    case kelJSONDataType::Long:
      return std::to_string(StoredAlternative<kelJSONValueIndex::Long>(mValue));
    case kelJSONDataType::ULong:
      return std::to_string(StoredAlternative<kelJSONValueIndex::ULong>(mValue));
    case kelJSONDataType::LongLong:
      return std::to_string(StoredAlternative<kelJSONValueIndex::LongLong>(mValue));
    case kelJSONDataType::ULongLong:
      return std::to_string(StoredAlternative<kelJSONValueIndex::ULongLong>(mValue));
    case kelJSONDataType::Double:
      return DoubleToText(StoredAlternative<kelJSONValueIndex::Double>(mValue));
    case kelJSONDataType::String:
      return dataToString<std::string>();
    default:
      ThrowUnsupportedType();
    }
  }

  template <>
  std::string kelJSONData::dataToString<std::string>() const
  {
    // A builder that assigned a string literal selected the pointer alternative; read it too.
    if (const auto* text = std::get_if<kelJSONValueIndex::CharPointer>(&mValue))
      return *text ? std::string(*text) : std::string();
    return std::get<kelJSONValueIndex::Text>(mValue);
  }

  template <>
  bool kelJSONData::convertTo<bool>(bool exact, bool defaultValue) const
  {
    // Exact mode succeeds only when the Bool alternative is stored and returns defaultValue
    // otherwise. The loose mode reads the first word of toString, so only "true" counts: the
    // number 1 gives false.
    if (exact)
    {
      const bool* stored = std::get_if<kelJSONValueIndex::Bool>(&mValue);
      return stored ? *stored : defaultValue;
    }
    std::istringstream stream(toString());
    std::string word;
    stream >> word;
    return word == "true";
  }

  template <>
  int kelJSONData::convertTo<int>(bool exact, int defaultValue) const
  {
    // Exact mode needs index Int specifically, so a Long value, though the same C++ type, yields
    // defaultValue. Loose mode parses the text: 2.5 gives "2.5" and then 2.
    if (exact)
    {
      const std::int32_t* stored = std::get_if<kelJSONValueIndex::Int>(&mValue);
      return stored ? *stored : defaultValue;
    }
    return std::stoi(toString());
  }

  template <>
  unsigned int kelJSONData::convertTo<unsigned int>(bool exact, unsigned int defaultValue) const
  {
    if (exact)
    {
      const std::uint32_t* stored = std::get_if<kelJSONValueIndex::UInt>(&mValue);
      return stored ? *stored : defaultValue;
    }
    // unsigned long may be wider than unsigned int, hence the explicit range check reported under
    // the stoul name.
    const unsigned long value = std::stoul(toString());
    if (value > std::numeric_limits<unsigned int>::max())
      throw std::out_of_range("stoul");
    return static_cast<unsigned int>(value);
  }

  template <>
  unsigned long long kelJSONData::convertTo<unsigned long long>(bool exact,
                                                                unsigned long long defaultValue) const
  {
    if (exact)
    {
      const std::uint64_t* stored = std::get_if<kelJSONValueIndex::ULongLong>(&mValue);
      return stored ? *stored : defaultValue;
    }
    // Loose mode goes through the text, so a Double such as 3.7 yields 3.
    return std::stoull(toString());
  }

} // namespace kelJSON
