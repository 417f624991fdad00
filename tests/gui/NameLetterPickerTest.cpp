// Picking a name's letters with the D-pad (or the arrow keys): up and down turn the letter
// at the cursor through the alphabet and wrap at its ends, past the last letter they add
// one, left and right move within the name and one place past it, West deletes, and the
// name keeps to the field's 18 letters.
#include "gui/NameLetterPicker.h"

#include "gui/GUI.h"

#include <gtest/gtest.h>

using namespace Vellmarch;

namespace
{
  // Builds a gamepad button-down event with only the type and button set.
  SDL_Event Pad(SDL_GamepadButton button)
  {
    SDL_Event event{};
    event.type = SDL_EVENT_GAMEPAD_BUTTON_DOWN;
    event.gbutton.button = static_cast<Uint8>(button);
    return event;
  }

  // Unlike the key helper in the other tests, this one leaves key.down unset, and Handle still
  // acts on the event by its type and scancode.
  SDL_Event Key(SDL_Scancode scancode)
  {
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.scancode = scancode;
    return event;
  }
}

TEST(NameLetterPickerTest, LettersTurnThroughTheAlphabetAndWrap)
{
  // These cases pin down the order: space, then 'A' to 'Z', then 'a' onward, with '-' after '9'
  // and '.' last before wrapping back to space. A character outside that alphabet turns to space
  // going up and to '.' going down.
  const struct
  {
    char letter;
    int direction;
    char turned;
  } cases[] = {{' ', +1, 'A'}, {'A', +1, 'B'}, {'Z', +1, 'a'}, {'.', +1, ' '}, {' ', -1, '.'},
               {'a', -1, 'Z'}, {'9', +1, '-'}, {'\xFC', +1, ' '}, {'\xFC', -1, '.'}};
  for (const auto& entry : cases)
    EXPECT_EQ(NameLetterPicker::Turn(entry.letter, entry.direction), entry.turned)
        << "'" << entry.letter << "' " << entry.direction;
}

TEST(NameLetterPickerTest, ThePadEditsTheNameAtItsCursor)
{
  // The name starts empty with the cursor on the place past its end, 0.
  std::string name;
  int cursor = 0;
  // Up on an empty name adds 'A'. Left at 0 stays put. Right moves only one place past the end, so
  // the second Right stays at 1. Down on that place adds the letter below space, '.', and the next
  // Down turns it to '-'. West deletes the letter under the cursor and still reports handled on an
  // empty name.
  const struct
  {
    SDL_Event event;
    const char* name;
    int cursor;
  } steps[] = {
      {Pad(SDL_GAMEPAD_BUTTON_DPAD_UP), "A", 0},      {Key(SDL_SCANCODE_UP), "B", 0},
      {Pad(SDL_GAMEPAD_BUTTON_DPAD_LEFT), "B", 0},    {Pad(SDL_GAMEPAD_BUTTON_DPAD_RIGHT), "B", 1},
      {Pad(SDL_GAMEPAD_BUTTON_DPAD_RIGHT), "B", 1},   {Pad(SDL_GAMEPAD_BUTTON_DPAD_DOWN), "B.", 1},
      {Key(SDL_SCANCODE_DOWN), "B-", 1},              {Pad(SDL_GAMEPAD_BUTTON_DPAD_LEFT), "B-", 0},
      {Pad(SDL_GAMEPAD_BUTTON_WEST), "-", 0},         {Pad(SDL_GAMEPAD_BUTTON_DPAD_RIGHT), "-", 1},
      {Pad(SDL_GAMEPAD_BUTTON_WEST), "", 0},          {Pad(SDL_GAMEPAD_BUTTON_WEST), "", 0},
  };
  for (const auto& step : steps)
  {
    EXPECT_TRUE(NameLetterPicker::Handle(step.event, name, cursor));
    EXPECT_EQ(name, step.name);
    EXPECT_EQ(cursor, step.cursor);
  }
  // Handle returns false for events it does not use, leaving them to other handlers.
  EXPECT_FALSE(NameLetterPicker::Handle(Pad(SDL_GAMEPAD_BUTTON_SOUTH), name, cursor)) << "South starts the game";
  EXPECT_FALSE(NameLetterPicker::Handle(Key(SDL_SCANCODE_LEFT), name, cursor)) << "the text field's own key";
}

TEST(NameLetterPickerTest, AFullNameTakesNoMoreLetters)
{
  // The name is filled to the field's limit with the cursor on its last letter.
  std::string name(GUI::MaxTextFieldLength, 'x');
  int cursor = GUI::MaxTextFieldLength - 1;
  NameLetterPicker::Handle(Pad(SDL_GAMEPAD_BUTTON_DPAD_RIGHT), name, cursor);
  EXPECT_EQ(cursor, GUI::MaxTextFieldLength) << "onto the place past the last letter";
  NameLetterPicker::Handle(Pad(SDL_GAMEPAD_BUTTON_DPAD_RIGHT), name, cursor);
  EXPECT_EQ(cursor, GUI::MaxTextFieldLength);
  // Up on the place past the end of a full name adds nothing.
  NameLetterPicker::Handle(Pad(SDL_GAMEPAD_BUTTON_DPAD_UP), name, cursor);
  EXPECT_EQ(name.size(), static_cast<std::size_t>(GUI::MaxTextFieldLength));
  NameLetterPicker::Handle(Pad(SDL_GAMEPAD_BUTTON_DPAD_LEFT), name, cursor);
  // After stepping back onto the last letter, 'x' turned up becomes 'y'.
  NameLetterPicker::Handle(Pad(SDL_GAMEPAD_BUTTON_DPAD_UP), name, cursor);
  EXPECT_EQ(name.back(), 'y') << "the last letter still turns";
}
