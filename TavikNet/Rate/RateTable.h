#pragma once
// One token bucket per key with a bounded number of keys. A key without a
// bucket behaves exactly like a key whose bucket is full, so full buckets may
// be dropped at any time.
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "TavikNet/Rate/TokenBucket.h"

namespace tavik {

template <class Key, class Hash = std::hash<Key>>
class RateTable {
 public:
  RateTable(double rate, double burst, std::int64_t capacity)
      : rate_(rate), burst_(burst), capacity_(capacity) {}

  double rate() const { return rate_; }
  double burst() const { return burst_; }
  std::int64_t capacity() const { return capacity_; }
  std::int64_t count() const { return static_cast<std::int64_t>(buckets_.size()); }

  // Whether a take of cost 1 would pass now; changes nothing.
  bool peek(const Key& key, double now) const {
    auto it = buckets_.find(key);
    return it == buckets_.end() || it->second.available(now) >= 1;
  }

  bool take(const Key& key, double cost, double now) {
    auto it = buckets_.find(key);
    if (it == buckets_.end()) {
      if (count() >= capacity_) makeRoom(now);
      it = buckets_.emplace(key, TokenBucket(rate_, burst_, now)).first;
    }
    return it->second.take(cost, now);
  }

  // Drops every bucket that has refilled completely.
  void tidy(double now) {
    std::erase_if(buckets_, [&](const auto& entry) { return entry.second.isFull(now); });
  }

 private:
  // Full buckets carry nothing; when every bucket is busy, all start afresh
  // rather than letting a flood of new keys grow the table.
  void makeRoom(double now) {
    tidy(now);
    if (count() >= capacity_) buckets_.clear();
  }

  double rate_;
  double burst_;
  std::int64_t capacity_;
  std::unordered_map<Key, TokenBucket, Hash> buckets_;
};

}  // namespace tavik
