#pragma once
// The error raised for a level file that cannot be read or is not a playable level.
#include <stdexcept>
#include <string>

namespace Vellmarch::Rules
{
  class LevelError : public std::runtime_error
  {
  public:
    // line is 1-based in the file; 0 when the error concerns the level as a whole
    LevelError(const std::string& message, int line = 0) : std::runtime_error(message), mLine(line) {}

    int GetLine() const { return mLine; }

  private:
    int mLine;
  };
}
