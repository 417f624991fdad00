// A named INI section: its entries in file order and the comment after its header.
#pragma once

#include "kelINI/kelINIData.h"

#include <optional>
#include <string>
#include <vector>

namespace kelINI
{
  struct kelINISection
  {
    std::string mName;
    std::optional<std::string> mComment;
    std::vector<kelINIData> mEntries;
    unsigned mCommentCount = 0;
    unsigned mEmptyLineCount = 0;

    // Replaces the value of an existing key or appends a new pair.
    void SetKeyValuePair(std::string key, const std::string& value, bool quoted);
    // The entry with the key, or the end of the entry list.
    std::vector<kelINIData>::iterator GetKeyValuePair(std::string key);
    void SetArrayEntry(std::string key, const std::string& value, bool quoted, bool hasComment,
                       const std::string& comment, const std::string& elementName, bool named);
    // Both leave the section unchanged when the key is already used.
    void SetComment(std::string key, const std::string& comment, const kelINIPosition& position,
                    std::optional<std::string> anchor = std::nullopt);
    void SetEmptyLine(std::string key, const kelINIPosition& position,
                      std::optional<std::string> anchor = std::nullopt);

  private:
    void InsertEntry(kelINIData entry, const kelINIPosition& position,
                     const std::optional<std::string>& anchor);
  };
} // namespace kelINI
