// The feel of walking the player chose: how fast steps and turns run, and whether a held
// key keeps stepping or a press during a step waits for its end. The defaults are the
// plain rules: 2/3 s per step, one step per press, presses during a step dropped.
#pragma once

namespace Vellmarch
{
  struct WalkingStyle
  {
    // Steps, turns and block slides run this many times faster than 2/3 s.
    unsigned pace = 1;
    bool holdToWalk = false;
    bool rememberPress = false;
  };
}
