// Reading BSON documents into a value tree.
#include "kelJSON/kelJSONNumbers.h"
#include "kelJSON/kelJSONStream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace kelJSON
{
  namespace
  {
    // An open array while reading: the offset of its terminating 0x00.
    struct kelJSONBSONTypeValue
    {
      // Offset of the array's terminating 0x00, which is the read limit while the array is open.
      std::size_t mEnd = 0;
    };

    [[noreturn]] void ThrowBeyondLength()
    {
      throw std::runtime_error("BSON type value index is greater than total length!");
    }

    // Reads fixed-size little-endian values, never past the end of the current container.
    class BSONCursor
    {
    public:
      explicit BSONCursor(const kelJSONBytes& bytes) : mBytes(bytes) {}

      template <typename T>
      T Read(std::size_t limit)
      {
        // limit is an exclusive end; comparing before subtracting keeps the check from wrapping
        // around.
        if (limit < mPosition || limit - mPosition < sizeof(T))
          ThrowBeyondLength();
        std::uint64_t bits = 0;
        // Bytes are taken least significant first; memcpy then moves the bit pattern into T, so a
        // double gets its stored bits rather than a converted integer.
        for (std::size_t i = 0; i < sizeof(T); ++i)
          bits |= static_cast<std::uint64_t>(mBytes[mPosition + i]) << (8 * i);
        mPosition += sizeof(T);
        T value{};
        std::memcpy(&value, &bits, sizeof(T));
        return value;
      }

      std::int32_t ReadSize(std::size_t limit)
      {
        const auto size = Read<std::int32_t>(limit);
        // Checked here because callers cast to size_t, where a negative size would become huge.
        if (size < 0)
          throw std::runtime_error("Value size can't be negative!");
        return size;
      }

      // The end of a value of `size` bytes that starts at the cursor, checked against the limit.
      std::size_t EndOf(std::size_t size, std::size_t limit, const char* message) const
      {
        // Only computes the end; the cursor does not move.
        if (limit < mPosition || limit - mPosition < size)
          throw std::runtime_error(message);
        return mPosition + size;
      }

      std::size_t mPosition = 0;

    private:
      const kelJSONBytes& mBytes;
    };

    // Bytes become decimal JSON numbers: 01 FF gives "[1, 255]", an empty range "[]".
    std::string BinaryAsArray(const kelJSONBytes& bytes, std::size_t begin, std::size_t end)
    {
      std::string out = "[";
      for (std::size_t i = begin; i < end; ++i)
      {
        if (i != begin)
          out += ", ";
        out += std::to_string(bytes[i]);
      }
      return out + "]";
    }
  } // namespace

  std::string kelJSONStream::GetBSONKey(const kelJSONBytes& bytes, std::size_t& position)
  {
    // Searches to the end of the whole buffer; ConvertBSONToJSON has already found the terminator
    // within the container.
    const auto terminator =
        std::find(bytes.begin() + static_cast<std::ptrdiff_t>(position), bytes.end(), 0x00);
    if (terminator == bytes.end())
      ThrowBeyondLength();
    const auto end = static_cast<std::size_t>(terminator - bytes.begin());
    const std::string_view name(reinterpret_cast<const char*>(bytes.data()) + position, end - position);
    // Moves past the terminator and returns the escaped name in quotes followed by a colon and
    // space, ready for its value.
    position = end + 1;
    std::string key = "\"";
    key += ConvertToEscapedString(name);
    key += "\": ";
    return key;
  }

  std::string kelJSONStream::ConvertBSONToJSON(const kelJSONBytes& bytes)
  {
    BSONCursor cursor(bytes);
    // The first int32 is the document's size counting itself and the final 0x00, so it must be at
    // least 5.
    const auto declaredSize = static_cast<std::size_t>(cursor.ReadSize(bytes.size()));
    if (declaredSize < 5 || declaredSize > bytes.size())
      throw std::runtime_error("BSON document size does not fit the data!");
    // Offset of the final 0x00; the empty document 05 00 00 00 00 gives 4, the loop stops at once
    // and the result is {}.
    const std::size_t documentEnd = declaredSize - 1;

    std::string json = "{";
    // Only arrays nest; a nested document falls to the unsupported-type error, so keys appear only
    // at the top level.
    std::vector<kelJSONBSONTypeValue> openArrays;
    while (true)
    {
      const std::size_t limit = openArrays.empty() ? documentEnd : openArrays.back().mEnd;
      // At the document end the loop stops; at an array end the array's 0x00 is checked and
      // consumed, ']' added, and a comma when its parent has more.
      if (cursor.mPosition == limit)
      {
        if (openArrays.empty())
          break;
        if (bytes[limit] != 0x00)
          throw std::runtime_error("EOO not found!");
        ++cursor.mPosition;
        openArrays.pop_back();
        json += "]";
        if (cursor.mPosition < (openArrays.empty() ? documentEnd : openArrays.back().mEnd))
          json += ", ";
        continue;
      }

      const std::uint8_t type = bytes[cursor.mPosition++];
      // The name must end inside the container; array element names are positions and not kept.
      const auto nameEnd = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(cursor.mPosition),
                                     bytes.begin() + static_cast<std::ptrdiff_t>(limit), 0x00);
      // The name must end before the limit, which also bounds GetBSONKey's search.
      if (nameEnd == bytes.begin() + static_cast<std::ptrdiff_t>(limit))
        ThrowBeyondLength();
      if (openArrays.empty())
        json += GetBSONKey(bytes, cursor.mPosition);
      else
        cursor.mPosition = static_cast<std::size_t>(nameEnd - bytes.begin()) + 1;

      switch (type)
      {
      case 0x01:
        json += FormatFixed(cursor.Read<double>(limit), 15);
        break;
      case 0x02:
      case 0x0D:
      {
        // Strings and code share a layout: the length counts the text and its trailing 0x00, so 03
        // 00 00 00 'h' 'i' 00 gives "hi".
        const auto length = static_cast<std::size_t>(cursor.ReadSize(limit));
        const std::size_t end =
            cursor.EndOf(length, limit, "BSON string size points beyond the end of its container!");
        if (length == 0 || bytes[end - 1] != 0x00)
          throw std::runtime_error("BSON string is not terminated!");
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()) + cursor.mPosition,
                                    length - 1);
        json += '"';
        json += ConvertToEscapedString(text);
        json += '"';
        cursor.mPosition = end;
        break;
      }
      case 0x04:
      {
        const std::size_t start = cursor.mPosition;
        const auto size = static_cast<std::size_t>(cursor.ReadSize(limit));
        // The array's size counts its own 4 size bytes, so the cursor goes back to measure from
        // the start: size 5 gives end start+5 and the terminator at start+4.
        cursor.mPosition = start;
        const std::size_t end =
            cursor.EndOf(size, limit, "BSON array size points beyond the end of its container!");
        if (size < 5)
          throw std::runtime_error("BSON array size points beyond the end of its container!");
        cursor.mPosition = start + 4;
        openArrays.push_back({end - 1});
        json += "[";
        // continue skips the comma check; the comma after an array is added when it closes.
        continue;
      }
      case 0x05:
      {
        const auto length = static_cast<std::size_t>(cursor.ReadSize(limit));
        const auto subtype = cursor.Read<std::uint8_t>(limit);
        // The length counts only the data after the subtype byte.
        const std::size_t end =
            cursor.EndOf(length, limit, "BSON binary size points beyond the end of its container!");
        if (subtype >= 0x80)
          throw std::runtime_error("User defined subtypes are unsupported!");
        if (subtype != 0x00 && subtype != 0x02)
          throw std::runtime_error("Unsupported subtype!");
        // The old binary subtype repeats the length inside; its elements are the bytes it counts.
        std::size_t dataEnd = end;
        // The inner length is read within the binary and may shorten the data; the cursor still
        // skips the whole binary.
        if (subtype == 0x02)
        {
          const auto innerLength = static_cast<std::size_t>(cursor.ReadSize(end));
          dataEnd =
              cursor.EndOf(innerLength, end, "BSON binary size points beyond the end of its container!");
        }
        json += BinaryAsArray(bytes, cursor.mPosition, dataEnd);
        cursor.mPosition = end;
        break;
      }
      case 0x08:
        // Any non-zero byte is true.
        json += cursor.Read<std::uint8_t>(limit) != 0 ? "true" : "false";
        break;
      case 0x09:
      // Both 0x09 and 0x12 are written as signed 64-bit decimals.
      case 0x12:
        json += std::to_string(cursor.Read<std::int64_t>(limit));
        break;
      case 0x0A:
        json += "null";
        break;
      case 0x10:
        json += std::to_string(cursor.Read<std::int32_t>(limit));
        break;
      case 0x11:
        json += std::to_string(cursor.Read<std::uint64_t>(limit));
        break;
      default:
        throw std::runtime_error("Unsupported type!");
      }
      // A comma only when more bytes remain before the container's terminator.
      if (cursor.mPosition < limit)
        json += ", ";
    }

    // The document's own terminator is checked last.
    if (bytes[documentEnd] != 0x00)
      throw std::runtime_error("EOO not found!");
    return json + "}";
  }
} // namespace kelJSON
