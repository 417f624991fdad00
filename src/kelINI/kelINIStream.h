// An INI document: ordered sections of entries, read from and written to files in
// UTF-8, UTF-16 or UTF-32. Entries before the first header live in "KI_Global".
#pragma once

#include "kelINI/kelINISection.h"

#include <locale>
#include <string>
#include <vector>

namespace kelINI
{
  class kelINIStream
  {
  public:
    kelINIStream();

    // Adds the file's sections and entries to the document. False (with a message)
    // when the file cannot be read or is too short; syntax errors throw.
    bool ParseFile(const std::string& path);
    bool WriteFile(const std::string& path, bool spaced, kelINIBOMType bom);

    bool HasSection(std::string name) const;
    // The caller checks HasSection first.
    kelINISection& GetSection(std::string name);
    bool HasKey(std::string section, std::string key) const;
    unsigned GetNumberOfKeys(std::string section) const;
    std::string GetValue(std::string section, std::string key, const std::string& defaultValue) const;
    void SetValue(std::string section, std::string key, const std::string& value, bool quoted);

    std::string mLineEnding = "\r\n";
    char mCommentChar = ';';
    char mQuoteChar = '"';
    char mSeparatorChar = '=';
    std::locale mLocale = std::locale::classic();
    std::vector<kelINISection> mSections;

  private:
    const kelINISection* FindSection(const std::string& name) const;
    kelINISection* FindSection(const std::string& name);
    kelINISection& FindOrAppendSection(const std::string& name);

    void InterpretLines(const std::vector<std::string>& lines);
    std::string CompactLine(const std::string& line) const;
    void ReadSectionHeader(const std::string& line, std::string& currentSection, std::string& errors);
    void ReadKeyLine(const std::string& line, const std::string& currentSection, std::string& errors);
  };
} // namespace kelINI
