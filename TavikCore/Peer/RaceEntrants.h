#pragma once
// In a network race a rider's start, crossing and result may arrive before
// the rider's live state shows them in the race. RaceEntrants holds such
// messages back until their sender shows up as an entrant, then releases
// them in the order they came. A plain value kept by one host on one thread.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "TavikCore/Peer/NetEvent.h"
#include "TavikCore/Peer/NetSnapshot.h"

namespace tavik {

struct RaceEntrants {
  static constexpr std::int64_t maxWaiting = 512;     // held events in all
  static constexpr std::int64_t maxWaitingEach = 64;  // held events per sender

  std::uint64_t race = 0;  // 0: no race
  std::set<Bytes> seen;    // riders seen in this race
  std::map<Bytes, std::vector<NetEvent>> waiting;
  std::int64_t waitingCount = 0;

  // True when the event may be handled now; false when it was held back or
  // dropped over the limits.
  bool admit(const NetEvent& event, std::uint64_t currentRace);
  // The held events released by the peers of the latest snapshot, grouped by
  // peer in the list's order, each group in arrival order.
  std::vector<NetEvent> note(const std::vector<PeerSnapshot>& peers, std::uint64_t currentRace);
  bool contains(const Bytes& key) const { return seen.contains(key); }

 private:
  void follow(std::uint64_t currentRace);
};

}  // namespace tavik
