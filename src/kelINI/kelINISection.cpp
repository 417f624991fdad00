// One INI section and its entries.
#include "kelINI/kelINISection.h"

#include <algorithm>
#include <stdexcept>

namespace kelINI
{
  // Linear search for the first entry with this key, whatever its type, so comment and empty-line
  // keys such as KI_C_1 match too.
  std::vector<kelINIData>::iterator kelINISection::GetKeyValuePair(std::string key)
  {
    return std::find_if(mEntries.begin(), mEntries.end(),
                        [&key](const kelINIData& entry) { return entry.mKey == key; });
  }

  // A new key is appended at the end; an existing entry keeps its position and inline comment and
  // gets only the new value and quote flag.
  void kelINISection::SetKeyValuePair(std::string key, const std::string& value, bool quoted)
  {
    auto entry = GetKeyValuePair(key);
    if (entry == mEntries.end())
    {
      mEntries.push_back(
          {kelINIDataType::KeyValuePair, std::move(key), value, std::nullopt, quoted, false, {}});
      return;
    }
    entry->mValue = value;
    entry->mQuoted = quoted;
  }

  void kelINISection::SetArrayEntry(std::string key, const std::string& value, bool quoted, bool hasComment,
                                    const std::string& comment, const std::string& elementName, bool named)
  {
    // The array container is created by its first element and takes its named flag from it; later
    // elements do not change that flag, and the writer uses only the container's flag.
    auto entry = GetKeyValuePair(key);
    if (entry == mEntries.end())
    {
      mEntries.push_back({kelINIDataType::Array, std::move(key), {}, std::nullopt, false, named, {}});
      entry = std::prev(mEntries.end());
    }
    // Anonymous elements get an empty key.
    kelINIData element{kelINIDataType::KeyValuePair,
                       named ? elementName : std::string(),
                       value,
                       std::nullopt,
                       quoted,
                       false,
                       {}};
    if (hasComment)
      element.SetInlineComment(comment);
    entry->mElements.push_back(std::move(element));
  }

  void kelINISection::SetComment(std::string key, const std::string& comment, const kelINIPosition& position,
                                 std::optional<std::string> anchor)
  {
    // A key already in use makes the call do nothing, without an error.
    if (GetKeyValuePair(key) != mEntries.end())
      return;
    InsertEntry({kelINIDataType::Comment, std::move(key), comment, std::nullopt, false, false, {}}, position,
                anchor);
  }

  void kelINISection::SetEmptyLine(std::string key, const kelINIPosition& position,
                                   std::optional<std::string> anchor)
  {
    if (GetKeyValuePair(key) != mEntries.end())
      return;
    InsertEntry({kelINIDataType::EmptyLine, std::move(key), {}, std::nullopt, false, false, {}}, position,
                anchor);
  }

  void kelINISection::InsertEntry(kelINIData entry, const kelINIPosition& position,
                                  const std::optional<std::string>& anchor)
  {
    switch (position)
    {
    case kelINIPosition::Top:
      mEntries.insert(mEntries.begin(), std::move(entry));
      return;
    case kelINIPosition::Bottom:
      mEntries.push_back(std::move(entry));
      return;
    case kelINIPosition::Before:
    case kelINIPosition::After:
      break;
    }
    // Before and After need an anchor; without one the empty key is looked up, and a key that no
    // entry has throws.
    const std::string anchorKey = anchor.value_or(std::string());
    auto found = GetKeyValuePair(anchorKey);
    if (found == mEntries.end())
      throw std::runtime_error("\"" + anchorKey + "\" could not be found!");
    // When the anchor is the last entry, ++found is end(), so the insert appends.
    if (position == kelINIPosition::After)
      ++found;
    mEntries.insert(found, std::move(entry));
  }
} // namespace kelINI
