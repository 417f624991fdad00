// Recognising an INI file's encoding and converting its bytes.
#include "kelINI/kelINIEncoding.h"

#include "kelINI/kelINICodeCvt.h"

#include <cstdint>

namespace kelINI
{
  namespace
  {
    // Only whole units are read starting at the offset; one to three trailing bytes too few for a
    // full unit are dropped. For example, little-endian bytes 41 00 give unit 0x0041.
    template <typename CodeUnit>
    std::basic_string<CodeUnit> ReadCodeUnits(std::string_view bytes, std::size_t offset, bool bigEndian)
    {
      constexpr std::size_t width = sizeof(CodeUnit);
      std::basic_string<CodeUnit> units;
      for (std::size_t i = offset; i + width <= bytes.size(); i += width)
      {
        std::uint32_t unit = 0;
        for (std::size_t k = 0; k < width; ++k)
          unit = unit << 8 | static_cast<unsigned char>(bytes[i + (bigEndian ? k : width - 1 - k)]);
        units.push_back(static_cast<CodeUnit>(unit));
      }
      return units;
    }

    template <typename CodeUnit>
    std::string WriteCodeUnits(const std::basic_string<CodeUnit>& units, bool bigEndian)
    {
      // This is the inverse of ReadCodeUnits: for little-endian output byte k takes shift 8·k, so
      // 0x0041 becomes 41 00; for big-endian output the shifts run from the top byte down.
      constexpr std::size_t width = sizeof(CodeUnit);
      std::string bytes;
      bytes.reserve(units.size() * width);
      for (const CodeUnit unit : units)
      {
        for (std::size_t k = 0; k < width; ++k)
        {
          const std::size_t shift = 8 * (bigEndian ? width - 1 - k : k);
          bytes += static_cast<char>((static_cast<std::uint32_t>(unit) >> shift) & 0xFF);
        }
      }
      return bytes;
    }
  } // namespace

  kelINIDetectedEncoding DetectEncoding(std::string_view bytes)
  {
    // Fewer than four bytes yield no encoding, no skipped bytes and no name, even when a mark is
    // present, as in a three-byte file that is only EF BB BF.
    if (bytes.size() < 4)
      return {};
    const auto b = [bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF)
      return {kelINIBOMType::UTF8, 3, "UTF-8"};
    // The UTF-32 little-endian mark FF FE 00 00 must be tested before the UTF-16 one, because it
    // begins with FF FE.
    if (b(0) == 0xFF && b(1) == 0xFE && b(2) == 0x00 && b(3) == 0x00)
      return {kelINIBOMType::UTF32LE, 4, "UTF-32 Little Endian"};
    if (b(0) == 0xFF && b(1) == 0xFE)
      return {kelINIBOMType::UTF16LE, 2, "UTF-16 Little Endian"};
    if (b(0) == 0xFE && b(1) == 0xFF)
      return {kelINIBOMType::UTF16BE, 2, "UTF-16 Big Endian"};
    if (b(0) == 0x00 && b(1) == 0x00 && b(2) == 0xFE && b(3) == 0xFF)
      return {kelINIBOMType::UTF32BE, 4, "UTF-32 Big Endian"};
    // Without a mark, the encoding is guessed from the zero bytes around an ASCII first character:
    // 00 00 00 41 means UTF-32 big-endian. This test comes before the UTF-16 big-endian one, which
    // leaves byte 1 unchecked and would match the same bytes.
    if (b(0) == 0x00 && b(1) == 0x00 && b(2) == 0x00 && b(3) != 0x00)
      return {kelINIBOMType::UTF32BE, 0, "UTF-32 Big Endian"};
    if (b(0) == 0x00 && b(2) == 0x00 && b(3) != 0x00)
      return {kelINIBOMType::UTF16BE, 0, "UTF-16 Big Endian"};
    // Similarly, 41 00 00 00 means UTF-32 little-endian and 41 00 42 00 means UTF-16
    // little-endian, and in both cases no bytes are skipped.
    if (b(0) != 0x00 && b(1) == 0x00 && b(2) == 0x00 && b(3) == 0x00)
      return {kelINIBOMType::UTF32LE, 0, "UTF-32 Little Endian"};
    if (b(0) != 0x00 && b(1) == 0x00 && b(2) != 0x00 && b(3) == 0x00)
      return {kelINIBOMType::UTF16LE, 0, "UTF-16 Little Endian"};
    // Anything else is reported as None, which DecodeToUTF8 copies as UTF-8.
    return {};
  }

  std::string DecodeToUTF8(std::string_view bytes, const kelINIDetectedEncoding& detected)
  {
    // The mark's bytes are skipped and the units converted; malformed surrogates in the file raise
    // the converter's range error.
    switch (detected.mEncoding)
    {
    case kelINIBOMType::UTF16LE:
    case kelINIBOMType::UTF16BE:
      return kelINICodeCvt<char16_t>::ToUTF8(ReadCodeUnits<char16_t>(
          bytes, detected.mSkippedBytes, detected.mEncoding == kelINIBOMType::UTF16BE));
    case kelINIBOMType::UTF32LE:
    case kelINIBOMType::UTF32BE:
      return kelINICodeCvt<char32_t>::ToUTF8(ReadCodeUnits<char32_t>(
          bytes, detected.mSkippedBytes, detected.mEncoding == kelINIBOMType::UTF32BE));
    case kelINIBOMType::None:
    case kelINIBOMType::UTF8:
      break;
    }
    // For UTF-8 and None, the bytes after the mark are returned as they are, with no validation.
    return std::string(bytes.substr(detected.mSkippedBytes));
  }

  std::string ByteOrderMark(kelINIBOMType bom)
  {
    switch (bom)
    {
    case kelINIBOMType::UTF8:
      return "\xEF\xBB\xBF";
    case kelINIBOMType::UTF16LE:
      return "\xFF\xFE";
    case kelINIBOMType::UTF16BE:
      return "\xFE\xFF";
    case kelINIBOMType::UTF32LE:
      // The four-byte marks contain zero bytes, so the length is given explicitly; otherwise the
      // string would stop at the first zero.
      return std::string("\xFF\xFE\x00\x00", 4);
    case kelINIBOMType::UTF32BE:
      return std::string("\x00\x00\xFE\xFF", 4);
    case kelINIBOMType::None:
      break;
    }
    return {};
  }

  // Only the text is encoded; the byte-order mark is not included and comes from ByteOrderMark.
  // None and UTF8 return the text unchanged.
  std::string EncodeFromUTF8(std::string_view text, kelINIBOMType bom)
  {
    switch (bom)
    {
    case kelINIBOMType::UTF16LE:
    case kelINIBOMType::UTF16BE:
      return WriteCodeUnits(kelINICodeCvt<char16_t>::FromUTF8(text), bom == kelINIBOMType::UTF16BE);
    case kelINIBOMType::UTF32LE:
    case kelINIBOMType::UTF32BE:
      return WriteCodeUnits(kelINICodeCvt<char32_t>::FromUTF8(text), bom == kelINIBOMType::UTF32BE);
    case kelINIBOMType::None:
    case kelINIBOMType::UTF8:
      break;
    }
    return std::string(text);
  }
} // namespace kelINI
