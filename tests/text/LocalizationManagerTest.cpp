/*
 * Tests LocalizationManager against language lists and files written into a temporary game folder
 * that the fixture makes the working directory, plus one test over the shipped files in the source
 * tree. They cover lookups and switching language at run time, the fallback to english for unknown
 * IDs, skipping of missing files, and the wrapped error messages for malformed lists and files.
 * InitError and LookupError turn a thrown runtime_error into its text so whole messages can be
 * compared.
 */
#include "text/LocalizationManager.h"

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Relative path, resolved against whatever working directory the fixture or test has set.
  const std::string ListPath = "data/base/localizations/languages.json";
  // Prefix that Init puts before every error from the list or a language file.
  const std::string DefinitionError = "Error while parsing language definition JSON file: ";

  std::string InitError(LocalizationManager& manager, const std::string& languageID = "english")
  {
    try
    {
      manager.Init(ListPath, languageID);
    }
    catch (const std::runtime_error& error)
    {
      return error.what();
    }
    return "";
  }

  std::string LookupError(const LocalizationManager& manager, const std::string& section, const std::string& id)
  {
    try
    {
      manager.GetString(section, id);
    }
    catch (const std::runtime_error& error)
    {
      return error.what();
    }
    return "";
  }

  // A game folder of its own, so the manager finds the language files where the game keeps them.
  class LocalizationTest : public ::testing::Test
  {
  protected:
    void WriteList(const std::string& json) { folder.Write(ListPath, json); }
    void WriteLanguage(const std::string& fileName, const std::string& json)
    {
      folder.Write(LocalizationManager::LanguageFolder + fileName, json);
    }

    TempDirectory folder;
    // Declared after folder, so it is built once the folder exists and destroyed before the folder
    // is removed.
    ScopedWorkingDirectory workingDirectory{folder.Path()};
    LocalizationManager manager;
  };

  const char* const TwoLanguages = R"([
    { "FileName": "en.json", "LanguageID": "english", "LanguageName": "English" },
    { "FileName": "de.json", "LanguageID": "german", "LanguageName": "Deutsch" }
  ])";

  TEST_F(LocalizationTest, LooksUpTextsOfTheCurrentLanguageAndSwitchesAtRunTime)
  {
    WriteList(TwoLanguages);
    WriteLanguage("en.json", R"([
      { "SectionName": "Menu", "Items": [ { "ID": "Quit", "Value": "Quit" }, { "ID": "Play", "Value": "^C255,0,0^CEPlay" } ] },
      { "SectionName": "Menu", "Items": [ { "ID": "Quit", "Value": "second section" } ] },
      { "SectionName": "Numbers", "Items": [ { "ID": 1, "Value": 5 }, { "ID": 1, "Value": 6 } ] }
    ])");
    WriteLanguage("de.json", R"([ { "SectionName": "Menu", "Items": [ { "ID": "Quit", "Value": "Beenden" } ] } ])");

    manager.Init(ListPath, "english");

    const std::vector<LocalizationManager::Language> languages = {{"english", "English"}, {"german", "Deutsch"}};
    EXPECT_EQ(manager.GetLanguages(), languages);
    EXPECT_EQ(manager.GetLanguageID(), "english");
    // The first of two sections or items with one name wins; values are kept as written.
    EXPECT_EQ(manager.GetString("Menu", "Quit"), "Quit");
    EXPECT_EQ(manager.GetString("Menu", "Play"), "^C255,0,0^CEPlay");
    // Numeric IDs and values are looked up and returned as text.
    EXPECT_EQ(manager.GetString("Numbers", "1"), "5");
    const LocalizationManager::ItemMap items = {{"Play", "^C255,0,0^CEPlay"}, {"Quit", "Quit"}};
    // The whole first Menu section comes back; the second Menu section's Quit is not merged in.
    EXPECT_EQ(manager.GetSectionItems("Menu"), items);

    manager.SetLanguageID("german");
    EXPECT_EQ(manager.GetString("Menu", "Quit"), "Beenden");
    // The error names the current language, since only english has a Numbers section.
    EXPECT_EQ(LookupError(manager, "Numbers", "1"),
              "Section with the name \"Numbers\" (Language ID: \"german\") could not be found!");
  }

  TEST_F(LocalizationTest, LookupErrorsNameTheSectionOrItem)
  {
    WriteList(TwoLanguages);
    WriteLanguage("en.json", R"([ { "SectionName": "Menu", "Items": [ { "ID": "Quit", "Value": "Quit" } ] } ])");
    manager.Init(ListPath, "german");

    // The German file is missing: it is skipped, and its language has no sections.
    EXPECT_EQ(LookupError(manager, "Menu", "Quit"),
              "Section with the name \"Menu\" (Language ID: \"german\") could not be found!");
    // A missing section makes GetSectionItems throw just as GetString does.
    EXPECT_THROW(manager.GetSectionItems("Menu"), std::runtime_error);
    manager.SetLanguageID("english");
    // Once the section exists, a missing ID gives the item message, which does not name the
    // language.
    EXPECT_EQ(LookupError(manager, "Menu", "Play"), "Item with the ID \"Play\" could not be found!");
  }

  TEST_F(LocalizationTest, ALanguageNotInTheListFallsBackToEnglishWithOneLine)
  {
    WriteList(TwoLanguages);
    WriteLanguage("en.json", R"([ { "SectionName": "Menu", "Items": [ { "ID": "Quit", "Value": "Quit" } ] } ])");
    const struct
    {
      const char* asked;
      const char* used;
      std::string said;
    } cases[] = {
      {"german", "german", ""},
      {"english", "english", ""},
      {"German", "english", "Language ID \"German\" is not in the language list, using \"english\"!\n"},
      {"klingon", "english", "Language ID \"klingon\" is not in the language list, using \"english\"!\n"},
    };
    for (const auto& testCase : cases)
    {
      SCOPED_TRACE(testCase.asked);
      // Init writes the fallback notice to stderr, captured per call, so each case expects nothing
      // or exactly one line; IDs match case-sensitively, so German falls back.
      testing::internal::CaptureStderr();
      manager.Init(ListPath, testCase.asked);
      EXPECT_EQ(testing::internal::GetCapturedStderr(), testCase.said);
      // german is accepted although de.json is absent, since the list alone decides which IDs
      // exist.
      EXPECT_EQ(manager.GetLanguageID(), testCase.used);
    }
    // The texts of the fallback are there.
    EXPECT_EQ(manager.GetString("Menu", "Quit"), "Quit");
  }

  TEST_F(LocalizationTest, AnUnreadableListLoadsNothing)
  {
    // No list file was written: Init returns without throwing, with no languages, the ID still
    // english and no sections to look up.
    EXPECT_EQ(InitError(manager), "");
    EXPECT_TRUE(manager.GetLanguages().empty());
    EXPECT_EQ(manager.GetLanguageID(), "english");
    EXPECT_THROW(manager.GetString("Menu", "Quit"), std::runtime_error);
  }

  TEST_F(LocalizationTest, AFileListedTwiceKeepsItsFirstLanguage)
  {
    WriteList(R"([
      { "FileName": "en.json", "LanguageID": "english", "LanguageName": "English" },
      { "FileName": "en.json", "LanguageID": "british", "LanguageName": "British" }
    ])");
    WriteLanguage("en.json", R"([ { "SectionName": "Menu", "Items": [ { "ID": "Quit", "Value": "Quit" } ] } ])");
    // Both entries are listed, but the file's sections go only to english, the first entry naming
    // en.json; british ends up with none.
    manager.Init(ListPath, "british");

    EXPECT_EQ(manager.GetLanguages().size(), 2u);
    EXPECT_THROW(manager.GetString("Menu", "Quit"), std::runtime_error);
    manager.SetLanguageID("english");
    EXPECT_EQ(manager.GetString("Menu", "Quit"), "Quit");
  }

  TEST_F(LocalizationTest, MalformedLanguageListsAreWrapped)
  {
    const struct
    {
      const char* list;
      const char* message;
    } cases[] = {
      {R"({})", "Value is not an array!"},
      {R"([ "en.json" ])", "Value is not an object!"},
      {R"([ { "LanguageID": "e", "LanguageName": "E" } ])", "FileName property is needed for language file!"},
      {R"([ { "FileName": "e.json", "LanguageName": "E" } ])", "LanguageID property is needed for language file!"},
      {R"([ { "FileName": "e.json", "LanguageID": "e" } ])", "LanguageName property is needed for language file!"},
      {R"([ { "FileName": "", "LanguageID": "e", "LanguageName": "E" } ])", "The file name must not be empty!"},
      {R"([ { "FileName": "e.json", "LanguageID": "", "LanguageName": "E" } ])", "The language ID must not be empty!"},
      {R"([ { "FileName": "e.json", "LanguageID": "e", "LanguageName": "" } ])", "The language name must not be empty!"},
    };
    for (const auto& testCase : cases)
    {
      // Each case overwrites the same list file and reruns Init on the same manager.
      WriteList(testCase.list);
      // Each error is the parser's message after the definition prefix, so the list's own checks
      // and JSON type errors read alike.
      EXPECT_EQ(InitError(manager), DefinitionError + testCase.message) << testCase.list;
    }
  }

  TEST_F(LocalizationTest, MalformedLanguageFilesAreWrappedTwiceWithTheirName)
  {
    const struct
    {
      const char* file;
      const char* message;
    } cases[] = {
      {R"({ "SectionName": "Menu" })", "Value is not an array!"},
      {R"([ { "SectionName": "Menu", "Items": {} } ])", "Value is not an array!"},
      {R"([ { "SectionName": "Menu" } ])", "Key was not found in object!"},
      {R"([ { "Items": [] } ])", "Key was not found in object!"},
      {R"([ { "SectionName": "Menu", "Items": [ { "ID": "Quit" } ] } ])", "Key was not found in object!"},
    };
    // One list naming broken.json; each case rewrites only that file.
    WriteList(R"([ { "FileName": "broken.json", "LanguageID": "e", "LanguageName": "E" } ])");
    for (const auto& testCase : cases)
    {
      WriteLanguage("broken.json", testCase.file);
      // A language file error carries two prefixes: the file's name inside, the definition prefix
      // outside.
      EXPECT_EQ(InitError(manager),
                DefinitionError + "Error while parsing language JSON file (broken.json): " + testCase.message)
        << testCase.file;
    }
  }

  TEST(Localization, ReadsTheShippedLanguages)
  {
    // Reads the shipped data from the source tree instead of a temporary folder.
    ScopedWorkingDirectory workingDirectory(VELLMARCH_SOURCE_DIR);
    LocalizationManager manager;
    manager.Init(ListPath, "english");

    // Names are compared as stored, with escape sequences as written in the file rather than
    // decoded.
    const std::vector<LocalizationManager::Language> languages = {{"english", "English"},
                                                                  {"german", "Deutsch"},
                                                                  {"french", "Fran\\u00e7ais"},
                                                                  {"spanish", "Espa\\u00f1ol"},
                                                                  {"italian", "Italiano"}};
    ASSERT_EQ(manager.GetLanguages(), languages);
    EXPECT_EQ(manager.GetString("MainMenu", "Quit"), "Quit");
    const struct
    {
      const char* language;
      const char* quit;
    } others[] = {{"german", "Beenden"}, {"french", "Quitter"}, {"spanish", "Salir"}, {"italian", "Esci"}};
    for (const auto& other : others)
    {
      manager.SetLanguageID(other.language);
      EXPECT_EQ(manager.GetString("MainMenu", "Quit"), other.quit) << other.language;
    }
    manager.SetLanguageID("german");
    // German texts keep their escape sequences as well.
    EXPECT_EQ(manager.GetString("HowToPlayDialog", "04"), "Bringe alle Bl\\u00f6cke ins Ziel.");
  }
}
