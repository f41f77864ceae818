#pragma once
// The counters accepted on one link: the highest and the 63 below it. A
// counter older than that, or one already seen, is refused.
#include <cstdint>

namespace tavik {

class ReplayWindow {
 public:
  bool accept(std::uint32_t counter) {
    if (!started_) {
      started_ = true;
      highest_ = counter;
      seen_ = 1;
      return true;
    }
    if (counter <= highest_) {
      std::uint32_t d = highest_ - counter;
      if (d > 63 || (seen_ >> d & 1)) return false;
      seen_ |= std::uint64_t{1} << d;
      return true;
    }
    std::uint32_t shift = counter - highest_;
    seen_ = shift > 63 ? 1 : (seen_ << shift | 1);
    highest_ = counter;
    return true;
  }

 private:
  std::uint32_t highest_ = 0;
  std::uint64_t seen_ = 0;
  bool started_ = false;
};

}  // namespace tavik
