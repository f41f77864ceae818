#pragma once
// The ten topics of the game's gossip: the topic byte of a gossip item and of
// a ledger record, each with the reach and largest body the mesh node holds
// it to, its freshness window and whether it travels only in the ledger.
#include <cstdint>
#include <optional>

#include "TavikNet/Mesh/MeshConfig.h"

namespace tavik {

enum class GameTopic : std::uint8_t {
  crossing = 1,
  thumbs,
  report,
  hideList,
  result,
  lap,
  start,
  rating,
  ridden,
  tally
};

struct GameTopics {
  // The topic of a byte; none for 0 and 11 to 255.
  static std::optional<GameTopic> from(std::uint8_t raw);
  static std::uint8_t raw(GameTopic topic) { return static_cast<std::uint8_t>(topic); }
  static GossipItem::Scope scope(GameTopic topic);
  // The rule of any topic byte: the table's for 1 to 10, else no scope and 1024 bytes.
  static TopicRule rule(std::uint8_t raw);
  // Seconds a message counts as current; none for topics without a window.
  static std::optional<double> freshFor(GameTopic topic);
  static bool isLedgerOnly(GameTopic topic);
};

}  // namespace tavik
