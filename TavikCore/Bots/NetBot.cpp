#include "TavikCore/Bots/NetBot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "TavikCore/Library/MapLibrary.h"
#include "TavikCore/Race/PacePartner.h"
#include "TavikCore/Racing/StableHash.h"

namespace tavik {
namespace {

constexpr double secondsPerDay = 86400;

// Open races of these modes are ridden in the bot's own category race.
bool ridesOwnCategory(const EventSpec& event) {
  switch (event.mode) {
    case RideMode::scratch:
    case RideMode::points:
    case RideMode::elimination:
    case RideMode::timeTrial:
    case RideMode::hillClimb:
    case RideMode::crit:
      return !event.isPrivate;
    default:
      return false;
  }
}

std::string joined(std::string_view a, std::string_view b) {
  std::string out(a);
  out += '|';
  out += b;
  return out;
}

RouteDesign homeDesign(const std::string& homeMap) {
  if (std::optional<RouteDesign> home = MapLibrary::find(homeMap)) return *home;
  const std::vector<RouteDesign> maps = MapLibrary::multiplayer();
  if (maps.empty())
    throw NetBot::NoLap("no map to ride: the home map is unknown and there is no multiplayer map");
  return maps.front();
}

bool hasLength(const MapLap& lap) {
  return std::isfinite(lap.length()) && lap.length() > 0;
}

}  // namespace

NetBot::NetBot(BotRecord record, Identity identity, std::shared_ptr<PeerNode> node, double wkg,
               std::string homeMap, PeerCard card, double now, std::optional<Fill> fill)
    : record_(std::move(record)),
      identity_(std::move(identity)),
      node_(std::move(node)),
      style_(record_.style),
      wkg_(wkg),
      homeMap_(std::move(homeMap)),
      card_(std::move(card)),
      cast_(record_.castMember()),
      fill_(std::move(fill)),
      key_(identity_.publicKey()),
      keyHex_(hex(key_)),
      rng_(0),
      brain_(style_, 60, 0, 1),
      raceBrain_(style_, BotTraits(), 0) {
  traits_ = cast_ ? cast_->traits : BotTraits::seeded(key_, style_);
  const auto seed = static_cast<std::uint64_t>(hashValueStable(keyHex_));
  rng_ = SeededRNG(seed);
  gender_ = record_.resolvedGender();
  bodyMass_ = bodyMass(style_, identity_, gender_ == RiderGender::woman);
  category_ = fill_ ? fill_->slot.category : RiderCategories::of(ftp(), bodyMass_);
  if (card_.ageBand) ageBand_ = fromRawValue<AgeBand>(*card_.ageBand);
  const auto day = static_cast<std::int64_t>(std::floor(now / secondsPerDay));
  brain_ = BotBrain(style_, ftp(), seed, BotBrain::dailyForm(keyHex_, day));
  raceBrain_ = RaceBrain(style_, traits_, seed);
  ride(homeDesign(homeMap_));
  // A lap without length has no place to draw: the draw would never end.
  if (!hasLength(*lap_)) throw NoLap("the lap of map \"" + lap_->design().id + "\" has no length");
  event_ = freeRide(now);
  event_.mapID = lap_->design().id;
  rider_.s = rng_.uniform(0.0, lap_->length());
  const auto lane = static_cast<std::int64_t>(rng_.below(5)) - 2;
  laneGoal_ = lane;
  laneF_ = static_cast<double>(lane);
  rider_.alt = forkChoices(0);
  if (fill_) planned_ = Planned{fill_->event, now};
}

void NetBot::ride(const RouteDesign& design) {
  lap_ = MapLap::of(design);
  terrain_ = BotTerrain::of(*lap_);
}

EventSpec NetBot::freeRide(double at) const {
  EventSpec event;
  event.mode = RideMode::freeRide;
  event.mapID = homeMap_;
  event.start = at;
  return event;
}

std::optional<EventSpec> NetBot::plannedEvent() const {
  if (!planned_) return std::nullopt;
  return planned_->event;
}

std::uint64_t NetBot::inRace() const {
  if (event_.mode == RideMode::freeRide || event_.mode == RideMode::ghost) return 0;
  return event_.race64();
}

std::set<std::int64_t> NetBot::forkChoices(std::int64_t lapNumber) const {
  std::set<std::int64_t> alt;
  if (RideModes::isRace(event_.mode) || RideModes::keepsTogether(event_.mode)) return alt;
  for (const CourseFork& fork : lap_->forks()) {
    bool takes = false;
    switch (style_) {
      case BotStyle::sprinter:
      case BotStyle::rouleur:
      case BotStyle::timeTrialist:
        takes = fork.altAscent <= fork.mainAscent;
        break;
      case BotStyle::climber:
      case BotStyle::puncheur:
        takes = fork.altAscent > fork.mainAscent;
        break;
      case BotStyle::allRounder:
      case BotStyle::pace: {
        const std::string text = joined(joined(keyHex_, std::to_string(lapNumber)), std::to_string(fork.id));
        takes = hashValueStable(text) % 2 == 0;
        break;
      }
    }
    if (takes) alt.insert(fork.id);
  }
  return alt;
}

// --- Planning -------------------------------------------------------------

std::optional<EventSpec> NetBot::candidate(EventSpec event) const {
  if (ridesOwnCategory(event)) event.category = category_;
  if (event.mapID != homeMap_) return std::nullopt;
  if (std::find(decided_.begin(), decided_.end(), event.race64()) != decided_.end()) return std::nullopt;
  if (event.category && RiderCategories::less(*event.category, category_)) return std::nullopt;
  if (activity_ == BotActivity::group && !RideModes::isRace(event.mode)) return std::nullopt;
  return event;
}

bool NetBot::worthLookingAt(const EventSpec& event, double netNow) const {
  const double startIn = event.start - netNow;
  const double elapsed = -startIn;
  if (startIn >= lobby) return false;
  if (event.waitFor) return elapsed > -60 && elapsed < EventSpec::waitingCodeLasts;
  if (RideModes::isRace(event.mode)) return elapsed > -lobby && elapsed < EventSpec::joinsUntil;
  const auto minutes = static_cast<double>(std::max<std::int64_t>(event.minutes, 30));
  return elapsed > -lobby && elapsed < minutes * 60 - 120;
}

void NetBot::decide(std::uint64_t race) {
  if (decided_.size() >= decidedKept) decided_.erase(decided_.begin());
  decided_.push_back(race);
}

void NetBot::plan(const std::vector<EventSpec>& events, double netNow, bool racing, double turnout) {
  if (fill_ || planned_) return;
  if (activity_ != BotActivity::freeRide && activity_ != BotActivity::group) return;
  for (const EventSpec& listed : events) {
    const std::optional<EventSpec> event = candidate(listed);
    if (!event || !worthLookingAt(*event, netNow)) continue;
    decide(event->race64());
    const bool race = RideModes::isRace(event->mode);
    if (!(race && racing) && !RideModes::keepsTogether(event->mode)) continue;
    const double u = static_cast<double>(hashValueStable(joined(keyHex_, event->id())) % 10000) / 10000;
    if (!(u < turnout)) continue;
    if (race && event->start - netNow < 8) continue;  // too late to line up
    const double t = std::max(turnout, 0.01);
    const double lead = race ? 30 + 150 * u / t : 20 + 40 * u / t;
    planned_ = Planned{*event, std::max(netNow, event->start - lead)};
    return;
  }
}

// --- Entering and leaving events --------------------------------------------

void NetBot::enter(double netNow) {
  if (!planned_) return;
  event_ = std::move(planned_->event);
  planned_.reset();
  crossings_.clear();
  finishTime_.reset();
  eliminatedOnLap_.reset();
  resultDue_.reset();
  doneAt_.reset();
  place_.reset();
  resultSent_ = false;
  raceSeconds_.clear();
  second_ = {};
  leaderTrace_ = RideLeader::trace(event_);
  brain_.newRace();
  std::set<Bytes> marked = std::move(raceBrain_.marked);
  raceBrain_ =
      RaceBrain(style_, traits_, static_cast<std::uint64_t>(hashValueStable(joined(keyHex_, event_.id()))));
  raceBrain_.marked = std::move(marked);
  if (std::optional<RouteDesign> design = event_.design(); design && design->id != lap_->design().id) {
    // A lap without length can't be ridden; the bot stays on the lap it has.
    if (const auto lap = MapLap::of(*design); hasLength(*lap)) {
      lap_ = lap;
      terrain_ = BotTerrain::of(*lap_);
    }
  }
  const double elapsed = netNow - event_.raceStart();
  const auto delay = static_cast<double>(event_.startDelay(category_));
  if (elapsed < delay) {
    placeInPen();
    activity_ = BotActivity::pen;
    return;
  }
  if (!RideModes::keepsTogether(event_.mode) || !leaderTrace_) {
    backToFreeRide(netNow);  // a race already under way is not joined
    return;
  }
  const double length = lap_->length();
  const double d = leaderTrace_->at(elapsed).distance;
  rider_ = LapRider{};
  rider_.lap = static_cast<std::int64_t>(d / length);
  rider_.s = std::max(0.0, std::fmod(d, length) - penBehind);
  rider_.alt = forkChoices(rider_.lap);
  activity_ = BotActivity::group;
}

void NetBot::placeInPen() {
  const EventSpec::Spot spot = EventSpec::penSpot(lap_->length(), event_.pen(category_), keyHex_);
  rider_ = LapRider{};
  rider_.s = spot.s;
  rider_.lap = -1;  // the pen lies before the start line, on the lap before the first
  laneGoal_ = spot.lane;
  laneF_ = static_cast<double>(spot.lane);
}

void NetBot::backToFreeRide(double netNow) {
  if (fill_) retired_ = true;
  tactic_.reset();
  event_ = freeRide(netNow);
  activity_ = BotActivity::freeRide;
  planned_.reset();
  leaderTrace_.reset();
  if (rider_.lap < 0) {
    rider_.lap = 0;
    rider_.s = std::max(0.0, rider_.s - lap_->length());
  }
}

void NetBot::adoptEarlyStart(const EventSpec& event) {
  if (event.race64() != event_.race64() || event.startedEarly == event_.startedEarly) return;
  event_.startedEarly = event.startedEarly;
}

void NetBot::withdraw() {
  retired_ = true;
  node_->setLocal(std::nullopt);
}

void NetBot::mark(std::set<Bytes> keys) {
  raceBrain_.marked = std::move(keys);
}

}  // namespace tavik
