// Writes the save game, the highscore and config.ini over and over with the game's own
// writing code, in the working folder, for the test that kills it while it writes.
// Round k writes map k with totals k + 1 and k + 2, and a window of 1000 + k by 2000 + k
// at 3000 + k Hz; after each whole round it prints k on a line of its own.
#include "framework/Framework.h"
#include "world/records/SaveGameFiles.h"

#include <sys/prctl.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

using namespace Vellmarch;

int main(int argc, char** argv)
{
  // Never outlive the test that started it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (argc != 2)
  {
    std::cerr << "usage: file_rewriter FIRST_ROUND\n";
    return 2;
  }
  const unsigned first = static_cast<unsigned>(std::stoul(argv[1]));

  Utils::PlayerActionMap actions;
  for (std::uint32_t i = 0; i < 7; ++i)
  {
    Utils::PlayerAction action;
    action.type = i;
    action.key = action.defaultKey = static_cast<int>(4 + i);
    action.button = action.defaultButton = static_cast<int>(i);
    actions[static_cast<Utils::PlayerActionType>(i)] = action;
  }
  Framework framework;
  framework.LoadGameSettings(actions);
  std::cout << "ready" << std::endl;

  for (unsigned round = first; round < first + 100000; ++round)
  {
    const GameProgress progress{round, "Kill\\u00e9", round + 1, round + 2, 0, 0, false};
    GameSettings& settings = *framework.mGameSettings;
    settings.width = static_cast<int>(1000 + round);
    settings.height = static_cast<int>(2000 + round);
    settings.refreshRate = static_cast<int>(3000 + round);
    if (!SaveGameFiles::WriteDocument(SaveGameFiles::SaveGamePath(), SaveGameFiles::SaveGameDocument(progress)) ||
        !SaveGameFiles::WriteDocument(SaveGameFiles::HighscorePath(), SaveGameFiles::HighscoreDocument(progress)) ||
        !framework.SaveGameSettings(actions))
    {
      std::cout << "write failed in round " << round << std::endl;
      return 1;
    }
    std::cout << round << std::endl;
  }
  return 0;
}
