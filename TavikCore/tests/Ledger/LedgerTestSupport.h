#pragma once
// Signed ledger records for tests: riders with fixed keys, plausible ridden,
// result, lap and tally bodies, and records signed at chosen times.
#include <cstdint>
#include <string>
#include <vector>

#include "TavikCore/Ledger/LedgerDay.h"
#include "TavikCore/Ledger/RiddenMsg.h"
#include "TavikCore/Ledger/TallyMsg.h"
#include "TavikNet/Identity/Identity.h"
#include "TavikNet/Mesh/MeshNode.h"
#include "TavikWire/Messages/GameTopic.h"
#include "TavikWire/Messages/JSONWire.h"
#include "TavikWire/Messages/LapMsg.h"
#include "TavikWire/Messages/ResultMsg.h"

namespace tavik::ledgertest {

inline constexpr std::int64_t day0 = 20000;  // 2024-10-04

inline Identity rider(std::uint8_t n) {
  Identity::Seed seed{};
  seed.fill(n);
  return Identity(seed, 0);
}

inline std::uint64_t ms(double seconds) {
  return static_cast<std::uint64_t>(seconds * 1000);
}

inline double noonOf(std::int64_t day) {
  return LedgerDay::start(day) + 43200;
}

inline Bytes signRecord(const Identity& writer, GameTopic topic, const Bytes& body, std::uint64_t timeMs) {
  GossipItem item;
  item.topic = GameTopics::raw(topic);
  item.scope.rawValue = GossipItem::Scope::everywhere | GossipItem::Scope::durable;
  item.body = body;
  return MeshNode::sign(item, writer, timeMs);
}

inline RideProof proof(double at, std::int64_t laps = 1) {
  return RideProof{20000, 2400, laps, std::string(64, 'a'), at};
}

inline RiddenMsg ridden(std::string map, std::string course, std::int64_t rides, std::int64_t laps,
                        std::int64_t metres, std::vector<std::int64_t> days,
                        std::string version = "0123456789abcdef") {
  RiddenMsg m{std::move(map), std::move(course), std::move(version), rides, laps,
              metres,         std::move(days),   proof(0),           0};
  m.proof = proof(noonOf(m.days.front()));
  return m;
}

inline ResultMsg result(std::uint64_t race, std::string mode, std::optional<double> time,
                        std::optional<std::int64_t> place, std::int64_t points = 0) {
  ResultMsg r;
  r.race = race;
  r.map = "harbour";
  r.mode = std::move(mode);
  r.time = time;
  r.place = place;
  r.points = points;
  return r;
}

inline LapMsg lap(std::string map, double lapTime) {
  LapMsg l;
  l.map = std::move(map);
  l.lapTime = lapTime;
  l.at = noonOf(day0);
  l.best = true;
  return l;
}

template <class Message>
Bytes record(const Identity& writer, GameTopic topic, const Message& msg, double at) {
  return signRecord(writer, topic, JSONWire::encode(msg), ms(at));
}

}  // namespace tavik::ledgertest
