// The INI document: reading and writing files in any UTF encoding.
#include "kelINI/kelINIStream.h"

#include <algorithm>
#include <stdexcept>

namespace kelINI
{
  kelINIStream::kelINIStream()
  {
    // The global section is created first, so it leads mSections and is written before any header.
    mSections.push_back({"KI_Global", std::nullopt, {}, 0, 0});
  }

  // Exact, case-sensitive match on the first section with the name.
  const kelINISection* kelINIStream::FindSection(const std::string& name) const
  {
    const auto found = std::find_if(mSections.begin(), mSections.end(),
                                    [&name](const kelINISection& section) { return section.mName == name; });
    return found == mSections.end() ? nullptr : &*found;
  }

  kelINISection* kelINIStream::FindSection(const std::string& name)
  {
    const auto found = std::find_if(mSections.begin(), mSections.end(),
                                    [&name](const kelINISection& section) { return section.mName == name; });
    return found == mSections.end() ? nullptr : &*found;
  }

  // The returned reference, like pointers from FindSection and GetSection, becomes invalid when a
  // later push_back reallocates mSections.
  kelINISection& kelINIStream::FindOrAppendSection(const std::string& name)
  {
    if (kelINISection* section = FindSection(name))
      return *section;
    mSections.push_back({name, std::nullopt, {}, 0, 0});
    return mSections.back();
  }

  bool kelINIStream::HasSection(std::string name) const
  {
    return FindSection(name) != nullptr;
  }

  kelINISection& kelINIStream::GetSection(std::string name)
  {
    if (kelINISection* section = FindSection(name))
      return *section;
    throw std::runtime_error("\"" + name + "\" could not be found!");
  }

  bool kelINIStream::HasKey(std::string section, std::string key) const
  {
    const kelINISection* found = FindSection(section);
    if (!found)
      return false;
    // Synthesized keys of comments and empty lines count as keys here.
    return std::any_of(found->mEntries.begin(), found->mEntries.end(),
                       [&key](const kelINIData& entry) { return entry.mKey == key; });
  }

  unsigned kelINIStream::GetNumberOfKeys(std::string section) const
  {
    const kelINISection* found = FindSection(section);
    // Counts every entry, comments and empty lines included, and an array once; a missing section
    // gives 0.
    return found ? static_cast<unsigned>(found->mEntries.size()) : 0;
  }

  std::string kelINIStream::GetValue(std::string section, std::string key,
                                     const std::string& defaultValue) const
  {
    const kelINISection* found = FindSection(section);
    if (!found)
      return defaultValue;
    const auto entry = std::find_if(found->mEntries.begin(), found->mEntries.end(),
                                    [&key](const kelINIData& data) { return data.mKey == key; });
    // An array entry yields its own value, which stays empty; its elements are not looked at.
    return entry == found->mEntries.end() ? defaultValue : entry->mValue;
  }

  void kelINIStream::SetValue(std::string section, std::string key, const std::string& value, bool quoted)
  {
    // Creates the section when it is missing.
    FindOrAppendSection(section).SetKeyValuePair(std::move(key), value, quoted);
  }
} // namespace kelINI
