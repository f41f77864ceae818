// What a network bot tells others while it rides: its presence state every
// step, its race result once, and the odd thumbs-up to a person nearby.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "TavikCore/Bots/NetBot.h"
#include "TavikWire/Messages/ResultMsg.h"

namespace tavik {
namespace {

constexpr double thumbsSpacing = 300;
constexpr double thumbsChance = 0.0015;
constexpr double thumbsReach = 60;

// A rounded value clamped into [low, high]; a value that is no number gives low.
template <class Int>
Int rounded(double value, Int low, Int high) {
  if (!std::isfinite(value)) return value > 0 ? high : low;
  return static_cast<Int>(std::clamp(std::round(value), static_cast<double>(low), static_cast<double>(high)));
}

std::string letter(RiderCategory category) {
  return std::string(1, RiderCategories::letter(category));
}

}  // namespace

double NetBot::progress() const {
  return static_cast<double>(rider_.lap) * lap_->length() + lap_->mainEquivalent(rider_.line, rider_.s);
}

FieldRider NetBot::asField() const {
  FieldRider field;
  field.key = key_;
  field.line = rider_.line;
  field.s = rider_.s;
  field.lane = std::lround(laneF_);
  field.across = static_cast<float>(laneF_ * RiderState::laneWidth);
  field.speed = rider_.speed;
  field.race = inRace();
  field.inPen = activity_ == BotActivity::pen;
  field.isPerson = false;
  field.progress = progress();
  field.finished = finishTime_ || eliminatedOnLap_;
  field.sprinting = tactic_ == RaceTactic::sprint;
  if (fill_) field.slot = fill_->slot.index;
  if (cast_) field.cast = cast_->id;
  return field;
}

std::optional<RiderState> NetBot::presence(double raceTime, double netNow) {
  ++seq_;  // wraps past the largest 32-bit number to 0
  const std::int64_t map = lap_->design().index;
  // The presence format numbers maps 0...255; a map beyond has no presence.
  if (map < 0 || map > 255) return std::nullopt;
  RiderState state;
  state.seq = seq_;
  state.sentAt = RiderState::stamp(netNow);
  state.map = static_cast<std::uint8_t>(map);
  state.mode = RideModes::raw(event_.mode);
  state.race = inRace();
  state.lap = static_cast<std::uint16_t>(std::clamp<std::int64_t>(rider_.lap, 0, 65535));
  state.line = static_cast<std::int8_t>(std::clamp<std::int64_t>(rider_.line, -128, 127));
  state.s = static_cast<float>(rider_.s);
  state.progress = static_cast<float>(progress());
  state.speed = static_cast<float>(rider_.speed);
  state.power = rounded<std::uint16_t>(power3_, 0, 65535);
  state.cadence = rounded<std::uint8_t>(cadence_, 0, 255);
  state.setAcross(static_cast<float>(laneF_ * RiderState::laneWidth));
  std::uint8_t flags = 0;
  if (drafting_) flags |= RiderState::Flags::drafting;
  if (sittingIn_) flags |= RiderState::Flags::sittingIn;
  const bool sprinting = tactic_ ? *tactic_ == RaceTactic::sprint : power_ > 1.4 * brain_.ftp;
  if (sprinting) flags |= RiderState::Flags::sprinting;
  if (finishTime_) flags |= RiderState::Flags::finished;
  if (eliminatedOnLap_) flags |= RiderState::Flags::eliminated;
  if (activity_ == BotActivity::pen) flags |= RiderState::Flags::inPen;
  state.flags.rawValue = flags;
  state.matches = rounded<std::uint8_t>(brain_.matches() * 255, 0, 255);
  state.raceTime = static_cast<float>(raceTime);
  return state;
}

void NetBot::sendState(double raceTime, double netNow) {
  node_->setLocal(presence(raceTime, netNow));
}

double NetBot::best(const std::vector<double>& values, std::int64_t n) {
  if (n < 1 || values.size() < static_cast<std::size_t>(n)) return 0;
  const auto window = static_cast<std::size_t>(n);
  double sum = std::accumulate(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(window), 0.0);
  double top = sum;
  for (std::size_t i = window; i < values.size(); ++i) {
    sum += values[i] - values[i - window];
    top = std::max(top, sum);
  }
  return top / static_cast<double>(n);
}

void NetBot::publishResult(const std::optional<std::vector<Standing>>& standings) {
  if (!RideModes::isRace(event_.mode) || resultSent_) return;
  resultSent_ = true;
  const Standing* own = nullptr;
  if (standings) {
    const auto found = std::find_if(standings->begin(), standings->end(),
                                    [&](const Standing& standing) { return standing.id == keyHex_; });
    if (found != standings->end()) own = &*found;
  }
  place_ = finishTime_ && own ? std::optional(own->position) : std::nullopt;

  ResultMsg result;
  result.race = event_.race64();
  result.map = lap_->design().id;
  result.mode = std::string(RideModes::wireName(event_.mode));
  result.name = record_.name;
  result.flag = record_.flag;
  result.category = letter(category_);
  result.time = finishTime_;
  result.laps = std::max<std::int64_t>(0, rider_.lap);
  result.place = place_;
  result.points = own ? own->points : 0;
  const double average = raceSeconds_.empty()
                             ? power_
                             : std::accumulate(raceSeconds_.begin(), raceSeconds_.end(), 0.0) /
                                   static_cast<double>(raceSeconds_.size());
  result.avgPower = std::llround(average);
  result.best20 = std::llround(best(raceSeconds_, 1200));
  result.best5 = std::llround(best(raceSeconds_, 300));
  result.series = event_.series;
  result.bot = true;
  if (ageBand_) result.ageBand = std::string(rawValue(*ageBand_));
  node_->publish(result);
}

std::optional<Bytes> NetBot::maybeThumbs(const std::vector<FieldRider>& riders, double netNow) {
  if (netNow - lastThumbs_ <= thumbsSpacing) return std::nullopt;
  if (!(rng_.uniformClosed(0.0, 1.0) < thumbsChance)) return std::nullopt;
  std::vector<const FieldRider*> near;
  for (const FieldRider& rider : riders) {
    if (rider.isPerson && rider.line == rider_.line && std::abs(rider.s - rider_.s) < thumbsReach) {
      near.push_back(&rider);
    }
  }
  if (near.empty()) return std::nullopt;
  const FieldRider& chosen = *near[rng_.below(near.size())];
  lastThumbs_ = netNow;
  node_->sendThumbs(chosen.key, inRace());
  return chosen.key;
}

}  // namespace tavik
