// Writing INI sections and entries back as text.
#include "kelINI/kelINIEncoding.h"
#include "kelINI/kelINIEscaping.h"
#include "kelINI/kelINIStream.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace kelINI
{
  namespace
  {
    // Writes text lines in the chosen encoding; every line but the first starts on a new line.
    class LineWriter
    {
    public:
      LineWriter(std::ofstream& file, kelINIBOMType bom, const std::string& lineEnding)
          : mFile(file), mBOM(bom), mLineEnding(lineEnding)
      {
        // The byte order mark is written as is, before any text, without going through the
        // encoder.
        Write(ByteOrderMark(bom), false);
      }

      void Line(const std::string& text)
      {
        // The line ending goes before each line except the first, so Line("a") then Line("b")
        // writes a, ending, b, and Line alone never ends the file with a line ending.
        Write((mWroteText ? mLineEnding : std::string()) + text, true);
        mWroteText = true;
      }

      // Does not mark text as written; in spaced mode this ending plus the one before the next
      // line make a blank line.
      void LineEnding() { Write(mLineEnding, true); }

    private:
      void Write(const std::string& text, bool encode)
      {
        // Each piece is converted from UTF-8 to the encoding of mBOM on its own.
        const std::string bytes = encode ? EncodeFromUTF8(text, mBOM) : text;
        mFile.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      }

      std::ofstream& mFile;
      kelINIBOMType mBOM;
      // Refers to the stream's mLineEnding; the writer lives only within WriteFile.
      const std::string& mLineEnding;
      bool mWroteText = false;
    };

    std::string Bracketed(const std::string& text)
    {
      std::string bracketed(1, '[');
      bracketed += text;
      bracketed += ']';
      return bracketed;
    }

    bool IsGlobalSection(const kelINISection& section)
    {
      // The global section is recognized in both spellings and never gets a header.
      return section.mName == "KI_Global" || section.mName == "ki_global";
    }
  } // namespace

  bool kelINIStream::WriteFile(const std::string& path, bool spaced, kelINIBOMType bom)
  {
    std::ofstream file(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    if (!file)
    {
      std::cout << "Unable to write INI file: " << path;
      return false;
    }
    LineWriter writer(file, bom, mLineEnding);
    const std::string space = spaced ? " " : "";
    const auto commentText = [&](const std::string& comment)
    { return std::string(1, mCommentChar) + " " + ConvertToEscapedString(comment); };
    const auto valueText = [&](const kelINIData& data)
    {
      std::string text = space + mSeparatorChar + space;
      const std::string value = ConvertToEscapedString(data.mValue);
      // ConvertToEscapedString escapes quotes, so a quote inside the value cannot close it when
      // read back. Spaced output looks like key = "v" ; note.
      text += data.mQuoted ? mQuoteChar + value + mQuoteChar : value;
      if (data.mInlineComment)
        text += space + commentText(*data.mInlineComment);
      return text;
    };

    for (const kelINISection& section : mSections)
    {
      if (IsGlobalSection(section))
      {
        // An empty global section writes nothing at all.
        if (section.mEntries.empty())
          continue;
      }
      else
      {
        std::string header = Bracketed(ConvertToEscapedString(section.mName));
        if (section.mComment)
          header += space + commentText(*section.mComment);
        if (spaced && section.mEntries.empty())
          header += mLineEnding;
        writer.Line(header);
      }

      for (const kelINIData& entry : section.mEntries)
      {
        switch (entry.mType)
        {
        case kelINIDataType::EmptyLine:
          writer.Line("");
          break;
        case kelINIDataType::Comment:
          writer.Line(commentText(entry.mValue));
          break;
        case kelINIDataType::KeyValuePair:
          writer.Line(ConvertToEscapedString(entry.mKey) + valueText(entry));
          break;
        case kelINIDataType::Array:
          for (const kelINIData& element : entry.mElements)
          {
            const std::string elementName =
                entry.mNamedElements ? Bracketed(ConvertToEscapedString(element.mKey)) : "[]";
            writer.Line(ConvertToEscapedString(entry.mKey) + elementName + valueText(element));
          }
          break;
        }
      }
      if (spaced && !section.mEntries.empty())
        writer.LineEnding();
    }
    return true;
  }
} // namespace kelINI
