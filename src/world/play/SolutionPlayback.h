// A kept solution watched in first person: its moves are handed to the player one at a time
// as pointed walks (the turns, then a step forward), so each is animated, counted and filed
// for undo as one group, like the player's own. It plays on by itself or waits, makes one
// move or takes one back, at one of a few speeds; the moves made stay in the undo history,
// so the player can take over from any point.
#pragma once

#include "world/rules/SolutionNotation.h"

#include <array>
#include <cstddef>
#include <vector>

namespace Vellmarch
{
  class Map;
  class MoveHistory;
  class PointedWalk;

  class SolutionPlayback
  {
  public:
    // The paces of the speeds, slowest first, as the walking style takes them.
    static constexpr std::array<unsigned, 5> Paces{1, 2, 4, 8, 32};
    static constexpr std::size_t StartSpeed = 2;

    // The moves from the map's start, which the map must stand at.
    explicit SolutionPlayback(std::vector<Rules::SolutionMove> moves);

    bool IsPlaying() const { return mPlaying; }
    void TogglePlaying() { mPlaying = !mPlaying && !IsAtEnd(); }
    void Pause() { mPlaying = false; }
    // One move forward or back once the map is at rest; either pauses the playing.
    void AskStepForward();
    void AskStepBack();
    void Faster();
    void Slower();
    // From 1 (slowest) to the number of speeds.
    std::size_t Speed() const { return mSpeed + 1; }
    unsigned Pace() const { return Paces[mSpeed]; }

    std::size_t MovesMade() const { return mMade; }
    std::size_t MoveCount() const { return mMoves.size(); }
    bool IsAtEnd() const { return mMade >= mMoves.size(); }
    // A move that was handed over left the player where it stood: the solution does not
    // fit the map, and the playing stops for good.
    bool HasFailed() const { return mFailed; }

    // Before the walk's own BeforeUpdate: once the map is at rest, the walk done and the
    // history idle, takes a move back or hands the next one to the walk.
    void BeforeUpdate(const Map& map, PointedWalk& walk, MoveHistory& history);

  private:
    std::vector<Rules::SolutionMove> mMoves;
    std::size_t mMade = 0;
    std::size_t mSpeed = StartSpeed;
    bool mPlaying = false;
    bool mForwardAsked = false;
    bool mBackAsked = false;
    bool mFailed = false;
    // A move was handed over: the history must hold one record more once it ends.
    bool mMoveUnderWay = false;
  };
}
