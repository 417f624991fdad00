// Tests that wait for a state take a bounded number of steps, so a fault fails the
// test at once instead of hanging it.
#pragma once

namespace Vellmarch::Test
{
  // Runs the step until the condition holds, at most `limit` times; false if it never did.
  template <typename Condition, typename Step>
  [[nodiscard]] bool RepeatUntil(const Condition& condition, const Step& step, int limit)
  {
    for (int done = 0; done < limit; ++done)
    {
      if (condition())
        return true;
      step();
    }
    return condition();
  }
}
