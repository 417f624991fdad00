// Editing the name field: cursor keys, deletion, typed UTF-8 turned into Latin-9, and the
// 18-character limit.
#include "gui/GUI.h"

#include <gtest/gtest.h>

#include <SDL3/SDL.h>

using namespace Vellmarch;

namespace
{
  // Builds a key-down event with the down flag set and no repeat.
  SDL_Event Key(SDL_Scancode scancode)
  {
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.scancode = scancode;
    event.key.down = true;
    return event;
  }

  // The event points at the caller's string literal, which stays alive while Edit handles the
  // event.
  SDL_Event Typed(const char* utf8)
  {
    SDL_Event event{};
    event.type = SDL_EVENT_TEXT_INPUT;
    event.text.text = utf8;
    return event;
  }

  class TextFieldTest : public ::testing::Test
  {
  protected:
    // UpdateTextField edits only when the selected widget id matches the field id, "Name", passed
    // by Edit.
    void SetUp() override { gui.mSelectedWidgetID = "Name"; }

    // Both text and cursor are fixture members that UpdateTextField updates in place.
    void Edit(const SDL_Event& event) { gui.UpdateTextField(event, text, "Name", cursor); }

    GUI gui;
    std::string text;
    int cursor = 0;
  };
}

TEST_F(TextFieldTest, KeysMoveTheCursorAndDelete)
{
  text = "abcd";
  cursor = 2;
  const struct
  {
    SDL_Scancode key;
    const char* text;
    int cursor;
  } steps[] = {
      {SDL_SCANCODE_BACKSPACE, "acd", 1}, {SDL_SCANCODE_DELETE, "ad", 1},    {SDL_SCANCODE_END, "ad", 2},
      {SDL_SCANCODE_DELETE, "ad", 2},     {SDL_SCANCODE_RIGHT, "ad", 2},     {SDL_SCANCODE_LEFT, "ad", 1},
      {SDL_SCANCODE_HOME, "ad", 0},       {SDL_SCANCODE_BACKSPACE, "ad", 0}, {SDL_SCANCODE_LEFT, "ad", 0},
      {SDL_SCANCODE_A, "ad", 0},
  };
  for (const auto& step : steps)
  {
    Edit(Key(step.key));
    EXPECT_EQ(text, step.text) << SDL_GetScancodeName(step.key);
    EXPECT_EQ(cursor, step.cursor) << SDL_GetScancodeName(step.key);
  }
}

TEST_F(TextFieldTest, TypedTextIsInsertedAtTheCursorAsLatin9)
{
  // Typing into the empty field leaves the cursor after the last character.
  Edit(Typed("Jrgen"));
  cursor = 1;
  // A two-byte UTF-8 sequence goes in as one byte at the cursor, which advances by one, from 1 to
  // 2.
  Edit(Typed("\xC3\xBC"));
  EXPECT_EQ(text, "J\xFCrgen");
  EXPECT_EQ(cursor, 2);
  Edit(Key(SDL_SCANCODE_END));
  Edit(Typed("\xE2\x82\xAC"));
  EXPECT_EQ(text, "J\xFCrgen\xA4") << "the euro sign has its own Latin-9 byte";
  Edit(Typed("\xE2\x84\xA2"));
  EXPECT_EQ(text, "J\xFCrgen\xA4???") << "a letter Latin-9 lacks becomes a question mark per byte";
  // A lone byte still adds one character, moving the cursor from 10 to 11.
  Edit(Typed("\x80"));
  EXPECT_EQ(cursor, 11);
}

TEST_F(TextFieldTest, TheFieldHoldsEighteenCharacters)
{
  Edit(Typed("abcdefghijklmnopq"));
  ASSERT_EQ(text.size(), 17u);
  // Seventeen plus two would exceed 18, so both letters are refused.
  Edit(Typed("xy"));
  EXPECT_EQ(text.size(), 17u) << "a text that would pass the limit is refused whole";
  // The two UTF-8 bytes count as one character, which exactly fills the field.
  Edit(Typed("\xC3\xA4"));
  EXPECT_EQ(text, "abcdefghijklmnopq\xE4");
  EXPECT_EQ(cursor, 18);
  Edit(Typed("z"));
  EXPECT_EQ(text.size(), 18u) << "typing into a full field changes nothing";

  // Right from 17 reaches the end at 18 and goes no further.
  cursor = 17;
  Edit(Key(SDL_SCANCODE_RIGHT));
  EXPECT_EQ(cursor, 18);
  Edit(Key(SDL_SCANCODE_RIGHT));
  EXPECT_EQ(cursor, 18) << "Right stops at the end";
}

TEST_F(TextFieldTest, OnlyTheSelectedFieldIsEdited)
{
  // With another widget selected, neither typing nor Backspace changes the text.
  gui.mSelectedWidgetID = "OK";
  Edit(Typed("a"));
  Edit(Key(SDL_SCANCODE_BACKSPACE));
  EXPECT_TRUE(text.empty());
  gui.mSelectedWidgetID.clear();
  Edit(Typed("a"));
  EXPECT_TRUE(text.empty()) << "no field is selected while a dialog is open";
}

TEST_F(TextFieldTest, BackspaceAndDeleteAtTheStartTheMiddleAndTheEnd)
{
  const struct
  {
    SDL_Scancode key;
    int cursorBefore;
    const char* text;
    int cursor;
  } cases[] = {
      {SDL_SCANCODE_BACKSPACE, 0, "abc", 0}, {SDL_SCANCODE_BACKSPACE, 1, "bc", 0}, {SDL_SCANCODE_BACKSPACE, 2, "ac", 1},
      {SDL_SCANCODE_BACKSPACE, 3, "ab", 2},  {SDL_SCANCODE_DELETE, 0, "bc", 0},    {SDL_SCANCODE_DELETE, 1, "ac", 1},
      {SDL_SCANCODE_DELETE, 2, "ab", 2},     {SDL_SCANCODE_DELETE, 3, "abc", 3},
  };
  for (const auto& entry : cases)
  {
    SCOPED_TRACE(std::string(SDL_GetScancodeName(entry.key)) + " at " + std::to_string(entry.cursorBefore));
    text = "abc";
    cursor = entry.cursorBefore;
    Edit(Key(entry.key));
    EXPECT_EQ(text, entry.text);
    EXPECT_EQ(cursor, entry.cursor);
  }
}

TEST_F(TextFieldTest, TheCursorMovesWithinTheTextOnly)
{
  Edit(Typed("abc"));
  ASSERT_EQ(cursor, 3);
  const struct
  {
    SDL_Scancode key;
    int cursor;
  } steps[] = {
      {SDL_SCANCODE_RIGHT, 3}, {SDL_SCANCODE_LEFT, 2}, {SDL_SCANCODE_LEFT, 1}, {SDL_SCANCODE_LEFT, 0},
      {SDL_SCANCODE_LEFT, 0},  {SDL_SCANCODE_RIGHT, 1}, {SDL_SCANCODE_END, 3}, {SDL_SCANCODE_HOME, 0},
  };
  for (const auto& step : steps)
  {
    Edit(Key(step.key));
    EXPECT_EQ(cursor, step.cursor) << SDL_GetScancodeName(step.key);
  }
  // Typed at the cursor, moved to the front: the letters go in before the rest.
  Edit(Typed("xy"));
  EXPECT_EQ(text, "xyabc");
  EXPECT_EQ(cursor, 2);
  Edit(Key(SDL_SCANCODE_DELETE));
  Edit(Key(SDL_SCANCODE_BACKSPACE));
  EXPECT_EQ(text, "xbc");
  EXPECT_EQ(cursor, 1);
  // A cursor left outside the text by its owner is brought back before the edit.
  cursor = 9;
  Edit(Key(SDL_SCANCODE_BACKSPACE));
  EXPECT_EQ(text, "xb");
  EXPECT_EQ(cursor, 2);
}
