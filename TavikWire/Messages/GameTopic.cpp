#include "TavikWire/Messages/GameTopic.h"

#include <array>

namespace tavik {
namespace {

constexpr std::uint8_t everywhere = GossipItem::Scope::everywhere;
constexpr std::uint8_t durable = GossipItem::Scope::durable;

struct Row {
  std::uint8_t scope;
  int maxBody;
  std::optional<double> freshFor;
};

// By raw value, from crossing (1) to tally (10).
constexpr std::array<Row, 10> rows{{
    {durable, 1024, 1260},
    {0, 1024, 180},
    {everywhere, 1024, 180},
    {everywhere | durable, 8192, std::nullopt},
    {durable, 1024, 1260},
    {0, 1024, std::nullopt},
    {durable, 1024, 1260},
    {everywhere, 1024, std::nullopt},
    {0, 0, std::nullopt},
    {0, 0, std::nullopt},
}};

const Row& rowOf(GameTopic topic) {
  return rows[static_cast<std::size_t>(topic) - 1];
}

}  // namespace

std::optional<GameTopic> GameTopics::from(std::uint8_t raw) {
  if (raw < 1 || raw > rows.size()) return std::nullopt;
  return static_cast<GameTopic>(raw);
}

GossipItem::Scope GameTopics::scope(GameTopic topic) {
  return {rowOf(topic).scope};
}

TopicRule GameTopics::rule(std::uint8_t raw) {
  if (auto topic = from(raw)) return {scope(*topic), rowOf(*topic).maxBody};
  return {GossipItem::Scope{}, TopicRule::defaultMaxBody};
}

std::optional<double> GameTopics::freshFor(GameTopic topic) {
  return rowOf(topic).freshFor;
}

bool GameTopics::isLedgerOnly(GameTopic topic) {
  return topic == GameTopic::ridden || topic == GameTopic::tally;
}

}  // namespace tavik
