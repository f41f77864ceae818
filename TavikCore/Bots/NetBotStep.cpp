// A network bot's step: through its activities, and one ride along its lap
// with lanes, drafting, wheels, race tactics, power and line crossings.
#include <algorithm>
#include <cmath>
#include <limits>

#include "TavikCore/Bots/NetBot.h"
#include "TavikCore/Courses/LapBanners.h"
#include "TavikCore/Racing/BunchLayout.h"
#include "TavikCore/Racing/LaneDraft.h"

namespace tavik {
namespace {

constexpr double laneWidth = RiderState::laneWidth;
constexpr double wheelReach = 25;
constexpr double bunchReach = 40;
constexpr double holdReach = 45;

}  // namespace

std::vector<CrossingMsg> NetBot::step(double dt, double netNow, const std::vector<FieldRider>& field,
                                      const std::optional<std::vector<Standing>>& standings) {
  if (retired_) return {};
  t_ += dt;
  const bool free = activity_ == BotActivity::freeRide || activity_ == BotActivity::group;
  if (free && planned_ && netNow >= planned_->at) enter(netNow);
  const double raceTime = netNow - event_.raceStart();
  std::vector<CrossingMsg> made;
  switch (activity_) {
    case BotActivity::pen:
      ridePen(raceTime);
      break;
    case BotActivity::racing:
      made = ride(dt, raceTime, field, true, false);
      if (finishTime_) {
        activity_ = BotActivity::finished;
        doneAt_ = netNow;
        resultDue_ = netNow + 1.5;
      } else {
        checkEliminated(standings, netNow);
      }
      break;
    case BotActivity::finished:
      ride(dt, raceTime, field, false, false);
      if (resultDue_ && netNow >= *resultDue_) {
        resultDue_.reset();
        publishResult(standings);
      }
      if (doneAt_ && netNow - *doneAt_ > (fill_ ? 60 : 120)) backToFreeRide(netNow);
      break;
    case BotActivity::group: {
      ride(dt, raceTime, field, false, true);
      const auto minutes = static_cast<double>(std::max<std::int64_t>(event_.minutes, 30));
      if (raceTime > minutes * 60) backToFreeRide(netNow);
      break;
    }
    case BotActivity::freeRide:
      ride(dt, raceTime, field, false, false);
      break;
  }
  if (!retired_) sendState(raceTime, netNow);
  return made;
}

void NetBot::ridePen(double raceTime) {
  power_ = 0.45 * brain_.ftp;
  rider_.speed = 0;
  cadence_ = 70;
  if (raceTime < static_cast<double>(event_.startDelay(category_))) return;
  rider_ = LapRider{};
  rider_.alt = forkChoices(0);
  activity_ = RideModes::isRace(event_.mode) ? BotActivity::racing : BotActivity::group;
}

void NetBot::checkEliminated(const std::optional<std::vector<Standing>>& standings, double netNow) {
  if (event_.mode != RideMode::elimination || !standings) return;
  const auto own = std::find_if(standings->begin(), standings->end(),
                                [&](const Standing& standing) { return standing.id == keyHex_; });
  if (own == standings->end() || !own->eliminatedOnLap) return;
  eliminatedOnLap_ = own->eliminatedOnLap;
  activity_ = BotActivity::finished;
  doneAt_ = netNow;
  resultDue_ = netNow;
}

NetBot::Road NetBot::readRoad() const {
  Road road;
  road.grade = lap_->grade(rider_.line, rider_.s);
  if (rider_.line == -1) {
    if (const auto climb = terrain_.climb(rider_.s)) {
      road.climbLength = climb->length;
      road.climbDone = climb->done;
    }
    road.onSprint = terrain_.onSprint(rider_.s);
  } else if (road.grade > 2) {
    road.climbLength = 800;
    road.climbDone = rider_.s;
  }
  return road;
}

std::vector<NetBot::Other> NetBot::othersOn(const std::vector<FieldRider>& field, bool racing) const {
  const double length = lap_->length();
  std::vector<Other> others;
  for (const FieldRider& rider : field) {
    if (rider.line != rider_.line || rider.key == key_ || rider.inPen) continue;
    if (racing && rider.race != inRace()) continue;
    double gap = rider.s - rider_.s;
    if (rider_.line == -1) {  // the main line wraps: the nearer way round counts
      if (gap > length / 2) gap -= length;
      if (gap < -length / 2) gap += length;
    }
    others.push_back({&rider, gap});
  }
  return others;
}

void NetBot::chooseLane(const std::optional<Other>& wheel, double crosswind) {
  if (wheel && t_ - lastLaneMove_ > 4) {
    const std::int64_t lane = wheel->rider->lane;
    laneGoal_ = crosswind > 4    ? std::max<std::int64_t>(-2, lane - 1)
                : crosswind < -4 ? std::min<std::int64_t>(2, lane + 1)
                                 : lane;
  } else if (t_ > nextLaneIdea_) {
    nextLaneIdea_ = t_ + rng_.uniformClosed(25.0, 90.0);
    laneGoal_ = std::clamp<std::int64_t>(laneGoal_ + static_cast<std::int64_t>(rng_.below(3)) - 1, -2, 2);
    lastLaneMove_ = t_;
  }
}

std::optional<RacePlan> NetBot::racePlan(double raceTime, const Road& road, double distance,
                                         const std::vector<FieldRider>& field,
                                         const std::optional<Other>& wheel) {
  const double now = progress();
  RaceBrain::Situation s;
  s.t = raceTime;
  s.mode = event_.mode;
  s.grade = road.grade;
  s.climbLength = road.climbLength;
  s.climbDone = road.climbDone;
  s.onSprint = road.onSprint;
  s.toFinish = std::max(0.0, distance - now);
  s.total = distance;
  if (event_.mode == RideMode::elimination) {
    s.toLapLine = lap_->length() - lap_->mainEquivalent(rider_.line, rider_.s);
    s.lapsLeft = static_cast<int>(std::max<std::int64_t>(0, event_.laps - rider_.lap - 1));
  }
  s.reserve = brain_.matches();
  s.cracked = brain_.cracked;
  s.me = RaceRead::Rider{key_, now, rider_.speed, false, false};
  for (const FieldRider& rider : field) {
    if (rider.race != inRace() || rider.inPen || rider.finished || rider.key == key_) continue;
    s.field.push_back(
        RaceRead::Rider{rider.key, rider.progress, rider.speed, rider.isPerson, rider.sprinting});
  }
  if (wheel) s.wheelGap = wheel->gap;
  return raceBrain_.plan(s);
}

void NetBot::moveAcross(double dt, const std::vector<Other>& others) {
  std::vector<BunchLayout::Rider> bunch;
  bunch.push_back({rider_.s, static_cast<float>(laneF_ * laneWidth),
                   static_cast<float>(laneGoal_ * laneWidth), rider_.speed, false, false});
  for (const Other& other : others) {
    if (std::abs(other.gap) >= bunchReach) continue;
    bunch.push_back(
        {rider_.s + other.gap, other.rider->across, other.rider->across, other.rider->speed, true, true});
  }
  const double target = BunchLayout::targets(bunch, 3.6f, 0).front() / laneWidth;
  const double most = 1.1 * dt;
  laneF_ += std::clamp(target - laneF_, -most, most);
}

double NetBot::wattsAt(double v, double grade, double drag) const {
  const double theta = std::atan(grade / 100);
  return (0.196 * drag * v * v + (0.004 * std::cos(theta) + std::sin(theta)) * mass() * 9.81) * v / 0.97;
}

std::optional<double> NetBot::hold(const std::vector<Other>& others, double grade, double drag) {
  std::vector<Other> ahead;
  for (const Other& other : others) {
    if (other.rider->race == inRace() && other.gap > 1 && other.gap < holdReach) ahead.push_back(other);
  }
  if (ahead.empty()) return std::nullopt;
  std::stable_sort(ahead.begin(), ahead.end(), [](const Other& a, const Other& b) { return a.gap < b.gap; });
  std::size_t target = 0;
  // Move up to a group further on while it is clearly ahead and not slower.
  while (target + 1 < ahead.size() && ahead[target + 1].gap > ahead[target].gap + 8 &&
         ahead[target + 1].rider->speed + 0.3 >= ahead[target].rider->speed) {
    ++target;
  }
  const Other& wanted = ahead[target];
  const double v = rider_.speed;
  const double vt = std::max(1.0, wanted.rider->speed + std::clamp((wanted.gap - 2.5) * 0.18, -0.8, 1.6));
  sittingIn_ = wanted.gap < 6 && drafting_;
  return std::max(0.0, vt - v) * mass() * 0.7 * std::max(3.0, v) / 0.97 + wattsAt(vt, grade, drag);
}

double NetBot::speedScale(double raceTime) const {
  if (!leaderTrace_) return 1;
  const double gap = progress() - leaderTrace_->at(raceTime).distance;
  if (gap > 50) return std::max(0.7, 1 - (gap - 50) / 200);
  if (gap < -50) return std::min(1.6, 1 + (-50 - gap) / 150);
  return 1;
}

std::vector<CrossingMsg> NetBot::ride(double dt, double raceTime, const std::vector<FieldRider>& field,
                                      bool racing, bool group) {
  const Road road = readRoad();
  const std::optional<double> distance = racing ? event_.raceDistance() : std::nullopt;
  const std::optional<double> toFinish = distance ? std::optional(*distance - progress()) : std::nullopt;
  std::optional<double> workout;
  if (group && event_.mode == RideMode::groupWorkout) workout = event_.workoutPct(raceTime);

  const std::vector<Other> others = othersOn(field, racing);
  std::optional<Other> wheel;
  for (const Other& other : others) {
    if (other.gap > 1 && other.gap < wheelReach && (!wheel || other.gap < wheel->gap)) wheel = other;
  }
  const double main = lap_->mainEquivalent(rider_.line, rider_.s);
  const double crosswind = lap_->crosswind(main, lap_->heading(main));
  chooseLane(wheel, crosswind);

  std::optional<RacePlan> plan;
  if (racing && distance) plan = racePlan(raceTime, road, *distance, field, wheel);
  tactic_ = plan ? std::optional(plan->tactic) : std::nullopt;
  const bool leaves = plan ? plan->outOfWheel : brain_.attacking();
  if (leaves && wheel && t_ - lastLaneMove_ > 6) {
    laneGoal_ += laneGoal_ <= 0 ? 1 : -1;
    lastLaneMove_ = t_;
  }
  moveAcross(dt, others);
  const auto laneNow = static_cast<int>(std::lround(laneF_));

  double drag = 1;
  if (RideModes::drafting(event_.mode)) {
    std::vector<LaneDraft::Position> positions;
    for (const Other& other : others)
      positions.push_back({other.rider->s, static_cast<int>(other.rider->lane)});
    const std::optional<double> wrap = rider_.line == -1 ? std::optional(lap_->length()) : std::nullopt;
    drag = LaneDraft::drag(rider_.s, laneNow, positions, crosswind, wrap);
  }
  drafting_ = drag < 0.95;
  sittingIn_ = false;

  const bool sitInAllowed = plan ? plan->sitIn : toFinish ? *toFinish >= 1000 : !road.onSprint;
  double limit = std::numeric_limits<double>::infinity();
  if (wheel && wheel->gap < 6 && drag < 0.95 && !brain_.attacking() && sitInAllowed) {
    const double v = std::max(1.0, wheel->rider->speed);
    limit = std::max(1.02 * wattsAt(v, road.grade, drag), 0.5 * brain_.ftp);
    sittingIn_ = true;
  }
  std::optional<double> held;
  if (plan && plan->sitIn && inRace() != 0) held = hold(others, road.grade, drag);

  const BotSituation situation{
      road.grade, road.climbLength, road.climbDone, road.onSprint, toFinish, racing, group, workout, t_};
  power_ = brain_.power(situation, dt, limit, plan, held, 1.12 + 0.25 * traits_.nerve);
  power3_ += (power_ - power3_) * std::min(1.0, dt / 3);
  cadence_ = power_ > 1.4 * brain_.ftp ? 108 : road.grade > 4 ? 78 : power_ < 60 ? 70 : 90;

  const double scale = group ? speedScale(raceTime) : 1;
  const double before = main;
  const bool lapped = rider_.step(*lap_, power_, mass(), dt, drag, scale);
  if (lapped) rider_.alt = forkChoices(rider_.lap);
  if (!racing) return {};
  return record(dt, raceTime, before, lapped);
}

std::vector<CrossingMsg> NetBot::record(double dt, double raceTime, double before, bool lapped) {
  second_.p += power_ * dt;
  second_.t += dt;
  if (second_.t >= 1) {
    raceSeconds_.push_back(second_.p / second_.t);
    second_ = {};
  }
  const std::uint64_t race = event_.race64();
  std::vector<CrossingMsg> made;
  if (lapped) made.push_back({race, CrossingMsg::Kind::lap, rider_.lap, rider_.lap, raceTime});
  const double after = lap_->mainEquivalent(rider_.line, rider_.s);
  for (const LapBanners::Crossing& banner :
       LapBanners::crossed(*lap_, before, after, lapped, rider_.line == -1, rider_.lap)) {
    const auto kind =
        banner.segment.kind == RaceSegment::Kind::sprint ? CrossingMsg::Kind::sprint : CrossingMsg::Kind::kom;
    made.push_back({race, kind, banner.segment.id, banner.lap, raceTime});
  }
  const std::optional<double> distance = event_.raceDistance();
  if (!finishTime_ && distance && *distance <= progress()) {
    finishTime_ = raceTime;
    made.push_back({race, CrossingMsg::Kind::finish, 0, rider_.lap, raceTime});
  }
  for (const CrossingMsg& crossing : made) {
    crossings_.push_back(crossing);
    node_->publish(crossing);
  }
  return made;
}

}  // namespace tavik
