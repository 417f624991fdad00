// The two menu sounds: moving the selection and confirming.
#pragma once

#include <string>

namespace Vellmarch
{
  struct StateContext;

  namespace MenuSound
  {
    inline const std::string Select = "select.wav";
    inline const std::string Selected = "selected.wav";

    // Plays the sound resource of that name through the framework.
    void Play(StateContext* context, const std::string& name);
  }
}
