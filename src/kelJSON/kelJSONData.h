// One JSON value of any kind: the tree that JSON text and BSON are read into.
// Containers share their children, so copying a value is shallow.
#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kelJSON
{
  enum class kelJSONDataType : std::uint8_t
  {
    Null = 0,
    Bool = 1,
    Int = 2,
    UInt = 3,
    Long = 4,
    ULong = 5,
    LongLong = 6,
    ULongLong = 7,
    Double = 8,
    String = 9,
    Array = 10,
    Object = 11
  };

  struct kelJSONData;

  using kelJSONArray = std::vector<std::shared_ptr<kelJSONData>>;
  // std::string compares bytes as unsigned characters, which gives the byte order of keys.
  using kelJSONObject = std::map<std::string, std::shared_ptr<kelJSONData>>;

  // Int and Long (and UInt and ULong) share a C++ type, so they are told apart by the
  // alternative's index: assign them with mValue.emplace<kelJSONValueIndex::Long>(...).
  // Assign texts as std::string; a bare string literal would select the unused
  // const char* alternative.
  using kelJSONValue =
      std::variant<bool, std::int32_t, std::uint32_t, std::int32_t, std::uint32_t, std::int64_t,
                   std::uint64_t, double, const char*, std::string, kelJSONArray, kelJSONObject>;

  namespace kelJSONValueIndex
  {
    inline constexpr std::size_t Bool = 0;
    inline constexpr std::size_t Int = 1;
    inline constexpr std::size_t UInt = 2;
    inline constexpr std::size_t Long = 3;
    inline constexpr std::size_t ULong = 4;
    inline constexpr std::size_t LongLong = 5;
    inline constexpr std::size_t ULongLong = 6;
    inline constexpr std::size_t Double = 7;
    inline constexpr std::size_t CharPointer = 8;
    inline constexpr std::size_t Text = 9;
    inline constexpr std::size_t Array = 10;
    inline constexpr std::size_t Object = 11;
  } // namespace kelJSONValueIndex

  struct kelJSONData
  {
    kelJSONDataType mType = kelJSONDataType::Null;
    kelJSONValue mValue{std::in_place_index<kelJSONValueIndex::Text>, "null"};

    kelJSONData() = default;
    explicit kelJSONData(kelJSONDataType type);
    // A value of the given kind holding the alternative Index (see kelJSONValueIndex).
    template <std::size_t Index, typename... Args>
    kelJSONData(kelJSONDataType type, std::in_place_index_t<Index> alternative, Args&&... arguments)
        : mType(type), mValue(alternative, std::forward<Args>(arguments)...)
    {
    }

    kelJSONData& operator[](const char* key);
    kelJSONData& operator[](const std::string& key);
    const kelJSONData& operator[](const std::string& key) const;

    // A template so that a literal 0 picks the index and not the key overload.
    template <std::integral Index>
    kelJSONData& operator[](Index index)
    {
      return *Elements()[static_cast<std::size_t>(index)];
    }
    template <std::integral Index>
    const kelJSONData& operator[](Index index) const
    {
      return *Elements()[static_cast<std::size_t>(index)];
    }

    kelJSONData& at(std::size_t index);
    std::size_t arraySize() const;
    bool contains(const std::string& key) const;
    void insert(std::string key, std::shared_ptr<kelJSONData> child);

    std::string toString() const;
    template <typename T>
    T dataToString() const;
    template <typename T>
    T convertTo(bool exact, T defaultValue) const;

  private:
    kelJSONArray& Elements();
    const kelJSONArray& Elements() const;
    kelJSONObject& Members();
    const kelJSONObject& Members() const;
  };

  template <>
  std::string kelJSONData::dataToString<std::string>() const;
  template <>
  bool kelJSONData::convertTo<bool>(bool exact, bool defaultValue) const;
  template <>
  int kelJSONData::convertTo<int>(bool exact, int defaultValue) const;
  template <>
  unsigned int kelJSONData::convertTo<unsigned int>(bool exact, unsigned int defaultValue) const;
  template <>
  unsigned long long kelJSONData::convertTo<unsigned long long>(bool exact,
                                                                unsigned long long defaultValue) const;

} // namespace kelJSON
