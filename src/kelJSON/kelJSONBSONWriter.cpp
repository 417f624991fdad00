// Writing a value tree as a BSON document.
#include "kelJSON/kelJSONNumbers.h"
#include "kelJSON/kelJSONStream.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace kelJSON
{
  namespace
  {
    // An open container while writing: where its size goes and how many elements it has,
    // which names the next array element.
    struct kelJSONBSONDataType
    {
      // True only for arrays. The root entry is the one false entry, and nothing else pushes one.
      bool mIsArray = false;
      // Offset in the buffer of this container's 4-byte size placeholder. It stays 0 for the root,
      // whose size is never patched here but prepended by WriteBSONFile.
      std::size_t mSizePosition = 0;
      // The next array index, written as the element name: "0", then "1", and so on.
      std::size_t mElementCount = 0;
    };

    // Emits the sizeof(T) low-order bytes of the copied representation, lowest first, so T must be
    // at most 8 bytes. On a little-endian host, int32 12 becomes 0C 00 00 00.
    template <typename T>
    void AppendLittleEndian(kelJSONBytes& buffer, T value)
    {
      std::uint64_t bits = 0;
      std::memcpy(&bits, &value, sizeof(T));
      for (std::size_t i = 0; i < sizeof(T); ++i)
        buffer.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }

    // The trailing 0x00 is the terminator a reader stops at, so a NUL inside text ends the string
    // early.
    void AppendCString(kelJSONBytes& buffer, const std::string& text)
    {
      buffer.insert(buffer.end(), text.begin(), text.end());
      buffer.push_back(0x00);
    }

    // Overwrites, little-endian, the 4 bytes reserved earlier at position. The placeholder must
    // already be in the buffer.
    void PatchInt32(kelJSONBytes& buffer, std::size_t position, std::int32_t value)
    {
      for (std::size_t i = 0; i < 4; ++i)
        buffer[position + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    }

    // BSON knows fewer integer kinds than the tree.
    kelJSONToken WrittenKind(kelJSONToken token)
    {
      // Unsigned and long kinds are widened to the nearest kind that ElementType accepts. UInt
      // maps to Int, so a UInt above the int32 range later fails in ConvertInteger.
      switch (token)
      {
      case kelJSONToken::UInt:
        return kelJSONToken::Int;
      case kelJSONToken::Long:
        return kelJSONToken::LongLong;
      case kelJSONToken::ULong:
        return kelJSONToken::ULongLong;
      default:
        return token;
      }
    }

    // Any token not listed here raises. That includes ObjectBegin, so only the root may be an
    // object.
    std::uint8_t ElementType(kelJSONToken token)
    {
      switch (token)
      {
      case kelJSONToken::Double:
        return 0x01;
      case kelJSONToken::String:
        return 0x02;
      case kelJSONToken::ArrayBegin:
        return 0x04;
      case kelJSONToken::Bool:
        return 0x08;
      case kelJSONToken::Null:
        return 0x0A;
      case kelJSONToken::Int:
        return 0x10;
      case kelJSONToken::ULongLong:
        return 0x11;
      case kelJSONToken::LongLong:
        return 0x12;
      default:
        throw std::runtime_error("Unsupported token!");
      }
    }

    // Null has no payload after its name, and ArrayBegin is handled by the caller, so both fall to
    // default. A string is written as its length plus terminator, then the bytes: "ab" gives 03 00
    // 00 00 61 62 00.
    void AppendValue(kelJSONBytes& buffer, kelJSONToken kind, const std::string& text)
    {
      switch (kind)
      {
      case kelJSONToken::Bool:
        buffer.push_back(text == "true" ? 1 : 0);
        break;
      case kelJSONToken::Int:
        AppendLittleEndian(buffer, ConvertInteger<std::int32_t>(text, "stoi"));
        break;
      case kelJSONToken::LongLong:
        AppendLittleEndian(buffer, ConvertInteger<std::int64_t>(text, "stoll"));
        break;
      case kelJSONToken::ULongLong:
        AppendLittleEndian(buffer, ConvertInteger<std::uint64_t>(text, "stoull"));
        break;
      case kelJSONToken::Double:
        AppendLittleEndian(buffer, ConvertCanonicalDouble(text, "stod"));
        break;
      case kelJSONToken::String:
        AppendLittleEndian(buffer, static_cast<std::int32_t>(text.size() + 1));
        AppendCString(buffer, text);
        break;
      default:
        break;
      }
    }

    // Doubles are written in fixed notation with 6 fraction digits, for example 1.5 as "1.500000".
    // This is the form ConvertCanonicalDouble reads back in AppendValue.
    std::string ScalarText(const kelJSONData& value)
    {
      if (value.mType == kelJSONDataType::Double)
        return FormatFixed(std::get<kelJSONValueIndex::Double>(value.mValue), 6);
      return value.toString();
    }
  } // namespace

  // Flattens the tree in document order. Each container is bracketed by begin and end tokens that
  // carry no text.
  void kelJSONStream::TokenizeValue(const kelJSONData& value, std::vector<kelJSONTokenValue>& tokens)
  {
    switch (value.mType)
    {
    case kelJSONDataType::Array:
      tokens.push_back({kelJSONToken::ArrayBegin, std::nullopt});
      TokenizeArray(std::get<kelJSONValueIndex::Array>(value.mValue), tokens);
      tokens.push_back({kelJSONToken::ArrayEnd, std::nullopt});
      break;
    case kelJSONDataType::Object:
      tokens.push_back({kelJSONToken::ObjectBegin, std::nullopt});
      TokenizeObject(std::get<kelJSONValueIndex::Object>(value.mValue), tokens);
      tokens.push_back({kelJSONToken::ObjectEnd, std::nullopt});
      break;
    case kelJSONDataType::String:
      tokens.push_back({kelJSONToken::String, value.dataToString<std::string>()});
      break;
    default:
      // Relies on each scalar token sitting kelJSONScalarTokenOffset past its data type. Null gets
      // the text "null" from toString.
      tokens.push_back(
          {static_cast<kelJSONToken>(static_cast<std::uint8_t>(value.mType) + kelJSONScalarTokenOffset),
           ScalarText(value)});
      break;
    }
  }

  void kelJSONStream::TokenizeArray(const kelJSONArray& elements, std::vector<kelJSONTokenValue>& tokens)
  {
    for (const auto& element : elements)
      TokenizeValue(*element, tokens);
  }

  void kelJSONStream::TokenizeObject(const kelJSONObject& members, std::vector<kelJSONTokenValue>& tokens)
  {
    // Members come out in the map's key order, not in their original insertion order.
    for (const auto& [key, member] : members)
    {
      tokens.push_back({kelJSONToken::Key, key});
      TokenizeValue(*member, tokens);
    }
  }

  // Appends the document body, without its leading size field, to the end of buffer, which is not
  // cleared first. An array root passes the first check but fails the second one.
  bool kelJSONStream::ConvertJSONToBSON(const kelJSONData& root, kelJSONBytes& buffer)
  {
    if (root.mType != kelJSONDataType::Array && root.mType != kelJSONDataType::Object)
      throw std::runtime_error("Invalid token: Expected array or object as root node!");
    std::vector<kelJSONTokenValue> tokens;
    TokenizeValue(root, tokens);
    if (tokens.front().mToken != kelJSONToken::ObjectBegin)
      throw std::runtime_error("BSON document must be an object!");

    // The root entry stands for the ObjectBegin at tokens[0], which is why the loop starts at 1.
    std::vector<kelJSONBSONDataType> open{{false, 0, 0}};
    for (std::size_t i = 1; i < tokens.size(); ++i)
    {
      const kelJSONToken token = tokens[i].mToken;
      if (token == kelJSONToken::ObjectEnd || token == kelJSONToken::ArrayEnd)
      {
        // Terminates the container. An array's size counts from its size field through this byte,
        // so an empty array gives 5.
        buffer.push_back(0x00);
        const kelJSONBSONDataType closed = open.back();
        open.pop_back();
        if (closed.mIsArray)
          PatchInt32(buffer, closed.mSizePosition,
                     static_cast<std::int32_t>(buffer.size() - closed.mSizePosition));
        continue;
      }

      // This reference is not used after the push_back below, which can reallocate the vector.
      kelJSONBSONDataType& container = open.back();
      std::string name;
      // Array elements are named by the counter. An object element takes its name from the Key
      // token, and the post-increment moves i onto the value token.
      if (container.mIsArray)
        name = std::to_string(container.mElementCount++);
      else
        name = *tokens[i++].mValue;
      // A name ends at its first 0x00, so the reader would take the rest for the value.
      if (name.find('\0') != std::string::npos)
        throw std::runtime_error("BSON element name contains a NUL byte!");

      const kelJSONToken kind = WrittenKind(tokens[i].mToken);
      buffer.push_back(ElementType(kind));
      AppendCString(buffer, name);
      if (kind == kelJSONToken::ArrayBegin)
      {
        // The placeholder's offset is recorded before the placeholder is appended, so it points at
        // the placeholder.
        open.push_back({true, buffer.size(), 0});
        AppendLittleEndian(buffer, std::int32_t{0});
        continue;
      }
      AppendValue(buffer, kind, *tokens[i].mValue);
    }
    // Errors are thrown rather than returned, so this is the only return.
    return true;
  }

  void kelJSONStream::WriteBSONFile(const std::string& path, const kelJSONData& root, kelJSONBytes& buffer)
  {
    // The file is opened and truncated before conversion. If conversion throws, it is left empty.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
    {
      std::cout << "Unable to write BSON file: " << path << "\n";
      return;
    }
    if (!ConvertJSONToBSON(root, buffer))
      return;
    kelJSONBytes size;
    // The total size counts the size field itself, hence the extra 4 bytes.
    AppendLittleEndian(size, static_cast<std::int32_t>(buffer.size() + 4));
    file.write(reinterpret_cast<const char*>(size.data()), static_cast<std::streamsize>(size.size()));
    file.write(reinterpret_cast<const char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
  }
} // namespace kelJSON
