// Reading JSON text and BSON files, writing BSON.
#include "kelJSON/kelJSONStream.h"

#include "kelJSON/kelJSONCodeCvt.h"
#include "kelJSON/kelJSONTreeBuilder.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace kelJSON
{
  namespace
  {
    enum class TextEncoding
    {
      UTF8,
      UTF16LE,
      UTF16BE,
      UTF32LE,
      UTF32BE
    };

    struct DetectedEncoding
    {
      TextEncoding mEncoding = TextEncoding::UTF8;
      std::size_t mSkippedBytes = 0;
      // mSkippedBytes is the length of the byte-order mark to drop, and 0 when the encoding was
      // guessed from zero bytes.
      const char* mName = nullptr; // set when the file announces itself (mark or zero pattern)
    };

    DetectedEncoding DetectEncoding(const std::string& bytes)
    {
      // Fewer than four bytes are always taken as UTF-8 with nothing skipped.
      if (bytes.size() < 4)
        return {};
      const auto b = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
      if (b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF)
        return {TextEncoding::UTF8, 3, "UTF-8"};
      // FF FE 00 00 is tested before plain FF FE, so the UTF-32 mark wins over the UTF-16 one.
      if (b(0) == 0xFF && b(1) == 0xFE && b(2) == 0x00 && b(3) == 0x00)
        return {TextEncoding::UTF32LE, 4, "UTF-32 Little Endian"};
      if (b(0) == 0xFF && b(1) == 0xFE)
        return {TextEncoding::UTF16LE, 2, "UTF-16 Little Endian"};
      if (b(0) == 0xFE && b(1) == 0xFF)
        return {TextEncoding::UTF16BE, 2, "UTF-16 Big Endian"};
      if (b(0) == 0x00 && b(1) == 0x00 && b(2) == 0xFE && b(3) == 0xFF)
        return {TextEncoding::UTF32BE, 4, "UTF-32 Big Endian"};
      // Without a mark, the encoding is guessed from where zeros fall around the first ASCII
      // characters. For example, '{' '"' in UTF-16LE is 7B 00 22 00.
      if (b(0) == 0x00 && b(1) == 0x00 && b(2) == 0x00 && b(3) != 0x00)
        return {TextEncoding::UTF32BE, 0, "UTF-32 Big Endian"};
      if (b(0) == 0x00 && b(1) != 0x00 && b(2) == 0x00 && b(3) != 0x00)
        return {TextEncoding::UTF16BE, 0, "UTF-16 Big Endian"};
      if (b(0) != 0x00 && b(1) == 0x00 && b(2) == 0x00 && b(3) == 0x00)
        return {TextEncoding::UTF32LE, 0, "UTF-32 Little Endian"};
      if (b(0) != 0x00 && b(1) == 0x00 && b(2) != 0x00 && b(3) == 0x00)
        return {TextEncoding::UTF16LE, 0, "UTF-16 Little Endian"};
      return {};
    }

    // Gathers whole code units of the given width; an incomplete unit at the end is dropped.
    template <typename CodeUnit>
    std::basic_string<CodeUnit> ReadCodeUnits(const std::string& bytes, std::size_t offset, bool bigEndian)
    {
      constexpr std::size_t width = sizeof(CodeUnit);
      std::basic_string<CodeUnit> units;
      // offset never exceeds the size, because a nonzero offset needs at least four bytes in
      // DetectEncoding.
      units.reserve((bytes.size() - offset) / width);
      for (std::size_t i = offset; i + width <= bytes.size(); i += width)
      {
        std::uint32_t unit = 0;
        for (std::size_t k = 0; k < width; ++k)
        {
          // Big-endian takes the first byte as the most significant one. Little-endian reads the
          // unit's bytes from last to first, so 7B 00 gives 0x007B.
          const auto byte = static_cast<unsigned char>(bytes[i + (bigEndian ? k : width - 1 - k)]);
          unit = unit << 8 | byte;
        }
        units.push_back(static_cast<CodeUnit>(unit));
      }
      return units;
    }

    std::string DecodeText(const std::string& bytes, const DetectedEncoding& detected)
    {
      switch (detected.mEncoding)
      {
      case TextEncoding::UTF16LE:
      case TextEncoding::UTF16BE:
        return kelJSONCodeCvt<char16_t>::ToUTF8(ReadCodeUnits<char16_t>(
            bytes, detected.mSkippedBytes, detected.mEncoding == TextEncoding::UTF16BE));
      case TextEncoding::UTF32LE:
      case TextEncoding::UTF32BE:
        return kelJSONCodeCvt<char32_t>::ToUTF8(ReadCodeUnits<char32_t>(
            bytes, detected.mSkippedBytes, detected.mEncoding == TextEncoding::UTF32BE));
      case TextEncoding::UTF8:
        break;
      }
      // UTF-8 text is passed on without validation, only stripped of its mark.
      return bytes.substr(detected.mSkippedBytes);
    }

    bool ReadWholeFile(const std::string& path, std::string& bytes)
    {
      std::error_code error;
      // The error_code overload keeps a missing path from throwing. Opening the file then fails
      // instead.
      if (std::filesystem::is_directory(path, error))
        return false;
      // Opening at the end lets tellg report the size before rewinding for one read of the whole
      // file.
      std::ifstream file(path, std::ios::binary | std::ios::ate);
      if (!file)
        return false;
      const std::streamoff size = file.tellg();
      if (size < 0)
        return false;
      bytes.resize(static_cast<std::size_t>(size));
      file.seekg(0);
      return static_cast<bool>(file.read(bytes.data(), size));
    }
  } // namespace

  bool kelJSONStream::ParseFile(const std::string& path, kelJSONData& target, kelJSONType type)
  {
    const bool isBSON = type == kelJSONType::BSON;
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
    {
      std::cout << (isBSON ? "Unable to parse BSON file: " : "Unable to parse JSON file: ") << path << "\n";
      // Each failure path resets target to Null, so a caller never sees a stale tree after false.
      target = kelJSONData(kelJSONDataType::Null);
      return false;
    }
    if (bytes.empty())
    {
      std::cout << (isBSON ? "BSON file is empty!\n" : "JSON file is empty!\n");
      target = kelJSONData(kelJSONDataType::Null);
      return false;
    }

    std::string text;
    if (isBSON)
    {
      // A BSON file is turned into JSON text and then parsed by the same path as a JSON file. An
      // empty result marks failure.
      text = ConvertBSONToJSON(kelJSONBytes(bytes.begin(), bytes.end()));
      if (text.empty())
      {
        std::cout << "Unable to parse BSON file: " << path << "\n";
        target = kelJSONData(kelJSONDataType::Null);
        return false;
      }
    }
    else
    {
      const DetectedEncoding detected = DetectEncoding(bytes);
      if (detected.mName)
        std::cout
            << "File starts with " << detected.mName
            << " BOM! Please note that the BOM will be skipped, and removed in case the file gets saved!\n";
      text = DecodeText(bytes, detected);
    }
    return ParseContent(text, target);
  }

  namespace
  {
    // Builds while the text is tokenized. An error of the builder waits until the whole
    // text is tokenized, so errors of the text itself come first, as when all tokens are
    // queued before building.
    class DeferringBuilder : public kelJSONTokenSink
    {
    public:
      void Take(kelJSONTokenValue& token) override
      {
        // After the first builder error, later tokens are dropped, but tokenizing still runs to
        // the end.
        if (mError)
          return;
        try
        {
          mBuilder.Take(token);
        }
        catch (...)
        {
          mError = std::current_exception();
        }
      }

      bool Finish(kelJSONData& target)
      {
        // The stored error is raised only when Tokenize succeeded. If Tokenize returns false,
        // ParseContent never calls this, and the builder's error is discarded.
        if (mError)
          std::rethrow_exception(mError);
        return mBuilder.Finish(target);
      }

    private:
      kelJSONTreeBuilder mBuilder;
      std::exception_ptr mError;
    };
  } // namespace

  bool kelJSONStream::ParseContent(std::string_view content, kelJSONData& target)
  {
    // Tokens are streamed into the builder here, so mTokens is only cleared, not filled for later.
    mTokens.clear();
    DeferringBuilder builder;
    if (Tokenize(content, builder) && builder.Finish(target))
      return true;
    // Exceptions skip this reset and propagate, leaving target as it was.
    target = kelJSONData(kelJSONDataType::Null);
    return false;
  }

  bool kelJSONStream::ParseJSONContents(kelJSONData& target)
  {
    kelJSONTreeBuilder builder;
    // Builds from tokens queued earlier in mTokens and then empties the queue. The tokens are
    // passed by non-const reference, so Take may modify them.
    for (kelJSONTokenValue& token : mTokens)
      builder.Take(token);
    mTokens.clear();
    return builder.Finish(target);
  }
} // namespace kelJSON
