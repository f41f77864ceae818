#pragma once
// An open-addressing map from small keys to vertex numbers, for merging
// identical corners with one probe sequence per corner and no node allocations.
// The largest 32-bit value marks an empty slot, so it can't be stored.
#include <cstdint>
#include <utility>
#include <vector>

namespace tavik {

// The finaliser of SplitMix64: spreads every input bit over the result.
inline std::uint64_t mixBits(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

template <class Key, class Hash>
class FlatIndexMap {
 public:
  explicit FlatIndexMap(std::size_t expected) {
    std::size_t capacity = 16;
    while (capacity * 3 < expected * 4) capacity *= 2;
    slots_.resize(capacity);
  }

  // Starts loading the slot `key` hashes to, ahead of its insert.
  void prefetch(const Key& key) const { __builtin_prefetch(&slots_[Hash{}(key) & (slots_.size() - 1)]); }

  // The value stored under `key` and false, or `value` (now stored) and true.
  std::pair<std::uint32_t, bool> insert(const Key& key, std::uint32_t value) {
    if ((size_ + 1) * 4 > slots_.size() * 3) grow();
    Slot& slot = find(key);
    if (slot.value != empty) return {slot.value, false};
    slot = {key, value};
    ++size_;
    return {value, true};
  }

 private:
  static constexpr std::uint32_t empty = 0xFFFF'FFFF;
  struct Slot {
    Key key{};
    std::uint32_t value = empty;
  };

  Slot& find(const Key& key) {
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Hash{}(key)&mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.value == empty || slot.key == key) return slot;
    }
  }

  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old)
      if (slot.value != empty) find(slot.key) = slot;
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

}  // namespace tavik
