// Feeds arbitrary bytes to the JSON reader, as text in memory and as a file (so the
// encoding detection runs too), and checks that escaping and reading agree.
#include "kelJSON/kelJSONStream.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
  // Well-formed UTF-8 without NUL: the texts the escaper and the reader must agree on.
  bool IsCleanUTF8(std::string_view text)
  {
    std::size_t i = 0;
    while (i < text.size())
    {
      const auto lead = static_cast<unsigned char>(text[i]);
      if (lead == 0)
        return false;
      // 0xxxxxxx leads one byte, 110xxxxx two, 1110xxxx three and 11110xxx four. A continuation
      // byte or 0xF8 and above as a lead gives 0 and is refused.
      std::size_t length = lead < 0x80             ? 1
                           : (lead & 0xE0) == 0xC0 ? 2
                           : (lead & 0xF0) == 0xE0 ? 3
                           : (lead & 0xF8) == 0xF0 ? 4
                                                   : 0;
      if (length == 0 || i + length > text.size())
        return false;
      // The mask keeps the payload bits of the lead, 0x1F for two bytes. Example: C3 A9 gives
      // 0x03, then 0x03 << 6 | 0x29 = 0xE9.
      std::uint32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
      for (std::size_t k = 1; k < length; ++k)
      {
        const auto byte = static_cast<unsigned char>(text[i + k]);
        if ((byte & 0xC0) != 0x80)
          return false;
        codePoint = codePoint << 6 | (byte & 0x3F);
      }
      // Refuses overlong forms, such as C0 80 decoding to 0 below 0x80, as well as surrogates and
      // values past 0x10FFFF.
      const std::uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
      if (codePoint < minimum[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return false;
      i += length;
    }
    return true;
  }

  void CheckEscapingRoundTrip(std::string_view text)
  {
    if (!IsCleanUTF8(text))
      return;
    kelJSON::kelJSONStream stream;
    kelJSON::kelJSONData parsed;
    // Wrapping the escaped text in an array gives the reader a whole document; its only element
    // must come back equal to the original text.
    const std::string document = "[\"" + kelJSON::kelJSONStream::ConvertToEscapedString(text) + "\"]";
    if (!stream.ParseContent(document, parsed) || parsed[0].toString() != text)
      __builtin_trap();
  }

  const std::string& ScratchFile()
  {
    // The process id in the name keeps parallel fuzzing processes off each other's file.
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("fuzz_json_text_" + std::to_string(getpid()) + ".json"))
            .string();
    return path;
  }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kelJSON::kelJSONStream stream;
  kelJSON::kelJSONData target;
  try
  {
    // Only faults count here; the parse result is dropped and target is reused below.
    stream.ParseContent(text, target);
  }
  catch (const std::exception&)
  {
  }

  // Written in binary, so the file reader and its encoding detection see the exact bytes.
  std::ofstream(ScratchFile(), std::ios::binary | std::ios::trunc)
      .write(text.data(), static_cast<std::streamsize>(size));
  try
  {
    // Only an object goes to the BSON writer, since a BSON document is an object at its top.
    if (stream.ParseFile(ScratchFile(), target, kelJSON::kelJSONType::JSON) &&
        target.mType == kelJSON::kelJSONDataType::Object)
    {
      kelJSON::kelJSONBytes body;
      stream.ConvertJSONToBSON(target, body);
    }
  }
  catch (const std::exception&)
  {
  }

  // Runs on every input, whatever the parses above returned.
  CheckEscapingRoundTrip(text);
  return 0;
}
