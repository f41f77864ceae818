// What happens at places along the course: forks, the race start, the
// riders' trails, power-up gates, timed segments, the finish line and the
// checkpoints of an elimination race.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "TavikApp/RideEngine/RideEngine.h"
#include "TavikCore/Settings/Format.h"
#include "TavikCore/Settings/Localizer.h"

namespace tavik {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

bool crossed(double position, double from, double to) {
  return position > from && to >= position;
}

// "the hills", "the flats", else "the " and the title with each word capitalised.
std::string routeName(const std::string& title) {
  if (title == "HILLS") return "the hills";
  if (title == "FLATS") return "the flats";
  std::string name = "the ";
  bool start = true;
  for (char ch : title) {
    auto c = static_cast<unsigned char>(ch);
    name += static_cast<char>(start ? std::toupper(c) : std::tolower(c));
    start = ch == ' ';
  }
  return name;
}

std::string upper(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

}  // namespace

// Forks offered to the rider.

std::optional<CourseFork> RideEngine::upcomingFork() const {
  if (mode_ == SoloMode::race || phase_ == Phase::finished) return std::nullopt;
  std::optional<CourseFork> fork = course_.nextFork(distance_);
  if (!fork || dismissedForks_.contains(fork->id)) return std::nullopt;
  double ahead = fork->start - distance_;
  double window = speed_ > 18 ? 162 : std::max(80.0, 9 * speed_);
  if (ahead < window) return fork;
  return std::nullopt;
}

std::int64_t RideEngine::secondsToFork(const CourseFork& fork) const {
  double s = std::ceil((fork.start - distance_) / std::max(3.0, speed_));
  return s < 1 ? 0 : static_cast<std::int64_t>(s);
}

bool RideEngine::takesAlternative(const CourseFork& fork) const {
  auto found = forkChoice_.find(fork.id);
  return found != forkChoice_.end() && found->second;
}

void RideEngine::choose(const CourseFork& fork, bool alternative) {
  auto found = std::find_if(course_.forks.begin(), course_.forks.end(),
                            [&](const CourseFork& f) { return f.id == fork.id; });
  if (found != course_.forks.end() && found->tookAlt) return;
  forkChoice_[fork.id] = alternative;
  dismissedForks_.insert(fork.id);
  changed();
}

void RideEngine::takeFork(const CourseFork& fork) {
  bool alt = takesAlternative(fork);
  course_ = course_.resolving(fork.id, alt);
  changed();
  assign(lastFork_, std::optional<PassedFork>(PassedFork{fork, alt, elapsed_}));
  segments_ = course_.raceSegments();
  assign(activeSegment_, std::nullopt);
  std::vector<BotRider*> inside;
  if (alt) {
    assign(forksTakenAlt_, forksTakenAlt_ + 1);
    double delta = fork.altLength - fork.mainLength;
    for (double& gate : gates_)
      if (gate > fork.start) gate += delta;
    for (double& line : eliminationPoints_)
      if (line > fork.start) line += delta;
    for (auto& bot : bots_) {
      double d = bot->distance();
      if (fork.start < d && d < fork.start + fork.mainLength) inside.push_back(bot.get());
    }
    for (auto& bot : bots_) bot->reroute(fork, course_.totalLength);
    std::vector<double> trail(static_cast<std::size_t>(std::max(0.0, course_.totalLength) / 10) + 2, nan);
    for (std::size_t i = 0; i < trail.size() && i < userTrail_.size(); ++i)
      if (fork.start > static_cast<double>(i) * 10) trail[i] = userTrail_[i];
    userTrail_ = std::move(trail);
    trailIndex_ = std::min(static_cast<std::int64_t>(userTrail_.size()) - 1, trailIndex_);
    updateStandings();
  }
  if (muted_) return;
  RideSounds::LineFacts facts{routeName(alt ? fork.altTitle : fork.mainTitle), {}, {}};
  if (!inside.empty())
    botSays(BanterEvent::turnAround, inside[rng_.below(inside.size())], true, facts);
  else
    botSays(BanterEvent::routeChoice, nullptr, false, facts);
}

// The race start and the rider's trail.

void RideEngine::startRace() {
  assign(phase_, Phase::racing);
  assign(raceTime_, 0.0);
  for (auto& bot : bots_) {
    bot->setSpeed(speed_);
    bot->markTrail(0);
  }
  markTrail();
  if (!muted_ && !bots_.empty()) botSays(BanterEvent::start, bots_[rng_.below(bots_.size())].get(), true);
}

void RideEngine::markTrail() {
  if (userTrail_.empty()) return;
  auto mark =
      std::min(static_cast<std::int64_t>(userTrail_.size()) - 1, static_cast<std::int64_t>(distance_ / 10));
  if (trailIndex_ >= mark) return;
  for (std::int64_t i = trailIndex_ + 1; i <= mark; ++i) userTrail_[static_cast<std::size_t>(i)] = raceTime_;
  trailIndex_ = mark;
}

// The rider's crossings.

void RideEngine::givePowerUp() {
  auto kind = static_cast<PowerUp>(rng_.below(4));
  assign(heldPowerUp_, std::optional<PowerUp>(kind));
  std::string title = upper(PowerUps::title(kind));
  toast(tr("POWER-UP: %@", "Ride screen notice: you picked up a power-up; its name follows. Short.", title),
        tr("Tap the boost button to use it", nullptr), std::string(PowerUps::symbol(kind)),
        PowerUps::colorHex(kind));
}

void RideEngine::userCrossings(double from) {
  if (!(phase_ == Phase::racing || (phase_ == Phase::riding && mode_ == SoloMode::justRide))) return;
  while (gateIndex_ < gates_.size() && distance_ >= gates_[gateIndex_]) {
    double gate = gates_[gateIndex_++];
    if (gate > from) givePowerUp();
  }
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    const RaceSegment& segment = segments_[i];
    if (phase_ == Phase::racing && crossed(segment.end, from, distance_)) scoreBanner(segment, you);
    if (crossed(segment.start, from, distance_))
      assign(activeSegment_, std::optional<ActiveSegment>(ActiveSegment{
                                 segment, raceTime_ - (distance_ - segment.start) / std::max(0.1, speed_)}));
    if (crossed(segment.end, from, distance_) && activeSegment_ && activeSegment_->seg.id == segment.id) {
      double time = raceTime_ - (distance_ - segment.end) / std::max(0.1, speed_) - activeSegment_->startTime;
      assign(activeSegment_, std::nullopt);
      recordSegment(segment, you, time);
      std::optional<double> leaderTime;
      std::optional<std::string> leaderName;
      for (const auto& [rider, t] : segTimes_[segment.id])
        if (rider != you && (!leaderTime || t < *leaderTime)) {
          leaderTime = t;
          const BotRider* leader = bot(rider);
          leaderName = leader ? std::optional<std::string>(leader->profile.shortName) : std::nullopt;
        }
      std::optional<double> previousBest = segmentBestTime(segment.id);
      SegmentResult result{segment.id,   segment.kind,
                           segment.name, time,
                           previousBest, leaderName,
                           leaderTime,   leaderTime ? time < *leaderTime : mode_ == SoloMode::race};
      assign(lastSegmentResult_, std::optional<LastSegment>(LastSegment{result, elapsed_}));
      segmentNotice(segment, time, previousBest);
    }
  }
}

void RideEngine::segmentNotice(const RaceSegment& segment, double time, std::optional<double> previousBest) {
  bool sprint = segment.kind == RaceSegment::Kind::sprint;
  std::string title =
      sprint ? tr("SPRINT \u00b7 %@", "Ride screen notice: your time on a timed sprint. Short.",
                  Format::clock(time))
             : tr("KOM \u00b7 %@",
                  "Ride screen notice: your time on a timed climb (King of the Mountains). Short.",
                  Format::clock(time));
  std::string detail;
  std::uint32_t color = 0x22E4FF;
  if (previousBest && *previousBest > time) {
    detail = tr("New personal best!", nullptr);
    color = 0xFFE45E;
  } else if (!previousBest) {
    detail = segment.name;
  } else {
    detail = tr("PB %@", "Segment card: your personal best (PB) time on this climb or sprint. Short.",
                Format::clock(*previousBest));
  }
  toast(std::move(title), std::move(detail), sprint ? "bolt.fill" : "mountain.2.fill", color);
}

// The bots' crossings.

void RideEngine::botCrossings(BotRider& rider, double from) {
  if (rider.finishTime() && rider.distance() > course_.raceFinish + 50) return;
  auto [entry, added] = botGateIndex_.try_emplace(rider.id(), 0);
  std::size_t index = entry->second;
  while (index < gates_.size() && rider.distance() >= gates_[index]) {
    if (gates_[index] > from && (rng_.next() & 1)) rider.heldPowerUp = static_cast<PowerUp>(rng_.below(4));
    ++index;
  }
  entry->second = index;
  for (const RaceSegment& segment : segments_) {
    if (!crossed(segment.end, from, rider.distance())) continue;
    if (!eliminated_.contains(rider.id())) scoreBanner(segment, rider.id());
    auto k = static_cast<std::size_t>(std::max(0.0, segment.start / 10));
    if (k < rider.trail.size() && !std::isnan(rider.trail[k]))
      recordSegment(segment, rider.id(), raceTime_ - rider.trail[k]);
  }
}

// The finish line.

void RideEngine::crossedFinish(const std::string& rider) {
  if (std::find(finishOrder_.begin(), finishOrder_.end(), rider) != finishOrder_.end()) return;
  finishOrder_.push_back(rider);
  const auto& table = raceFinishPoints();
  std::size_t place = finishOrder_.size();
  if (mode_ == SoloMode::race && soloPlan_.raceFormat == RaceFormat::points && place <= table.size()) {
    points_[rider] += table[place - 1];
    changed();
  }
}

void RideEngine::userCrossedLine() {
  updateStandings();
  if (muted_) return;
  if (position() == 1) {
    if (!bots_.empty()) botSays(BanterEvent::lostToYou, bots_[rng_.below(bots_.size())].get(), true);
    return;
  }
  const BotRider* first = nullptr;
  for (const auto& b : bots_)
    if (b->finishTime() && (!first || *b->finishTime() < *first->finishTime())) first = b.get();
  if (first) botSays(BanterEvent::beatYou, first, true);
}

// Eliminations.

std::optional<double> RideEngine::nextEliminationPoint() const {
  if (nextElimination_ < static_cast<std::int64_t>(eliminationPoints_.size()))
    return eliminationPoints_[static_cast<std::size_t>(nextElimination_)];
  return std::nullopt;
}

void RideEngine::checkElimination() {
  std::optional<double> checkpoint = nextEliminationPoint();
  if (!checkpoint) return;
  struct In {
    const std::string* id;
    double distance;
  };
  static const std::string youID = you;
  std::vector<In> in{{&youID, distance_}};
  for (const auto& b : bots_)
    if (!eliminated_.contains(b->id())) in.push_back({&b->id(), b->distance()});
  if (in.size() <= 2) return;
  const In* loser = nullptr;
  std::size_t behind = 0;
  for (const In& rider : in)
    if (rider.distance < *checkpoint) {
      ++behind;
      loser = &rider;
    }
  if (behind >= 2) return;
  if (behind == 0)
    loser = &*std::min_element(in.begin(), in.end(),
                               [](const In& a, const In& b) { return a.distance < b.distance; });
  std::string out = *loser->id;
  auto count = static_cast<std::int64_t>(in.size());
  assign(nextElimination_, nextElimination_ + 1);
  eliminated_[out] = count;
  changed();
  updateStandings();
  if (out == you) {
    assign(userFinishTime_, std::optional<double>(raceTime_));
    toast(tr("ELIMINATED", "Ride screen notice: you're out of an elimination race. Short."),
          tr("Out at checkpoint %lld \u00b7 %@",
             "Ride screen notice: the checkpoint you were knocked out at, then your final place (5th).",
             nextElimination_, Format::ordinal(count)),
          "person.fill.xmark", 0xFF3D8B);
    if (!muted_) {
      BotRider* speaker = randomBot(true);
      if (speaker) botSays(BanterEvent::beatYou, speaker, true);
    }
    finish();
    return;
  }
  BotRider* gone = bot(out);
  if (!gone) return;
  std::string detail =
      count == 3 ? tr("Two left: sprint for the line!",
                      "Ride screen notice in an elimination race: how many riders are still in.")
                 : tr("%lld riders left",
                      "Ride screen notice in an elimination race: how many riders are still in.", count - 1);
  toast(tr("%@ IS OUT",
           "Ride screen notice: a rival (their name) is knocked out of an elimination race. Short.",
           upper(gone->profile.shortName)),
        std::move(detail), "person.fill.xmark", gone->profile.colorHex);
  if (!muted_) botSays(BanterEvent::cracked, gone, true);
}

BotRider* RideEngine::bot(const std::string& id) const {
  for (const auto& b : bots_)
    if (b->id() == id) return b.get();
  return nullptr;
}

BotRider* RideEngine::randomBot(bool stillIn) {
  std::vector<BotRider*> pool;
  for (const auto& b : bots_)
    if (!stillIn || !eliminated_.contains(b->id())) pool.push_back(b.get());
  if (pool.empty()) return nullptr;
  return pool[rng_.below(pool.size())];
}

}  // namespace tavik
