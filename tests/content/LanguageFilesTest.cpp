// Every language is complete, and its texts only use what the font can draw.
#include "ContentData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

using namespace ContentData;

namespace
{
// The codes the font atlas holds: 32 to 382, and the euro sign.
bool FontCovers(unsigned code)
{
    return (code >= 32 && code <= 382) || code == 8364;
}

// Finds what the font would not draw: bytes outside ASCII (the files spell other letters as
// \u escapes) and escapes of codes outside the font. Empty when the text is fine.
std::string Undrawable(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80 || byte < 0x20)
            return "byte " + std::to_string(byte);
        if (text.compare(i, 2, "\\u") == 0)
        {
            const std::string digits = text.substr(i + 2, 4);
            if (digits.size() != 4 || !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
                return "broken escape at " + std::to_string(i);
            if (!FontCovers(static_cast<unsigned>(std::stoul(digits, nullptr, 16))))
                return "\\u" + digits;
        }
    }
    return {};
}
} // namespace

TEST(LanguageFiles, ListsEnglishAndGerman)
{
    const auto list = ReadJSON("data/base/localizations/languages.json");
    ASSERT_TRUE(list);
    std::map<std::string, std::string> languages;
    for (const auto& entry : Items(*list))
        languages[Text(*entry, "LanguageID").value_or("")] = Text(*entry, "LanguageName").value_or("");
    EXPECT_EQ(languages["english"], "English");
    EXPECT_EQ(languages["german"], "Deutsch");
    // The settings default to english, and the audio menu falls back to the first entry.
    EXPECT_EQ(Text(*Items(*list).front(), "LanguageID"), "english");
}

TEST(LanguageFiles, EveryLanguageHasTheSameSectionsAndIds)
{
    const auto files = LanguageFiles();
    ASSERT_GE(files.size(), 2u);
    const auto reference = LanguageSections(files.front());
    ASSERT_FALSE(reference.empty());
    for (const auto& file : files)
    {
        const auto sections = LanguageSections(file);
        ASSERT_EQ(sections.size(), reference.size()) << file;
        for (const auto& [name, items] : reference)
        {
            ASSERT_TRUE(sections.contains(name)) << file << ": " << name;
            for (const auto& [id, text] : items)
                EXPECT_TRUE(sections.at(name).contains(id)) << file << ": " << name << "/" << id;
            EXPECT_EQ(sections.at(name).size(), items.size()) << file << ": " << name;
        }
    }
}

TEST(LanguageFiles, HoldsTheTextsTheScreensLookUp)
{
    const std::vector<std::pair<std::string, std::string>> fixed = {
        {"MainMenu", "Title"}, {"MainMenu", "Version"}, {"NewGameMenu", "Title"}, {"IngameMenu", "Title"},
        {"SettingsMenu", "Title"}, {"AudioSettingsMenu", "Title"}, {"VideoSettingsMenu", "Title"},
        {"ControlsMenu", "Title"}, {"HUD", "Map"}, {"HUD", "Player"}, {"HUD", "Moves"}, {"HUD", "Pushes"},
        {"Credits", "CreatedBy"}};
    for (const auto& file : LanguageFiles())
    {
        SCOPED_TRACE(file);
        const auto sections = LanguageSections(file);
        for (const auto& [section, id] : fixed)
            EXPECT_TRUE(sections.contains(section) && sections.at(section).contains(id)) << section << "/" << id;
        ASSERT_TRUE(sections.contains("MapCompleted"));
        ASSERT_TRUE(sections.contains("GameOver"));
        EXPECT_FALSE(sections.at("GameOver").empty());
        std::string completed;
        for (const auto& [id, text] : sections.at("MapCompleted"))
            completed += text + "\n";
        for (const std::string placeholder : {"[MAP_NUMBER]", "[MOVES]", "[PUSHES]"})
            EXPECT_NE(completed.find(placeholder), std::string::npos) << placeholder;
        std::string highscore;
        for (const auto& [id, text] : sections.at("HighscoreDialog"))
            highscore += text + "\n";
        for (const std::string placeholder :
             {"[HIGHSCORE_PLAYER_NAME]", "[HIGHSCORE_MAP_ID]", "[HIGHSCORE_TOTAL_MOVES]", "[HIGHSCORE_TOTAL_PUSHES]"})
            EXPECT_NE(highscore.find(placeholder), std::string::npos) << placeholder;
    }
}

TEST(LanguageFiles, TextsUseOnlyWhatTheFontDraws)
{
    for (const auto& file : LanguageFiles())
        for (const auto& [section, items] : LanguageSections(file))
            for (const auto& [id, text] : items)
            {
                EXPECT_FALSE(text.empty()) << file << ": " << section << "/" << id << " is empty";
                EXPECT_EQ(Undrawable(text), "") << file << ": " << section << "/" << id;
            }
}

TEST(LanguageFiles, GermanSpellsItsUmlautsAsEscapes)
{
    const auto german = LanguageSections("german.json");
    ASSERT_TRUE(german.contains("IngameMenu"));
    EXPECT_EQ(german.at("IngameMenu").at("MainMenu"), "Hauptmen\\u00fc");
}
