// Putting a solution check into the texts of the "SolutionCheck" section.
#include "states/SolutionCheckText.h"

#include "text/LocalizationManager.h"
#include "text/Utils.h"

namespace Vellmarch
{
  namespace
  {
    const std::string Section = "SolutionCheck";

    // This maps a fault to its text key in the section; None and NotSolved have texts of their own
    // and are handled before the default branch of SolutionCheckText.
    const char* ReasonID(Rules::SolutionFault fault)
    {
      switch (fault)
      {
      case Rules::SolutionFault::InvalidLetter:
        return "InvalidLetter";
      case Rules::SolutionFault::TooLong:
        return "TooLong";
      case Rules::SolutionFault::Wall:
        return "Wall";
      case Rules::SolutionFault::BlockStuck:
        return "BlockStuck";
      case Rules::SolutionFault::NoBlockToPush:
        return "NoBlockToPush";
      case Rules::SolutionFault::StepIntoBlock:
        return "StepIntoBlock";
      case Rules::SolutionFault::AfterSolved:
        return "AfterSolved";
      case Rules::SolutionFault::None:
      case Rules::SolutionFault::NotSolved:
        break;
      }
      // This is reached only for None, NotSolved, or a value outside the listed cases.
      return "";
    }
  }

  std::string SolutionCheckText(const LocalizationManager& texts, const Rules::SolutionCheck& check)
  {
    switch (check.fault)
    {
    case Rules::SolutionFault::None:
      // The placeholders are written with escaped brackets for Utils::Replace; for example, 12
      // moves and 3 pushes put "12" and "3" into the Solved text.
      return Utils::Replace(Utils::Replace(texts.GetString(Section, "Solved"), "\\[MOVES\\]", std::to_string(check.moves)),
                            "\\[PUSHES\\]", std::to_string(check.pushes));
    case Rules::SolutionFault::NotSolved:
      // An unsolved end reports only the move count, with no pushes.
      return Utils::Replace(texts.GetString(Section, "NotSolved"), "\\[MOVES\\]", std::to_string(check.moves));
    default:
      // The FailsAt text gets the move number where the check stopped and the reason text; for
      // example, Wall at faultMove 7 fills [MOVE] with "7" and [REASON] with the section's "Wall"
      // string.
      return Utils::Replace(Utils::Replace(texts.GetString(Section, "FailsAt"), "\\[MOVE\\]",
                                           std::to_string(check.faultMove)),
                            "\\[REASON\\]", texts.GetString(Section, ReasonID(check.fault)));
    }
  }
}
