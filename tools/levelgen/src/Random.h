#pragma once
// A small seeded generator whose numbers are the same on every compiler and library, so a
// seed names one level everywhere (the standard distributions may differ between libraries).
#include <cstdint>

namespace Vellmarch::LevelGen
{
  class Random
  {
  public:
    // The seed is mixed first: plain neighbouring seeds would give overlapping sequences.
    explicit Random(uint64_t seed) : mState(seed)
    {
      mState = Next();
    }

    uint64_t Next()
    {
      // splitmix64
      uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      return z ^ (z >> 31);
    }

    // 0 .. count - 1; count must be positive.
    int Below(int count) { return static_cast<int>(Next() % static_cast<uint64_t>(count)); }

  private:
    uint64_t mState;
  };
}
