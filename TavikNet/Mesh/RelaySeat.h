#pragma once
// Relaying: the seat a relaying node keeps for each client it carries packets
// for, metered in bytes and packets, and the lease a client keeps on each
// relay it holds or wants a seat at.
#include <cstdint>
#include <unordered_map>

#include "TavikNet/Bytes/BytesHash.h"

namespace tavik {

enum class RelayRefusal : std::uint8_t { unreachable = 1, noSeat = 2, full = 3 };

struct RelaySeat {
  static constexpr double lifetime = 90;
  static constexpr double bytesPerPacket = 64;
  static constexpr double sentToFor = 60;
  static constexpr std::size_t maxSentTo = 256;

  double allowance;
  double tokens;
  double packets;
  double filledAt;
  std::unordered_map<Bytes, double, BytesHash> sentTo;
  double renewedAt;
  std::int64_t carried = 0;
  std::int64_t dropped = 0;

  RelaySeat(double allowance, double now)
      : allowance(allowance),
        tokens(2 * allowance),
        packets(2 * allowance / bytesPerPacket),
        filledAt(now),
        renewedAt(now) {}

  // Whether a packet of `bytes` may be carried now; packets that are not
  // important leave a quarter of both buckets for those that are.
  bool admit(std::size_t bytes, bool important, double now);
  void noteSent(const Bytes& to, double now);
  bool hasSent(const Bytes& to, double now) const {
    auto it = sentTo.find(to);
    return it != sentTo.end() && now - it->second < sentToFor;
  }
  bool isExpired(double now) const { return now - renewedAt > lifetime; }
};

struct RelayLease {
  bool wanted = false;
  int unseated = 0;
  double heardAt = -1e9;
  bool granted = false;
  double askedAt = -1e9;
  double until = 0;
  double refusedUntil = -1e9;
};

}  // namespace tavik
