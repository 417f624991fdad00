// Reading menu definition and modal dialog files: the widgets, the generated key rows, the
// enable conditions the reading screen supplies, and every error with its exact message.
#include "gui/GUI.h"
#include "kelJSON/ExpectThrowMessage.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  class MenuFileTest : public ::testing::Test
  {
  protected:
    // Reads the menu text in the test's folder.
    bool Read(const std::string& text, const GUI::EnableConditions& conditions = {})
    {
      folder.Write("menu.json", text);
      // The file name is relative to the working directory, which inFolder has set to the test's
      // folder. conditions maps a condition name to a function that is asked while the menu is
      // read.
      return gui.Init("menu.json", conditions);
    }

    std::vector<GUI::ModalDialog> ReadDialogs(const std::string& text)
    {
      folder.Write("dialogs.json", text);
      // LoadModalDialogs is static: it needs no GUI object and returns the dialogs rather than
      // storing them.
      return GUI::LoadModalDialogs("dialogs.json");
    }

    // By member order, the folder exists before inFolder enters it, and the working directory is
    // restored before the folder is removed.
    TempDirectory folder;
    ScopedWorkingDirectory inFolder{folder.Path()};
    GUI gui;
  };

  // Menu parse errors carry MenuPrefix and dialog errors carry DialogPrefix. The all-disabled menu
  // error below carries neither.
  const char* const MenuPrefix = "Error while parsing menu JSON file: ";
  const char* const DialogPrefix = "Error while parsing menu modal dialog JSON file: ";
}

TEST_F(MenuFileTest, WidgetsKeepFileOrderAndFields)
{
  // IsActive is true only for the string "true". Style "Vertical" sets verticalStyle to true,
  // while a scrollbar without Style leaves it empty. After reading, no widget is selected.
  ASSERT_TRUE(Read(R"([
    {"ID": "Play", "Type": "Button", "LabelID": "PlayLabel", "IsActive": "true"},
    {"ID": "Loud", "Type": "Checkbox", "LabelID": "L", "IsActive": "yes"},
    {"ID": "Volume", "Type": "Scrollbar", "LabelID": "V", "Style": "Vertical"},
    {"ID": "Pan", "Type": "Scrollbar", "LabelID": "P"},
    {"ID": "Name", "Type": "TextField", "LabelID": "N", "IsActive": "false"},
    {"ID": "Lang", "Type": "Selection", "LabelID": "S"}])"));
  ASSERT_EQ(gui.mWidgets.size(), 6u);
  const GUI::Widget& play = *gui.mWidgets[0];
  EXPECT_EQ(play.id, "Play");
  EXPECT_EQ(play.labelID, "PlayLabel");
  EXPECT_EQ(play.type, GUI::WidgetType::Button);
  EXPECT_TRUE(play.isActive);
  EXPECT_FALSE(play.isDisabled);
  EXPECT_FALSE(play.actionIndex.has_value());
  EXPECT_FALSE(gui.mWidgets[1]->isActive) << "\"yes\" is not a boolean word";
  EXPECT_EQ(gui.mWidgets[2]->verticalStyle, std::optional<bool>(true));
  EXPECT_FALSE(gui.mWidgets[3]->verticalStyle.has_value());
  EXPECT_EQ(gui.mWidgets[4]->type, GUI::WidgetType::TextField);
  EXPECT_EQ(gui.mWidgets[5]->type, GUI::WidgetType::Selection);
  EXPECT_TRUE(gui.mSelectedWidgetID.empty());
}

TEST_F(MenuFileTest, KeyButtonSelectionStandsForARunOfNumberedRows)
{
  // A KeyBtnSelection with numeric ID 7 and 3 selections becomes rows 7, 8 and 9 without labels,
  // in its place before OK. Index 1 is the active one.
  ASSERT_TRUE(Read(R"([{"ID": 7, "Type": "KeyBtnSelection", "LabelID": "Keys", "TotalNumberOfSelections": 3},
                       {"ID": "OK", "Type": "Button", "LabelID": "OK"}])"));
  ASSERT_EQ(gui.mWidgets.size(), 4u);
  const std::vector<std::string> ids = {"7", "8", "9", "OK"};
  for (std::size_t index = 0; index < ids.size(); ++index)
    EXPECT_EQ(gui.mWidgets[index]->id, ids[index]);
  EXPECT_EQ(gui.mWidgets[1]->type, GUI::WidgetType::KeyBtnSelection);
  EXPECT_TRUE(gui.mWidgets[1]->labelID.empty());
  EXPECT_FALSE(gui.mWidgets[0]->isActive);
  EXPECT_TRUE(gui.mWidgets[1]->isActive) << "the first generated row is the active one";
  EXPECT_FALSE(gui.mWidgets[2]->isActive);

  // With a single selection the ID is never turned into a number, so a text ID passes. With two,
  // it goes through stoi and fails, as the error cases show.
  ASSERT_TRUE(Read(R"([{"ID": "Keys", "Type": "KeyBtnSelection", "LabelID": "K", "TotalNumberOfSelections": 1}])"));
  EXPECT_EQ(gui.mWidgets.size(), 1u) << "a single row needs no numeric id";
}

TEST_F(MenuFileTest, WrongFilesThrowWithTheirMessages)
{
  // One case per check, each with its message in full. The empty array has no widget to enable, so
  // it fails on the all-disabled check.
  const struct
  {
    const char* text;
    std::string message;
  } cases[] = {
      {R"({"ID": "A"})", std::string(MenuPrefix) + "Value is not an array!"},
      {R"([1])", std::string(MenuPrefix) + "Value is not an object!"},
      {R"([{"Type": "Button", "LabelID": "L"}])", std::string(MenuPrefix) + "ID property is needed for widget!"},
      {R"([{"ID": "A", "LabelID": "L"}])", std::string(MenuPrefix) + "Type property is needed for widget!"},
      {R"([{"ID": "A", "Type": "Button"}])", std::string(MenuPrefix) + "LabelID property is needed for widget!"},
      {R"([{"ID": "", "Type": "Button", "LabelID": "L"}])", std::string(MenuPrefix) + "The ID must not be empty!"},
      {R"([{"ID": "A", "Type": "Button", "LabelID": ""}])",
       std::string(MenuPrefix) + "The label ID must not be empty!"},
      {R"([{"ID": "A", "Type": "Button", "LabelID": "L", "EnableCondition": "Sunny"}])",
       std::string(MenuPrefix) + "Could not find given condition: Sunny"},
      {R"([{"ID": "A", "Type": "Knob", "LabelID": "L"}])",
       std::string(MenuPrefix) + "Could not find given widget type: Knob"},
      {R"([{"ID": "A", "Type": "Scrollbar", "LabelID": "L", "Style": "Diagonal"}])",
       std::string(MenuPrefix) + "Could not find given scrollbar style: Diagonal"},
      {R"([{"ID": "1", "Type": "KeyBtnSelection", "LabelID": "L"}])",
       std::string(MenuPrefix) +
           "The \"KeyBtnSelection\" widget type is missing the required \"TotalNumberOfSelections\" property!"},
      {R"([{"ID": "A", "Type": "KeyBtnSelection", "LabelID": "L", "TotalNumberOfSelections": 2}])",
       std::string(MenuPrefix) + "stoi"},
      {R"([])", "All widgets are disabled which is not allowed! At least one widget must be enabled!"},
  };
  for (const auto& entry : cases)
  {
    SCOPED_TRACE(entry.text);
    EXPECT_THROW_MESSAGE(Read(entry.text), std::exception, entry.message);
  }
  // A condition the screen does not supply, and one that disables the only widget.
  const char* const conditional = R"([{"ID": "A", "Type": "Button", "LabelID": "L", "EnableCondition": "ContinueGame"}])";
  // Conditions are looked up by name in the map supplied, so one missing there is unknown. One
  // that answers false disables its widget, and a menu with no enabled widget is refused.
  EXPECT_THROW_MESSAGE(Read(conditional, {{"Highscore", [] { return true; }}}), std::exception,
                       std::string(MenuPrefix) + "Could not find given condition: ContinueGame");
  EXPECT_THROW_MESSAGE(Read(conditional, {{"ContinueGame", [] { return false; }}}), std::exception,
                       "All widgets are disabled which is not allowed! At least one widget must be enabled!");
}

TEST_F(MenuFileTest, UnreadableFileAnswersFalseWithNoWidgets)
{
  // After a good read, a failed Init returns false and keeps no widgets from the earlier menu.
  ASSERT_TRUE(Read(R"([{"ID": "A", "Type": "Button", "LabelID": "L"}])"));
  testing::internal::CaptureStdout();
  EXPECT_FALSE(gui.Init("missing.json"));
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(gui.mWidgets.empty());
}

TEST_F(MenuFileTest, ConditionsAreAskedWhenTheMenuIsReadAndNothingIsMade)
{
  const std::string menu = R"([{"ID": "New", "Type": "Button", "LabelID": "N"},
                               {"ID": "Continue", "Type": "Button", "LabelID": "C", "EnableCondition": "ContinueGame"},
                               {"ID": "Pad", "Type": "Button", "LabelID": "P", "EnableCondition": "Gamepad"}])";
  bool saved = false;
  int asked = 0;
  // Only one widget names ContinueGame, so asked reaching 1 shows the condition is asked once per
  // reading. Unused is never needed.
  const GUI::EnableConditions conditions = {{"ContinueGame", [&] { ++asked; return saved; }},
                                            {"Gamepad", [] { return true; }},
                                            {"Unused", [] { return false; }}};
  ASSERT_TRUE(Read(menu, conditions));
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(gui.mWidgets[0]->isDisabled);
  EXPECT_TRUE(gui.mWidgets[1]->isDisabled);
  EXPECT_FALSE(gui.mWidgets[2]->isDisabled);
  saved = true;
  // A changed answer has no effect until the menu is read again.
  EXPECT_TRUE(gui.mWidgets[1]->isDisabled) << "a widget keeps the answer of its reading";
  ASSERT_TRUE(Read(menu, conditions));
  EXPECT_FALSE(gui.mWidgets[1]->isDisabled);
  // The folder holds one entry, so reading creates no other file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "only the menu file";
}

TEST_F(MenuFileTest, ModalDialogsReadInFileOrder)
{
  // A dialog without ButtonSelection has neither a selection nor labels. With it, the labels are
  // kept in the order Yes, then No.
  const auto dialogs = ReadDialogs(R"([
    {"ID": 1, "MessageID": "Hello"},
    {"ID": 4, "MessageID": "Reset", "ButtonSelection": "No", "YesButtonLabelID": "Y", "NoButtonLabelID": "N"}])");
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0].id, 1u);
  EXPECT_EQ(dialogs[0].messageID, "Hello");
  EXPECT_FALSE(dialogs[0].buttonLabelIDs.has_value());
  EXPECT_FALSE(dialogs[0].buttonSelection.has_value());
  EXPECT_EQ(dialogs[1].id, 4u);
  EXPECT_EQ(dialogs[1].buttonSelection, std::optional<std::string>("No"));
  EXPECT_EQ(dialogs[1].buttonLabelIDs, std::optional<std::vector<std::string>>({"Y", "N"}));

  // A missing dialog file gives an empty list rather than an exception; what it prints is captured
  // to keep the log quiet.
  testing::internal::CaptureStdout();
  EXPECT_TRUE(GUI::LoadModalDialogs("missing.json").empty());
  testing::internal::GetCapturedStdout();
}

TEST_F(MenuFileTest, WrongModalDialogFilesThrowWithTheirMessages)
{
  // The ID must be above 0 and MessageID non-empty. A ButtonSelection needs both label IDs and
  // must be exactly Yes or No.
  const struct
  {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"ID": 1})", "Value is not an array!"},
      {R"([{"MessageID": "M"}])", "ID property is needed for modal dialog!"},
      {R"([{"ID": 1}])", "MessageID property is needed for modal dialog!"},
      {R"([{"ID": 0, "MessageID": "M"}])", "0 is not a valid ID - The ID must be greater than 0!"},
      {R"([{"ID": 1, "MessageID": ""}])", "Message ID must not be empty!"},
      {R"([{"ID": 1, "MessageID": "M", "ButtonSelection": "No", "NoButtonLabelID": "N"}])",
       "YesButtonLabelID property is needed for modal dialog with ButtonSelection property!"},
      {R"([{"ID": 1, "MessageID": "M", "ButtonSelection": "No", "YesButtonLabelID": "Y"}])",
       "NoButtonLabelID property is needed for modal dialog with ButtonSelection property!"},
      {R"([{"ID": 1, "MessageID": "M", "ButtonSelection": "", "YesButtonLabelID": "Y", "NoButtonLabelID": "N"}])",
       "The button selection value must not be empty!"},
      {R"([{"ID": 1, "MessageID": "M", "ButtonSelection": "maybe", "YesButtonLabelID": "Y", "NoButtonLabelID": "N"}])",
       "maybe is not a valid button selection value - The button selection value must be \"Yes\" or \"No\"!"},
  };
  for (const auto& entry : cases)
  {
    SCOPED_TRACE(entry.text);
    EXPECT_THROW_MESSAGE(ReadDialogs(entry.text), std::exception, std::string(DialogPrefix) + entry.message);
  }
  // Only an unsigned number is an id; the message is the value access's own.
  for (const char* id : {"-1", "\"1\"", "1.5"})
  {
    SCOPED_TRACE(id);
    try
    {
      ReadDialogs(std::string("[{\"ID\": ") + id + ", \"MessageID\": \"M\"}]");
      ADD_FAILURE() << "accepted";
    }
    catch (const std::runtime_error& error)
    {
      // rfind from position 0 only tests for a prefix: it returns 0 exactly when the message
      // starts with DialogPrefix, whatever follows.
      EXPECT_EQ(std::string(error.what()).rfind(DialogPrefix, 0), 0u) << error.what();
    }
  }
}
