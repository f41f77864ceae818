#include "TavikNet/Mesh/RelaySeat.h"

#include <algorithm>

namespace tavik {

bool RelaySeat::admit(std::size_t bytes, bool important, double now) {
  double elapsed = std::max(0.0, now - filledAt);
  tokens = std::min(tokens + elapsed * allowance, 2 * allowance);
  packets = std::min(packets + elapsed * allowance / bytesPerPacket, 2 * allowance / bytesPerPacket);
  filledAt = now;
  double reserve = important ? 0 : 0.25;
  auto n = static_cast<double>(bytes);
  if (tokens - n >= reserve * 2 * allowance && packets - 1 >= reserve * 2 * allowance / bytesPerPacket) {
    tokens -= n;
    packets -= 1;
    carried += static_cast<std::int64_t>(bytes);
    return true;
  }
  dropped += 1;
  return false;
}

void RelaySeat::noteSent(const Bytes& to, double now) {
  if (!sentTo.contains(to) && sentTo.size() >= maxSentTo)
    std::erase_if(sentTo, [now](const auto& entry) { return !(now - entry.second < sentToFor); });
  if (!sentTo.contains(to) && sentTo.size() >= maxSentTo) return;
  sentTo[to] = now;
}

}  // namespace tavik
