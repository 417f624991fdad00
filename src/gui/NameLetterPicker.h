// Writing a name without a keyboard: the gamepad's D-pad up and down (or the arrow keys)
// turn the letter at the cursor through a fixed alphabet, left and right move the cursor,
// and West deletes the letter at the cursor (past the end, the last one). Past the last
// letter, up or down adds a letter.
#pragma once

#include <SDL3/SDL_events.h>

#include <string>

namespace Vellmarch
{
  namespace NameLetterPicker
  {
    // The letters in the order up walks through them; down walks back.
    extern const std::string Alphabet;

    // Edits the name for a letter-picking event; answers whether the event was one. The
    // name keeps to the text field's length.
    bool Handle(const SDL_Event& event, std::string& name, int& cursor);
    // The letter that up (+1) or down (-1) turns the given one into; a letter outside the
    // alphabet turns into its first or last letter.
    char Turn(char letter, int direction);
  }
}
