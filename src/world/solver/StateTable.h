#pragma once
// Interns fixed-length keys of 32-bit words and numbers them 0, 1, 2, ... in order of arrival.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vellmarch::Rules
{
  class StateTable
  {
  public:
    explicit StateTable(int keyLength);

    // The number of key, and whether it was new.
    uint32_t Intern(const uint32_t* key, bool& inserted);
    const uint32_t* Key(uint32_t id) const { return mKeys.data() + static_cast<size_t>(id) * mKeyLength; }
    uint32_t Size() const { return mCount; }

  private:
    uint64_t Hash(const uint32_t* key) const;
    bool Equal(uint32_t id, const uint32_t* key) const;
    void Grow();

    int mKeyLength;
    std::vector<uint32_t> mKeys;
    std::vector<uint32_t> mSlots; // id + 1, 0 for an empty slot; open addressing, power-of-two size
    uint32_t mCount = 0;
  };
}
