// Reading INI text into sections and entries.
#include "kelINI/kelINIEncoding.h"
#include "kelINI/kelINIEscaping.h"
#include "kelINI/kelINIStream.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>

namespace kelINI
{
  namespace
  {
    // Files with fewer bytes are refused by ParseFile with a message, after its separate
    // empty-file check and before any decoding.
    constexpr std::size_t MinimumFileSize = 6;

    // Reading accepts both characters as comment starts, whatever mCommentChar the writer uses.
    bool IsCommentChar(char c)
    {
      return c == ';' || c == '#';
    }

    bool IsQuote(char c)
    {
      return c == '"' || c == '\'';
    }

    // Removes at most one space, so "  note" becomes " note"; this undoes the single space the
    // writer puts after a comment character.
    std::string WithoutLeadingSpace(std::string text)
    {
      if (!text.empty() && text.front() == ' ')
        text.erase(0, 1);
      return text;
    }

    // The error_code overload keeps is_directory from throwing, so a missing path is not taken for
    // a directory and fails at the open below instead.
    bool ReadWholeFile(const std::string& path, std::string& bytes)
    {
      std::error_code error;
      if (std::filesystem::is_directory(std::filesystem::path(path), error))
        return false;
      // Opening at the end lets tellg report the size in bytes.
      std::ifstream file(std::filesystem::path(path), std::ios::binary | std::ios::ate);
      if (!file)
        return false;
      const std::streamoff size = file.tellg();
      // tellg returns -1 on failure, which the cast below would turn into a huge size.
      if (size < 0)
        return false;
      bytes.resize(static_cast<std::size_t>(size));
      file.seekg(0);
      // A read of fewer than size bytes fails the stream, so the function then returns false.
      return static_cast<bool>(file.read(bytes.data(), size));
    }

    // Reports the characters that belong to sections or comments when found in a key.
    void CheckKeyText(const std::string& text, std::string& errors)
    {
      for (std::size_t i = 0; i < text.size(); ++i)
      {
        // A backslash skips the character after it, so an escaped '[' or ';' passes; each bad
        // character adds its own message, so "a[b;" yields two.
        if (text[i] == '\\')
          ++i;
        else if (text[i] == '[')
          errors += "Start section tag within key tag!\n";
        else if (text[i] == ']')
          errors += "Close section tag within key tag!\n";
        else if (IsCommentChar(text[i]))
          errors += "Found comment tag within key tag!\n";
      }
    }

    struct ParsedValue
    {
      // Still holds the backslash escape pairs; UnescapeText resolves them later.
      std::string mValue;
      // True only for a value whose opening quote was also closed.
      bool mQuoted = false;
      // Set whenever a comment character ended the value, even with nothing after it, so it may
      // hold an empty string: "5;" gives an empty comment.
      std::optional<std::string> mComment;
    };

    // The text after the separator: a quoted or plain value and an optional inline comment.
    // Escape pairs are kept here and resolved by the caller.
    ParsedValue ParseValue(const std::string& text, std::string& errors)
    {
      ParsedValue parsed;
      std::size_t i = 0;
      if (!text.empty() && IsQuote(text.front()))
      {
        const char quote = text.front();
        bool closed = false;
        for (i = 1; i < text.size(); ++i)
        {
          // An escape pair is copied whole, so an escaped quote does not end the value; a
          // backslash as the last character falls through and is kept as a plain character.
          if (text[i] == '\\' && i + 1 < text.size())
          {
            parsed.mValue.append(text, i++, 2);
            continue;
          }
          if (text[i] == quote)
          {
            closed = true;
            // Steps past the closing quote so the loop below starts at the text after it.
            ++i;
            break;
          }
          parsed.mValue += text[i];
        }
        // Without a closing quote the error makes the caller store nothing for the line.
        if (!closed)
        {
          errors += "String end tag not defined!\n";
          return parsed;
        }
        parsed.mQuoted = true;
      }

      // Text after a closing quote joins the value; quotes inside a plain value are kept
      // as ordinary characters.
      for (; i < text.size(); ++i)
      {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size())
        {
          parsed.mValue.append(text, i++, 2);
        }
        else if (c == '[')
        {
          // Brackets only add errors and the scan goes on, so every problem in the value is
          // reported together.
          errors += "Start section tag within value tag!\n";
        }
        else if (c == ']')
        {
          errors += "Close section tag within value tag!\n";
        }
        else if (IsCommentChar(c))
        {
          // Everything after the comment character is the comment, escapes included; for "5; note"
          // the value is "5" and the comment "note".
          parsed.mComment = WithoutLeadingSpace(text.substr(i + 1));
          break;
        }
        else
        {
          parsed.mValue += c;
        }
      }
      return parsed;
    }
  } // namespace

  bool kelINIStream::ParseFile(const std::string& path)
  {
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
    {
      std::cout << "Unable to open INI file: " << path << "\n";
      return false;
    }
    if (bytes.empty())
    {
      std::cout << "INI file is empty!\n";
      return false;
    }
    if (bytes.size() < MinimumFileSize)
    {
      std::cout << "INI file cannot be smaller than 6 bytes! (Size in bytes: " << bytes.size() << ")\n";
      return false;
    }

    // mName is set only when the bytes start with a BOM; decoding to UTF-8 happens either way.
    const kelINIDetectedEncoding detected = DetectEncoding(bytes);
    if (detected.mName)
      std::cout
          << "INI file starts with " << detected.mName
          << " BOM! Please note that by default the BOM will be skipped, and removed in case the INI file "
             "gets saved and the BOM was not specified!\n";
    // Text is decoded to UTF-8 before the \x escapes are resolved and lines split; syntax errors
    // thrown by InterpretLines reach the caller.
    InterpretLines(DecodeEscapesAndSplitLines(DecodeToUTF8(bytes, detected)));
    return true;
  }

  void kelINIStream::InterpretLines(const std::vector<std::string>& lines)
  {
    std::string currentSection = "KI_Global";
    for (const std::string& line : lines)
    {
      // Whitespace outside quoted values is gone, so the first character of compact decides the
      // kind of line.
      const std::string compact = CompactLine(line);
      std::string errors;
      if (compact.empty())
      {
        kelINISection& section = FindOrAppendSection(currentSection);
        // Empty lines and comments get keys KI_EL_n and KI_C_n; the counter is raised first, so
        // numbering starts at 1, and since counters live in the section a second ParseFile into
        // the same document continues the numbering.
        section.SetEmptyLine("KI_EL_" + std::to_string(++section.mEmptyLineCount), kelINIPosition::Bottom);
      }
      else if (IsCommentChar(compact.front()))
      {
        kelINISection& section = FindOrAppendSection(currentSection);
        section.SetComment("KI_C_" + std::to_string(++section.mCommentCount),
                           UnescapeText(WithoutLeadingSpace(compact.substr(1))), kelINIPosition::Bottom);
      }
      else if (compact.front() == '[')
      {
        ReadSectionHeader(compact, currentSection, errors);
      }
      else
      {
        ReadKeyLine(compact, currentSection, errors);
      }
      // Each handler returns before changing the document when it found errors, so the throw
      // leaves every earlier line stored and the faulty line out.
      if (!errors.empty())
        throw std::runtime_error("Error while reading INI file: " + errors);
    }
    // Makes sure the section of the last header exists even when no line after it created it.
    FindOrAppendSection(currentSection);
  }

  std::string kelINIStream::CompactLine(const std::string& line) const
  {
    // Only a quote that opens a value protects blanks and comment characters; a quote
    // inside a plain value is an ordinary character, as the writer escapes it.
    std::string compact;
    compact.reserve(line.size());
    // separatorSeen turns on at the first '=' or ':', valueStarted at the first kept character
    // after it; only a quote met while the first is on and the second off opens a protected
    // stretch.
    bool separatorSeen = false;
    bool valueStarted = false;
    char openQuote = 0;
    for (std::size_t i = 0; i < line.size(); ++i)
    {
      const char c = line[i];
      if (c == '\\' && i + 1 < line.size())
      {
        // Escape pairs are copied whole so an escaped blank, quote or comment character is neither
        // dropped nor acted on; a pair after the separator starts the value.
        compact.append(line, i++, 2);
        valueStarted = separatorSeen;
        continue;
      }
      if (openQuote)
      {
        compact += c;
        if (c == openQuote)
          openQuote = 0;
        continue;
      }
      if (IsCommentChar(c))
      {
        // A comment keeps its blanks because the rest of the line is copied as is: key = "a b" ; c
        // becomes key="a b"; c.
        compact.append(line, i, std::string::npos);
        break;
      }
      // Blanks are classified by mLocale, the classic locale unless changed.
      if (std::isspace(c, mLocale))
        continue;
      // For key=a"b c" the 'a' already started the value, so the quote is ordinary and the result
      // is key=a"bc".
      if (separatorSeen && !valueStarted && IsQuote(c))
        openQuote = c;
      // A second '=' or ':' falls to the else branch and is an ordinary value character.
      if (!separatorSeen && (c == '=' || c == ':'))
        separatorSeen = true;
      else
        valueStarted = separatorSeen;
      compact += c;
    }
    return compact;
  }

  void kelINIStream::ReadSectionHeader(const std::string& line, std::string& currentSection,
                                       std::string& errors)
  {
    std::string name;
    std::optional<std::string> comment;
    bool closed = false;
    // Starts after the opening bracket; escape pairs stay in the name until UnescapeText.
    for (std::size_t i = 1; i < line.size(); ++i)
    {
      const char c = line[i];
      if (c == '\\' && i + 1 < line.size())
      {
        name.append(line, i++, 2);
      }
      else if (c == '[')
      {
        errors += "New section started within section tag!\n";
      }
      else if (c == ']')
      {
        closed = true;
      }
      else if (IsCommentChar(c))
      {
        // A comment is accepted only after the closing bracket; inside the name it is an error.
        if (closed)
          comment = WithoutLeadingSpace(line.substr(i + 1));
        else
          errors += "Found comment tag within section tag!\n";
        break;
      }
      else if (c != ' ')
      {
        name += c;
      }
    }
    if (!closed)
      errors += "Section end tag was not found!\n";
    // On any error the current section stays as it was.
    if (!errors.empty())
      return;

    currentSection = UnescapeText(name);
    // A header with a non-empty comment creates its section at once; a header without one clears
    // the comment an earlier header of the same name set, and does not create the section here.
    if (comment && !comment->empty())
      FindOrAppendSection(currentSection).mComment = UnescapeText(*comment);
    else if (kelINISection* existing = FindSection(currentSection))
      existing->mComment.reset();
  }

  void kelINIStream::ReadKeyLine(const std::string& line, const std::string& currentSection,
                                 std::string& errors)
  {
    // The compacted line has no blanks, so everything before the first '=' or ':' is the key.
    const std::size_t separator = line.find_first_of("=:");
    if (separator == std::string::npos)
    {
      errors += "No \"=\" or \":\" sign found!\n";
      return;
    }
    const std::string key = line.substr(0, separator);

    // name[] is an anonymous array element, name[element] a named one.
    std::string name = key;
    std::string elementName;
    bool isArray = false;
    bool named = false;
    // A key ending in ']' but not starting with '[' is an array element: "list[]" gives name list,
    // no element name and named false; "list[x]" gives element name x and named true.
    if (!key.empty() && key.front() != '[' && key.back() == ']')
    {
      const std::size_t open = key.find('[');
      if (open != std::string::npos)
      {
        isArray = true;
        named = open + 2 != key.size();
        name = key.substr(0, open);
        elementName = key.substr(open + 1, key.size() - open - 2);
      }
    }
    // Checked after the brackets are split off, so only brackets inside the name or element name
    // are errors.
    CheckKeyText(name, errors);
    CheckKeyText(elementName, errors);
    const ParsedValue parsed = ParseValue(line.substr(separator + 1), errors);
    if (!errors.empty())
      return;

    kelINISection& section = FindOrAppendSection(currentSection);
    const std::string value = UnescapeText(parsed.mValue);
    const std::string comment = parsed.mComment ? UnescapeText(*parsed.mComment) : std::string();
    if (isArray)
    {
      // Whether a comment was present is passed separately, because an empty comment string alone
      // cannot tell.
      section.SetArrayEntry(UnescapeText(name), value, parsed.mQuoted, parsed.mComment.has_value(), comment,
                            UnescapeText(elementName), named);
      return;
    }
    const std::string plainKey = UnescapeText(name);
    // A repeated key replaces the earlier value in place, keeping its position; the inline comment
    // is then set even when the line had none, as an empty string.
    section.SetKeyValuePair(plainKey, value, parsed.mQuoted);
    section.GetKeyValuePair(plainKey)->SetInlineComment(comment);
  }
} // namespace kelINI
