// Interning fixed-length keys.
#include "world/solver/StateTable.h"

#include <algorithm>

namespace Vellmarch::Rules
{
  // Starts with 65536 slots. The size stays a power of two, so a mask picks the slot.
  StateTable::StateTable(int keyLength) : mKeyLength(keyLength), mSlots(1u << 16, 0) {}

  uint64_t StateTable::Hash(const uint32_t* key) const
  {
    // Each word is folded in and mixed by a multiply and a shift, so keys that differ in one word
    // land apart.
    uint64_t hash = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < mKeyLength; ++i)
    {
      hash ^= key[i];
      hash *= 0xBF58476D1CE4E5B9ull;
      hash ^= hash >> 31;
    }
    return hash;
  }

  bool StateTable::Equal(uint32_t id, const uint32_t* key) const
  {
    return std::equal(key, key + mKeyLength, Key(id));
  }

  uint32_t StateTable::Intern(const uint32_t* key, bool& inserted)
  {
    // Grows before the load passes one half: with 65536 slots, the 32769th key doubles the table
    // first. This keeps probe runs short and an empty slot always present for the loop below.
    if ((static_cast<uint64_t>(mCount) + 1) * 2 > mSlots.size())
      Grow();
    const size_t mask = mSlots.size() - 1;
    size_t slot = Hash(key) & mask;
    while (mSlots[slot] != 0)
    {
      if (Equal(mSlots[slot] - 1, key))
      {
        inserted = false;
        return mSlots[slot] - 1;
      }
      slot = (slot + 1) & mask;
    }
    mKeys.insert(mKeys.end(), key, key + mKeyLength);
    mSlots[slot] = ++mCount;
    inserted = true;
    return mCount - 1;
  }

  void StateTable::Grow()
  {
    std::vector<uint32_t> slots(mSlots.size() * 2, 0);
    const size_t mask = slots.size() - 1;
    // Ids are rehashed from the stored keys. All keys are distinct, so the first empty slot is
    // taken without comparing.
    for (uint32_t id = 0; id < mCount; ++id)
    {
      size_t slot = Hash(Key(id)) & mask;
      while (slots[slot] != 0)
        slot = (slot + 1) & mask;
      slots[slot] = id + 1;
    }
    mSlots.swap(slots);
  }
}
