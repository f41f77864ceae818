// The intake: the one door through which peers' game messages reach the
// game. The mesh node has already checked each item's signature, kept it
// once and withheld items addressed to others; here each item is tested for
// its topic, its age, its body and its plausibility, and what fails is
// dropped without a trace. Runs on the mesh node's queue.
#include <algorithm>
#include <cmath>

#include "TavikCore/Peer/PeerNode.h"
#include "TavikWire/Messages/JSONWire.h"

namespace tavik {
namespace {

// A fresh decode of the body, kept only when the message is plausible.
template <class Message>
std::optional<Message> read(const GossipItem& item) {
  auto message = JSONWire::decode<Message>(item.body);
  if (!message || !message->isPlausible()) return std::nullopt;
  return message;
}

constexpr double aheadAllowed = 120;          // seconds an item may be stamped ahead of us
constexpr std::size_t maxRatingFrame = 1200;  // bytes
constexpr double ratingAhead = 600;
constexpr double ratingMaxAge = 365 * 86400.0;
constexpr double proofAfterRating = 600;       // a ride may end this long after its rating was signed
constexpr double proofBeforeRating = 2592000;  // and no more than 30 days before it
constexpr int ratingWorkCap = 20;

}  // namespace

void PeerNode::raise(NetEvent::Value value) const {
  if (onEvent) onEvent(NetEvent{std::move(value)});
}

void PeerNode::handle(const MeshEvent& event) {
  if (!onEvent) return;
  switch (event.kind) {
    case MeshEvent::Kind::joined:
      raise(NetEvent::Joined{event.key});
      return;
    case MeshEvent::Kind::left:
      raise(NetEvent::Left{event.key});
      return;
    case MeshEvent::Kind::item:
      if (event.item) handleItem(event);
      return;
  }
}

void PeerNode::handleArchive(const ArchiveEvent& event) {
  if (!onEvent) return;
  switch (event.kind) {
    case ArchiveEvent::Kind::archived:
      if (event.item) {
        raise(
            NetEvent::Archived{event.writer, *event.item, event.raw, static_cast<double>(event.time) / 1000});
      }
      return;
    case ArchiveEvent::Kind::delivered:
      raise(NetEvent::Delivered{event.ids, event.by});
      return;
  }
}

// Current when signed less than the topic's window ago and less than two
// minutes ahead of our clock; checked before any decoding, so stale items
// cost nothing.
bool PeerNode::isFresh(GameTopic topic, std::uint64_t signedAt) const {
  auto window = GameTopics::freshFor(topic);
  if (!window) return true;
  double age = wall_() - static_cast<double>(signedAt) / 1000;
  return age < *window && age > -aheadAllowed;
}

void PeerNode::handleItem(const MeshEvent& event) {
  const GossipItem& item = *event.item;
  auto topic = GameTopics::from(item.topic);
  // Ledger topics reach the game only through the archive.
  if (!topic || GameTopics::isLedgerOnly(*topic)) return;
  const Bytes& from = event.key;
  switch (*topic) {
    case GameTopic::hideList:
      if (auto list = read<HideList>(item)) raise(NetEvent::HideList{std::move(*list)});
      return;
    case GameTopic::lap:
      if (auto lap = read<LapMsg>(item)) raise(NetEvent::Lap{from, std::move(*lap), event.raw});
      return;
    case GameTopic::rating:
      handleRating(event);
      return;
    default:
      break;
  }
  if (!isFresh(*topic, event.time)) return;
  switch (*topic) {
    case GameTopic::crossing:
      if (auto msg = read<CrossingMsg>(item)) raise(NetEvent::Crossing{from, std::move(*msg)});
      return;
    case GameTopic::result:
      if (auto msg = read<ResultMsg>(item)) raise(NetEvent::Result{from, std::move(*msg)});
      return;
    case GameTopic::start:
      if (auto msg = read<StartMsg>(item)) raise(NetEvent::Start{from, std::move(*msg)});
      return;
    case GameTopic::thumbs:
      if (auto msg = read<ThumbsMsg>(item)) raise(NetEvent::Thumbs{from, std::move(*msg)});
      return;
    case GameTopic::report:
      if (auto msg = read<ReportMsg>(item)) raise(NetEvent::Report{from, std::move(*msg)});
      return;
    default:
      return;
  }
}

// Ratings have no freshness window: an old rating counts as long as it was
// signed within the year, its ride ended near its signing, and its writer
// shows the work.
void PeerNode::handleRating(const MeshEvent& event) {
  auto msg = read<RatingMsg>(*event.item);
  if (!msg || !msg->proof.qualifies()) return;
  if (event.raw.size() > maxRatingFrame || event.key.size() != 32) return;
  double t = static_cast<double>(event.time) / 1000;
  double now = wall_();
  if (!std::isfinite(t) || !(t <= now + ratingAhead) || !(t > now - ratingMaxAge)) return;
  double at = msg->proof.at;
  if (!(at <= t + proofAfterRating) || !(at > t - proofBeforeRating)) return;
  if (!Identity::checkWork(event.key, msg->pow, std::min(config_.powBits, ratingWorkCap))) return;
  raise(NetEvent::Rating{event.key, std::move(*msg), event.raw, t});
}

}  // namespace tavik
