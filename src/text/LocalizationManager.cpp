// Reading the languages and looking texts up.
#include "text/LocalizationManager.h"

#include "kelJSON/kelJSONData.h"
#include "kelJSON/kelJSONStream.h"

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <stdexcept>
#include <utility>

namespace Vellmarch
{
  namespace
  {
    // Turns a failed check into an exception, which Init's catch then prefixes with the list file
    // context.
    void Require(bool condition, const char* message)
    {
      if (!condition)
        throw std::runtime_error(message);
    }
  }

  const std::string LocalizationManager::LanguageFolder = "data/base/localizations/";
  const std::string LocalizationManager::FallbackLanguageID = "english";

  // State is cleared first, so a second Init replaces everything; if the list cannot be parsed it
  // returns with no languages and no sections, and the requested ID is left unchecked.
  void LocalizationManager::Init(const std::string& languageListPath, const std::string& languageID)
  {
    mLanguageID = languageID;
    mSections.clear();
    mLanguages.clear();

    try
    {
      kelJSON::kelJSONData list;
      if (!kelJSON::kelJSONStream().ParseFile(languageListPath, list, kelJSON::kelJSONType::JSON))
        return;

      // Ordered by file name, which is the order the files are read in.
      std::map<std::string, std::string> languageOfFile;
      for (std::size_t index = 0; index < list.arraySize(); ++index)
      {
        const kelJSON::kelJSONData& entry = std::as_const(list)[index];
        Require(entry.contains("FileName"), "FileName property is needed for language file!");
        Require(entry.contains("LanguageID"), "LanguageID property is needed for language file!");
        Require(entry.contains("LanguageName"), "LanguageName property is needed for language file!");
        const std::string fileName = entry["FileName"].toString();
        const std::string id = entry["LanguageID"].toString();
        const std::string name = entry["LanguageName"].toString();
        Require(!fileName.empty(), "The file name must not be empty!");
        Require(!id.empty(), "The language ID must not be empty!");
        Require(!name.empty(), "The language name must not be empty!");

        // try_emplace keeps the first ID for a file named twice, so each file is loaded once;
        // mLanguages still gets every entry, duplicates included.
        languageOfFile.try_emplace(fileName, id);
        mLanguages.emplace_back(id, name);
      }

      // Otherwise the first text shown would stop the game.
      if (!IsListed(mLanguageID) && mLanguageID != FallbackLanguageID)
      {
        std::cerr << "Language ID \"" << mLanguageID << "\" is not in the language list, using \""
                  << FallbackLanguageID << "\"!\n";
        mLanguageID = FallbackLanguageID;
      }

      // Language files are read only after the whole list has passed its checks, so a malformed
      // entry throws before any file is loaded.
      for (const auto& [fileName, id] : languageOfFile)
        LoadLanguageFile(fileName, id);
    }
    catch (const std::exception& error)
    {
      // The inner message follows the prefix; an error from LoadLanguageFile arrives here already
      // prefixed, so it carries both contexts.
      throw std::runtime_error(std::string("Error while parsing language definition JSON file: ") + error.what());
    }
  }

  // Linear scan over the list entries; a duplicated ID still counts as listed.
  bool LocalizationManager::IsListed(const std::string& languageID) const
  {
    return std::any_of(mLanguages.begin(), mLanguages.end(),
                       [&](const Language& language) { return language.first == languageID; });
  }

  void LocalizationManager::LoadLanguageFile(const std::string& fileName, const std::string& languageID)
  {
    try
    {
      kelJSON::kelJSONData sections;
      // The reader reports a missing or broken file itself; that language just has no texts.
      if (!kelJSON::kelJSONStream().ParseFile(LanguageFolder + fileName, sections, kelJSON::kelJSONType::JSON))
        return;

      for (std::size_t sectionIndex = 0; sectionIndex < sections.arraySize(); ++sectionIndex)
      {
        const kelJSON::kelJSONData& section = std::as_const(sections)[sectionIndex];
        const kelJSON::kelJSONData& itemList = section["Items"];
        ItemMap items;
        for (std::size_t itemIndex = 0; itemIndex < itemList.arraySize(); ++itemIndex)
          items.try_emplace(itemList[itemIndex]["ID"].toString(), itemList[itemIndex]["Value"].toString());
        // A section name met again for the same language, in this file or an earlier one, keeps
        // the items stored first.
        mSections.try_emplace(SectionKey(languageID, section["SectionName"].toString()), std::move(items));
      }
    }
    catch (const std::exception& error)
    {
      throw std::runtime_error("Error while parsing language JSON file (" + fileName + "): " + error.what());
    }
  }

  // Looks only in the current language and never falls back to another one, so a section missing
  // there throws even if another language has it.
  const LocalizationManager::ItemMap& LocalizationManager::FindSection(const std::string& sectionName) const
  {
    const auto found = mSections.find(SectionKey(mLanguageID, sectionName));
    if (found == mSections.end())
      throw std::runtime_error("Section with the name \"" + sectionName + "\" (Language ID: \"" + mLanguageID +
                               "\") could not be found!");
    return found->second;
  }

  std::string LocalizationManager::GetString(const std::string& sectionName, const std::string& itemID) const
  {
    const ItemMap& items = FindSection(sectionName);
    const auto found = items.find(itemID);
    if (found == items.end())
      throw std::runtime_error("Item with the ID \"" + itemID + "\" could not be found!");
    return found->second;
  }

  // Returns a copy, so the caller's items stay valid even if Init later clears the sections.
  LocalizationManager::ItemMap LocalizationManager::GetSectionItems(const std::string& sectionName) const
  {
    return FindSection(sectionName);
  }
}
