// Every language is complete, and its texts only use what the font can draw.
#include "ContentData.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <set>

using namespace ContentData;

namespace
{
// The codes the font atlas holds: 32 to 382, and the euro sign.
bool FontCovers(unsigned code)
{
    // A code passes when it lies in the inclusive range or equals the single extra code: 233
    // passes, while 383 and 8363 fail.
    return (code >= 32 && code <= 382) || code == 8364;
}

// Finds what the font would not draw: bytes outside ASCII (the files spell other letters as
// \u escapes) and escapes of codes outside the font. Empty when the text is fine.
std::string Undrawable(const std::string& text)
{
    // The scan stops at the first problem it meets, so the returned text names only that one; the
    // test prints it next to the file, section and id.
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Bytes below 0x20 are rejected as well as those with the high bit set, so a raw tab or
        // newline inside a text fails just as a literal UTF-8 letter does.
        if (byte >= 0x80 || byte < 0x20)
            return "byte " + std::to_string(byte);
        // Near the end of the text, compare only looks at the characters that are left, so a lone
        // backslash as the last byte does not match and is not read past.
        if (text.compare(i, 2, "\\u") == 0)
        {
            // substr stops at the end of the text, so an escape cut short there yields fewer than
            // four digits and is reported as broken.
            const std::string digits = text.substr(i + 2, 4);
            if (digits.size() != 4 || !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
                return "broken escape at " + std::to_string(i);
            if (!FontCovers(static_cast<unsigned>(std::stoul(digits, nullptr, 16))))
                return "\\u" + digits;
        }
    }
    // An empty result means the whole text passed; the test compares against "".
    return {};
}
// The codes of the \\u escapes in a text (the files spell every letter beyond ASCII so).
std::vector<unsigned> EscapedCodes(const std::string& text)
{
    std::vector<unsigned> codes;
    // Each search restarts two characters past the last match, so escapes that follow each other
    // directly are all found. The four characters after each escape go to std::stoul unchecked, so
    // this relies on the escapes being well formed, which TextsUseOnlyWhatTheFontDraws checks on
    // its own.
    for (std::size_t at = text.find("\\u"); at != std::string::npos; at = text.find("\\u", at + 2))
        codes.push_back(static_cast<unsigned>(std::stoul(text.substr(at + 2, 4), nullptr, 16)));
    return codes;
}

// ISO 8859-15: Latin-1 with eight places given to the euro sign, French's Œ, œ and Ÿ, and
// Š, š, Ž, ž.
bool InLatin9(unsigned code)
{
    // These codes lie inside the Latin-1 block but are not part of ISO 8859-15, so the range test
    // below must exclude them.
    static const std::set<unsigned> replaced = {0xa4, 0xa6, 0xa8, 0xb4, 0xb8, 0xbc, 0xbd, 0xbe};
    // The codes ISO 8859-15 puts into the eight freed places; they are accepted whatever their
    // range.
    static const std::set<unsigned> added = {0x20ac, 0x160, 0x161, 0x17d, 0x17e, 0x152, 0x153, 0x178};
    // Example: 0xe7 passes the second clause; 0xbd is in range but listed as replaced, so it
    // fails; 0x20ac fails both ranges but is in added. 0x7f to 0x9f fail every clause.
    return (code >= 0x20 && code < 0x7f) || (code >= 0xa0 && code <= 0xff && !replaced.contains(code)) ||
           added.contains(code);
}
} // namespace

TEST(LanguageFiles, ListsEveryLanguageFileInTheFolder)
{
    const auto list = ReadJSON("data/base/localizations/languages.json");
    ASSERT_TRUE(list);
    std::map<std::string, std::string> languages;
    // A missing id or name becomes an empty string, so it shows up as a mismatch in the comparison
    // below instead of stopping the test.
    for (const auto& entry : Items(*list))
        languages[Text(*entry, "LanguageID").value_or("")] = Text(*entry, "LanguageName").value_or("");
    // The names are compared as the files spell them, with the escape sequence itself as
    // characters, the same form Undrawable and EscapedCodes work on.
    const std::map<std::string, std::string> expected = {{"english", "English"},
                                                          {"german", "Deutsch"},
                                                          {"french", "Fran\\u00e7ais"},
                                                          {"spanish", "Espa\\u00f1ol"},
                                                          {"italian", "Italiano"}};
    EXPECT_EQ(languages, expected);
    // The settings default to english, and the audio menu falls back to the first entry.
    EXPECT_EQ(Text(*Items(*list).front(), "LanguageID"), "english");

    // A language file that is not listed would never be offered.
    std::set<std::string> onDisk;
    // The index file sits in the same folder and is left out, so onDisk holds only the language
    // files themselves.
    for (const auto& entry : std::filesystem::directory_iterator(RepoPath("data/base/localizations")))
        if (entry.path().filename() != "languages.json")
            onDisk.insert(entry.path().filename().string());
    const auto listed = LanguageFiles();
    // Both sides are sets, so the order of the list does not matter, but a listed file that is not
    // on disk fails as well as an unlisted one.
    EXPECT_EQ(onDisk, std::set<std::string>(listed.begin(), listed.end()));
}

TEST(LanguageFiles, EveryLanguageHasExactlyTheIdsOfTheEnglishOne)
{
    // Ids are flattened to "section/id" so that the same id in two sections stays two entries, for
    // example "IngameMenu/MainMenu".
    const auto ids = [](const Sections& sections) {
        std::set<std::string> all;
        for (const auto& [name, items] : sections)
            for (const auto& [id, text] : items)
                all.insert(name + "/" + id);
        return all;
    };
    const auto english = ids(LanguageSections("english.json"));
    // The lower bound keeps an empty or unread English file from making every comparison below
    // trivial.
    ASSERT_GT(english.size(), 100u);
    for (const auto& file : LanguageFiles())
    {
        SCOPED_TRACE(file);
        const auto own = ids(LanguageSections(file));
        std::vector<std::string> missing, extra;
        // set_difference needs sorted ranges, which std::set iteration gives; missing holds the
        // ids only English has, extra the ids only this language has.
        std::set_difference(english.begin(), english.end(), own.begin(), own.end(), std::back_inserter(missing));
        std::set_difference(own.begin(), own.end(), english.begin(), english.end(), std::back_inserter(extra));
        EXPECT_EQ(missing, std::vector<std::string>{}) << "ids missing";
        EXPECT_EQ(extra, std::vector<std::string>{}) << "ids English does not have";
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
        // These are assertions because at() below would throw on a missing section.
        ASSERT_TRUE(sections.contains("MapCompleted"));
        ASSERT_TRUE(sections.contains("GameOver"));
        EXPECT_FALSE(sections.at("GameOver").empty());
        // The texts are joined so that each placeholder may sit in any line of the section.
        std::string completed;
        for (const auto& [id, text] : sections.at("MapCompleted"))
            completed += text + "\n";
        for (const std::string placeholder : {"[MAP_NUMBER]", "[MOVES]", "[PUSHES]"})
            EXPECT_NE(completed.find(placeholder), std::string::npos) << placeholder;
        // As with the completed screen, the placeholders may be spread over any of the dialog's
        // texts.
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
                // An empty text and an undrawable text are reported separately, each with the
                // file, section and id.
                EXPECT_EQ(Undrawable(text), "") << file << ": " << section << "/" << id;
            }
}

TEST(LanguageFiles, EveryLetterBeyondAsciiIsLatin9AndInTheShippedFont)
{
    FT_Library library = nullptr;
    // Failing to start FreeType or to open the shipped font stops the test, since every glyph
    // check below needs the face.
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, RepoPath("data/pixilate.ttf").c_str(), 0, &face), 0);
    std::set<unsigned> letters;
    for (const auto& file : LanguageFiles())
        for (const auto& [section, items] : LanguageSections(file))
            for (const auto& [id, text] : items)
                for (const unsigned code : EscapedCodes(text))
                {
                    // Every code is collected so the end of the test can see that some letters
                    // beyond ASCII were actually checked.
                    letters.insert(code);
                    EXPECT_TRUE(InLatin9(code)) << file << ": " << section << "/" << id << " U+" << std::hex << code;
                    // FT_Get_Char_Index returns 0 when the face has no glyph for the code, so
                    // Latin-9 membership alone is not enough.
                    EXPECT_NE(FT_Get_Char_Index(face, code), 0u)
                        << file << ": " << section << "/" << id << " U+" << std::hex << code << " has no glyph";
                }
    const auto list = ReadJSON("data/base/localizations/languages.json");
    ASSERT_TRUE(list);
    // The language names live in the index, not in any language file, so the loop above never sees
    // them.
    for (const auto& entry : Items(*list))
    {
        const std::string name = Text(*entry, "LanguageName").value_or("");
        for (const unsigned code : EscapedCodes(name))
        {
            letters.insert(code);
            EXPECT_TRUE(InLatin9(code)) << name;
            EXPECT_NE(FT_Get_Char_Index(face, code), 0u) << name;
        }
    }
    // French, Spanish and Italian bring letters of their own, so the check has something to look at.
    for (const unsigned code : {0xe7u, 0xf1u, 0xe0u, 0xe8u, 0xe9u, 0xf3u, 0xa1u, 0xbfu, 0xecu})
        EXPECT_TRUE(letters.contains(code)) << std::hex << code;
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

TEST(LanguageFiles, GermanSpellsItsUmlautsAsEscapes)
{
    const auto german = LanguageSections("german.json");
    ASSERT_TRUE(german.contains("IngameMenu"));
    // The umlaut must stay an escape in the file; a raw UTF-8 letter there would not equal this
    // string and would also fail Undrawable.
    EXPECT_EQ(german.at("IngameMenu").at("MainMenu"), "Hauptmen\\u00fc");
}
