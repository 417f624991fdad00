// The menu, dialog and screen-helper files hold the widgets, positions and ids the menu screens
// rely on, and every text they name exists in every language.
#include "ContentData.h"

#include <gtest/gtest.h>

using namespace ContentData;

namespace
{
// One row as the screen builds it; fields missing in the file become empty strings.
struct Widget
{
    std::string id;
    std::string type;
    std::string labelID;
    std::string condition;
};

// The widgets as the game builds them: a KeyBtnSelection entry stands for a run of numbered rows.
std::vector<Widget> Widgets(const std::string& file)
{
    std::vector<Widget> widgets;
    const auto root = ReadJSON("data/base/menus/" + file);
    // An unreadable file gives no widgets, which the size assertion in the first test turns into a
    // failure.
    if (!root)
        return widgets;
    for (const auto& element : Items(*root))
    {
        Widget widget{Text(*element, "ID").value_or(""), Text(*element, "Type").value_or(""),
                      Text(*element, "LabelID").value_or(""), Text(*element, "EnableCondition").value_or("")};
        widgets.push_back(widget);
        // An entry with id "1" and TotalNumberOfSelections 3 yields rows "1", "2" and "3"; the
        // added rows have no label and no condition. value() throws when the count is missing, and
        // std::stoi needs a numeric id.
        if (widget.type == "KeyBtnSelection")
        {
            const unsigned count = static_cast<unsigned>(std::stoul(Text(*element, "TotalNumberOfSelections").value()));
            for (unsigned k = 1; k < count; ++k)
                widgets.push_back({std::to_string(std::stoi(widget.id) + static_cast<int>(k)), widget.type, "", ""});
        }
    }
    return widgets;
}

struct MenuCase
{
    std::string file;
    std::string section;
    std::vector<std::string> types;          // the types at the first positions, as the screen expects them
    std::map<std::size_t, std::string> ids;  // ids the screen looks for at fixed positions
    std::size_t exactCount = 0;              // 0: at least types.size()
};

// Positions count the expanded rows. In the controls menu, positions 0 to 6 hold ids 1 to 7, and
// with exactly 11 rows each KeyBtnSelection entry may stand for only one row.
const std::vector<MenuCase> Menus = {
    {"main_menu.json", "MainMenu", {"Button", "Button", "Button", "Button", "Button", "Button", "Button"}, {}},
    {"new_game_menu.json", "NewGameMenu", {"TextField"}, {}},
    {"ingame_menu.json", "IngameMenu", {"Button", "Button", "Button", "Button"}, {}},
    {"settings_menu.json", "SettingsMenu", {"Button", "Button", "Button", "Button"}, {{3, "Gameplay"}}},
    {"gameplay_settings_menu.json", "GameplaySettingsMenu",
     {"Selection", "Checkbox", "Checkbox", "Checkbox", "Selection", "Selection", "Button", "Button"},
     {{3, "DeadBlockWarning"}, {4, "PointedWalk"}, {5, "MapHeading"}, {6, "OK"}, {7, "Cancel"}}, 8},
    {"audio_settings_menu.json", "AudioSettingsMenu",
     {"Selection", "Checkbox", "Checkbox", "Scrollbar", "Scrollbar", "Button", "Button"}, {{5, "OK"}, {6, "Cancel"}}},
    {"video_settings_menu.json", "VideoSettingsMenu",
     {"Selection", "Selection", "Selection", "Checkbox", "Checkbox", "Checkbox", "Checkbox", "Button", "Button"},
     {{1, "RefreshRate"}, {6, "MenuBackdrop"}, {7, "OK"}, {8, "Cancel"}}},
    {"controls_menu.json", "ControlsMenu",
     {"KeyBtnSelection", "KeyBtnSelection", "KeyBtnSelection", "KeyBtnSelection", "KeyBtnSelection",
      "KeyBtnSelection", "KeyBtnSelection", "Button", "Button", "Button", "Button"},
     {{0, "1"}, {1, "2"}, {2, "3"}, {3, "4"}, {4, "5"}, {5, "6"}, {6, "7"}, {9, "OK"}, {10, "Cancel"}},
     11},
};

// ids is the exact set of dialog ids the file must hold; withButtons lists the dialogs that must
// carry a ButtonSelection.
struct DialogCase
{
    std::string file;
    std::set<unsigned> ids;
    std::set<unsigned> withButtons;
};

const std::vector<DialogCase> Dialogs = {
    {"main_menu_modal_dialogs.json", {1, 2}, {}},
    {"ingame_menu_modal_dialogs.json", {1}, {}},
    {"controls_menu_modal_dialogs.json", {1, 2, 3}, {1}},
};

// Screens that must have hints; the helper file may hold more.
const std::vector<std::string> HelperScreens = {
    "MainMenuScreenHelp", "NewGameMenuScreenHelp", "IngameScreenHelp", "SettingsMenuScreenHelp",
    "AudioSettingsMenuScreenHelp", "VideoSettingsMenuScreenHelp", "ControlsMenuScreenHelp",
    "MapCompletedScreenHelp", "LastMapCompletedScreenHelp", "GameOverScreenHelp", "GameplaySettingsMenuScreenHelp"};

// A missing section gives false here, where at() would throw.
bool HasText(const Sections& sections, const std::string& section, const std::string& id)
{
    const auto found = sections.find(section);
    return found != sections.end() && found->second.contains(id);
}
} // namespace

TEST(MenuFiles, HoldTheWidgetsTheScreensExpect)
{
    const std::set<std::string> types = {"Button", "Checkbox", "Scrollbar", "TextField", "Selection", "KeyBtnSelection"};
    // An empty condition means the widget is always enabled.
    const std::set<std::string> conditions = {"", "ContinueGame", "Highscore", "GameControllerAvailable"};
    for (const auto& menu : Menus)
    {
        SCOPED_TRACE(menu.file);
        const auto widgets = Widgets(menu.file);
        // The assertion comes before any position is indexed; every position in a case's ids is
        // below its types.size().
        ASSERT_GE(widgets.size(), menu.types.size());
        if (menu.exactCount != 0)
        {
            EXPECT_EQ(widgets.size(), menu.exactCount);
        }
        for (std::size_t i = 0; i < menu.types.size(); ++i)
            EXPECT_EQ(widgets[i].type, menu.types[i]) << "position " << i;
        for (const auto& [position, id] : menu.ids)
            EXPECT_EQ(widgets[position].id, id) << "position " << position;
        std::set<std::string> ids;
        for (const auto& widget : widgets)
        {
            EXPECT_TRUE(types.contains(widget.type)) << widget.id;
            EXPECT_TRUE(conditions.contains(widget.condition)) << widget.id;
            // Rows generated by expansion count too, so expanded ids that meet a listed id are
            // reported.
            EXPECT_TRUE(ids.insert(widget.id).second) << widget.id << " is used twice";
        }
        // Skipping disabled widgets does not wrap, so both ends must always be selectable.
        EXPECT_TRUE(widgets.front().condition.empty());
        EXPECT_TRUE(widgets.back().condition.empty());
    }
}

TEST(MenuFiles, ScrollbarsAndConditionsAreSpelledAsTheReaderWants)
{
    const auto audio = ReadJSON("data/base/menus/audio_settings_menu.json");
    ASSERT_TRUE(audio);
    for (const auto& element : Items(*audio))
        if (Text(*element, "Type") == "Scrollbar")
        {
            EXPECT_EQ(Text(*element, "Style"), "Horizontal");
        }
    const auto main = Widgets("main_menu.json");
    // On the main menu, positions 1 and 4 are the rows switched by saved game and highscore state.
    EXPECT_EQ(main[1].condition, "ContinueGame");
    EXPECT_EQ(main[4].condition, "Highscore");
}

TEST(MenuFiles, EveryLabelExistsInEveryLanguage)
{
    const auto bindings = ReadJSON("data/base/action_bindings.json");
    ASSERT_TRUE(bindings);
    for (const auto& language : LanguageFiles())
    {
        SCOPED_TRACE(language);
        const auto sections = LanguageSections(language);
        for (const auto& menu : Menus)
        {
            // Every menu section needs a Title, whether or not any widget names it.
            EXPECT_TRUE(HasText(sections, menu.section, "Title")) << menu.section;
            // Rows without a LabelID, including the expanded rows, need no text.
            for (const auto& widget : Widgets(menu.file))
                if (!widget.labelID.empty())
                {
                    EXPECT_TRUE(HasText(sections, menu.section, widget.labelID)) << menu.file << ": " << widget.labelID;
                }
        }
        // The controls menu shows the actions under their own labels and renames its reset row.
        for (const auto& action : Items(*bindings))
            EXPECT_TRUE(HasText(sections, "ControlsMenu", Text(*action, "LabelID").value_or("")));
        for (const std::string id : {"Action", "Keyboard", "Controller", "InvalidKey", "ControllerBindings", "KeyboardBindings"})
            EXPECT_TRUE(HasText(sections, "ControlsMenu", id)) << id;
        EXPECT_TRUE(HasText(sections, "MainMenu", "Version"));
        // The gameplay settings name each step speed by its name in the settings file.
        for (const std::string speed : {"Normal", "Fast", "VeryFast"})
            EXPECT_TRUE(HasText(sections, "GameplaySettingsMenu", speed)) << speed;
    }
}

TEST(MenuFiles, DialogsExistWithTheirMessagesAndButtons)
{
    for (const auto& dialogs : Dialogs)
    {
        SCOPED_TRACE(dialogs.file);
        const auto root = ReadJSON("data/base/menus/" + dialogs.file);
        ASSERT_TRUE(root);
        std::set<unsigned> ids;
        for (const auto& dialog : Items(*root))
        {
            // The reader wants the number itself, not a text holding it.
            ASSERT_EQ((*dialog)["ID"].mType, kelJSON::kelJSONDataType::UInt);
            const unsigned id = static_cast<unsigned>(std::stoul((*dialog)["ID"].toString()));
            ids.insert(id);
            const auto selection = Text(*dialog, "ButtonSelection");
            // Having a ButtonSelection must match the case's list exactly, in both directions.
            EXPECT_EQ(selection.has_value(), dialogs.withButtons.contains(id)) << "dialog " << id;
            if (selection)
            {
                EXPECT_TRUE(*selection == "Yes" || *selection == "No");
            }
            for (const auto& language : LanguageFiles())
            {
                const auto sections = LanguageSections(language);
                // MessageID names a whole section here, which must hold at least one text.
                const auto message = sections.find(Text(*dialog, "MessageID").value_or(""));
                ASSERT_NE(message, sections.end()) << language << ": dialog " << id;
                EXPECT_FALSE(message->second.empty());
                if (selection)
                {
                    // Dialogs with buttons also need both button labels in the YesNoDialog
                    // section.
                    EXPECT_TRUE(HasText(sections, "YesNoDialog", Text(*dialog, "YesButtonLabelID").value_or("")));
                    EXPECT_TRUE(HasText(sections, "YesNoDialog", Text(*dialog, "NoButtonLabelID").value_or("")));
                }
            }
        }
        // The ids must match exactly, so both extra and missing dialogs fail.
        EXPECT_EQ(ids, dialogs.ids);
    }
}

TEST(ScreenHelpers, EveryScreenHasHintsWithIconsAndTexts)
{
    const auto resources = Resources();
    // The helper file is found through the resources table; its TextureID must name a texture
    // array, whose layer count limits the icon numbers.
    const auto helperFile = resources.find("MenuScreenHelpersConfigFile");
    ASSERT_NE(helperFile, resources.end());
    const auto config = ReadJSON(helperFile->second.fileName);
    ASSERT_TRUE(config);
    const auto texture = Text(*config, "TextureID").value_or("");
    ASSERT_TRUE(resources.contains(texture));
    EXPECT_EQ(resources.at(texture).type, "TextureArray");
    const unsigned icons = LayerCount(texture);

    std::set<std::string> screens;
    for (const auto& screen : Items((*config)["Items"]))
    {
        const auto id = Text(*screen, "ID").value_or("");
        SCOPED_TRACE(id);
        screens.insert(id);
        const auto style = Text(*screen, "Style").value_or("");
        EXPECT_TRUE(style == "Line" || style == "OneItemPerLine");
        EXPECT_TRUE(Text(*screen, "KeyboardY") && Text(*screen, "ControllerY"));
        for (const auto& item : Items((*screen)["Items"]))
        {
            // Hints show with and without a gamepad, so both icon lists must be there.
            for (const std::string device : {"Keyboard", "Controller"})
            {
                const auto& list = Items((*item)["IconIDs"][device]);
                EXPECT_FALSE(list.empty()) << device;
                for (const auto& icon : list)
                {
                    const unsigned number = static_cast<unsigned>(std::stoul(icon->toString()));
                    EXPECT_GE(number, 1u);
                    // Icon numbers run from 1 to the layer count inclusive: with 12 layers, 1 to
                    // 12 pass.
                    EXPECT_LE(number, icons) << device << " icon beyond the icon picture";
                }
            }
            for (const auto& language : LanguageFiles())
            {
                const auto sections = LanguageSections(language);
                // Hint texts and labels are looked up in the section named after the screen id.
                EXPECT_TRUE(HasText(sections, id, Text(*item, "TextID").value_or(""))) << language;
                if (const auto label = Text(*item, "LabelID"))
                {
                    EXPECT_TRUE(HasText(sections, id, *label)) << language << ": " << *label;
                }
            }
        }
    }
    // Only the screens listed in HelperScreens are required; extra screens in the file pass.
    for (const auto& screen : HelperScreens)
        EXPECT_TRUE(screens.contains(screen)) << screen << " has no hints";
}
