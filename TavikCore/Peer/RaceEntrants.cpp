#include "TavikCore/Peer/RaceEntrants.h"

namespace tavik {

// A new race forgets every rider seen and every event held for the old one.
void RaceEntrants::follow(std::uint64_t currentRace) {
  if (currentRace == race) return;
  race = currentRace;
  seen.clear();
  waiting.clear();
  waitingCount = 0;
}

bool RaceEntrants::admit(const NetEvent& event, std::uint64_t currentRace) {
  follow(currentRace);
  // Only starts, crossings and results of this race wait for their sender.
  auto about = event.race();
  if (!about || race == 0 || *about != race) return true;
  Bytes from = *event.sender();
  if (seen.contains(from)) return true;
  if (waitingCount >= maxWaiting) return false;
  auto& held = waiting[from];
  if (static_cast<std::int64_t>(held.size()) >= maxWaitingEach) return false;
  held.push_back(event);
  ++waitingCount;
  return false;
}

std::vector<NetEvent> RaceEntrants::note(const std::vector<PeerSnapshot>& peers, std::uint64_t currentRace) {
  follow(currentRace);
  std::vector<NetEvent> released;
  if (race == 0) return released;
  for (const auto& peer : peers) {
    if (!peer.card || !peer.state || peer.state->race != race) continue;
    if (!seen.insert(peer.key).second) continue;
    auto held = waiting.find(peer.key);
    if (held == waiting.end()) continue;
    waitingCount -= static_cast<std::int64_t>(held->second.size());
    for (auto& e : held->second) released.push_back(std::move(e));
    waiting.erase(held);
  }
  return released;
}

}  // namespace tavik
