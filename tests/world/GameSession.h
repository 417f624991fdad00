// A whole game driven as a player drives it: the game's screens on the real data, a short
// list of shipped maps, keys and buttons as SDL events, the solver's moves for each map,
// and a counter of one tick per microsecond so a step takes twenty updates.
#pragma once

#include "core/State.h"
#include "framework/PlayerAction.h"
#include "support/GameServices.h"
#include "world/play/Player.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vellmarch
{
  class Map;
  class PlayState;
}

namespace Vellmarch::Test
{
  // The moves and pushes the solver needs for a shipped map, and its moves as letters.
  struct MapSolution
  {
    std::string letters;
    std::uint32_t moves = 0;
    std::uint32_t pushes = 0;
  };

  class GameSession : public ::testing::Test
  {
  protected:
    GameSession();
    // A window of another size.
    GameSession(int width, int height);

    // The newest screen of the class that is still on the stack, or null.
    template <typename T> T* Find()
    {
      for (auto state = mBuilt.rbegin(); state != mBuilt.rend(); ++state)
        if (mAlive.count(*state) != 0)
          if (T* found = dynamic_cast<T*>(*state))
            return found;
      return nullptr;
    }
    // The newest screen still on the stack, which must be of the class: the top one.
    template <typename T> T& Top()
    {
      State* newest = nullptr;
      for (auto state = mBuilt.rbegin(); state != mBuilt.rend() && !newest; ++state)
        if (mAlive.count(*state) != 0)
          newest = *state;
      T* top = dynamic_cast<T*>(newest);
      if (!top)
        throw std::runtime_error("the top screen is not of the asked class");
      return *top;
    }
    int CountBuilt(StateTypes type) const;
    // The play state, which must be on the stack.
    PlayState& Play();
    Map& CurrentMap();

    // The map list of the game: maps 1 and 2 of the shipped ones.
    static constexpr std::uint32_t NumberOfMaps = 2;
    static MapSolution Solve(std::uint32_t mapID);

    // Main menu, New game, the name typed as text input, Return: the first map is on.
    void StartNewGame(const std::vector<const char*>& typed);
    // Writes the level text as the only file of the "levels" folder and chooses its first
    // level in the custom levels picker: the level is on.
    void PlayCustomLevel(const std::string& text);
    // Presses the key the game binds to the action, then updates until all is still.
    void Act(Utils::PlayerActionType action);
    void UpdateUntilIdle();
    // Plays the solver's letters as quarter turns and steps forward.
    void PlayLetters(const std::string& letters);

    // Writes the frame as a PNG into the build tree and answers whether it shows anything
    // but one flat colour.
    bool SaveScreenshot(const std::string& name);

    std::vector<StateTypes> mCreated;
    // Every screen built, in order, and those not yet destroyed.
    std::vector<State*> mBuilt;
    std::set<State*> mAlive;
    GameServices services;
  };
}
