// Every text the game shows, looked up by section and item id in the current language.
// All languages are read once at start, so the language can change at run time.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Vellmarch
{
  class LocalizationManager
  {
  public:
    // Item id to text, ordered by id.
    using ItemMap = std::map<std::string, std::string>;
    // Language id and the name shown to the player.
    using Language = std::pair<std::string, std::string>;

    // The folder that holds the language files named in the language list.
    static const std::string LanguageFolder;

    // The language used when the one asked for is not in the language list.
    static const std::string FallbackLanguageID;

    // Reads the language list and every language file it names. A list that cannot be
    // read loads nothing; a malformed list or language file throws. A language the
    // list does not name is replaced by the fallback, with a line on standard error.
    void Init(const std::string& languageListPath, const std::string& languageID);

    // Throw when the current language has no such section or item.
    std::string GetString(const std::string& sectionName, const std::string& itemID) const;
    ItemMap GetSectionItems(const std::string& sectionName) const;

    // In the order of the language list.
    const std::vector<Language>& GetLanguages() const { return mLanguages; }
    const std::string& GetLanguageID() const { return mLanguageID; }
    void SetLanguageID(const std::string& languageID) { mLanguageID = languageID; }

  private:
    using SectionKey = std::pair<std::string, std::string>;

    bool IsListed(const std::string& languageID) const;
    void LoadLanguageFile(const std::string& fileName, const std::string& languageID);
    const ItemMap& FindSection(const std::string& sectionName) const;

    std::string mLanguageID;
    // (language id, section name) to the section's items.
    std::map<SectionKey, ItemMap> mSections;
    std::vector<Language> mLanguages;
  };
}
