// The live standings with time gaps, segment times, the climbers' and
// sprinters' jerseys, banner points, and the ride's notices and power-ups.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "TavikApp/RideEngine/RideEngine.h"
#include "TavikCore/Settings/Format.h"
#include "TavikCore/Settings/Localizer.h"

namespace tavik {

namespace {

std::string upper(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

}  // namespace

bool RideEngine::isPointsRace() const {
  return mode_ == SoloMode::race && soloPlan_.raceFormat == RaceFormat::points;
}

std::optional<JerseyPattern> RideEngine::jersey(const std::string& rider) const {
  if (komHolder_ && *komHolder_ == rider) return JerseyPattern::polka();
  if (sprintHolder_ && *sprintHolder_ == rider) return JerseyPattern::green();
  return std::nullopt;
}

std::int64_t RideEngine::position() const {
  for (const Standing& row : standings_)
    if (row.isUser) return row.position;
  return 1;
}

std::optional<double> RideEngine::gap(const BotRider& rider) const {
  if (mode_ != SoloMode::race || phase_ == Phase::neutral) return std::nullopt;
  if (rider.finishTime() && userFinishTime_) return *userFinishTime_ - *rider.finishTime();
  if (rider.distance() >= distance_) {
    double t = rider.timeAt(distance_);
    if (std::isnan(t)) return std::nullopt;
    return raceTime_ - t;
  }
  if (userTrail_.empty()) return std::nullopt;
  auto k = std::min(static_cast<std::int64_t>(userTrail_.size()) - 1,
                    static_cast<std::int64_t>(rider.distance() / 10));
  double t = userTrail_[static_cast<std::size_t>(std::max<std::int64_t>(0, k))];
  if (std::isnan(t)) return std::nullopt;
  return t - raceTime_;
}

void RideEngine::updateStandings() {
  bool pointsRace = isPointsRace();
  auto pointsOf = [&](const std::string& id) -> std::optional<std::int64_t> {
    if (!pointsRace) return std::nullopt;
    auto found = points_.find(id);
    return found == points_.end() ? 0 : found->second;
  };
  std::vector<Standing> rows;
  rows.reserve(bots_.size() + 1);
  for (const auto& b : bots_) {
    const BotProfile& p = b->profile;
    rows.push_back(Standing{p.id, p.shortName, p.emoji, p.colorHex, false, b->distance(), gap(*b),
                            b->finishTime(), 0, b->mode(), jersey(p.id), b->drafting(), pointsOf(p.id),
                            eliminated_.contains(p.id)});
  }
  rows.push_back(
      Standing{you, profile_.name.empty() ? std::string("You") : profile_.name, "\U0001FAF5", 0x22E4FF, true,
               distance_,
               mode_ == SoloMode::race && phase_ != Phase::neutral ? std::optional<double>(0) : std::nullopt,
               userFinishTime_, 0, std::nullopt, jersey(you), draftSaving_ > 0.03, pointsOf(you),
               eliminated_.contains(you)});
  auto outPlace = [&](const std::string& id) {
    auto found = eliminated_.find(id);
    return found == eliminated_.end() ? 0 : found->second;
  };
  std::stable_sort(rows.begin(), rows.end(), [&](const Standing& a, const Standing& b) {
    if (a.out != b.out) return !a.out;
    if (a.out && b.out) return outPlace(a.id) < outPlace(b.id);
    if (pointsRace && a.points.value_or(0) != b.points.value_or(0))
      return a.points.value_or(0) > b.points.value_or(0);
    if (a.finishTime) return !b.finishTime || *b.finishTime > *a.finishTime;
    return !b.finishTime && a.distance > b.distance;
  });
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].position = static_cast<std::int64_t>(i) + 1;
  assign(standings_, std::move(rows));
}

// Segments and jerseys.

std::string RideEngine::segmentKey(std::int64_t segmentID) const {
  for (const RaceSegment& segment : segments_)
    if (segment.id == segmentID) return course_.segmentRecordKey(segment);
  return course_.recordKey() + "|seg" + std::to_string(segmentID);
}

std::optional<double> RideEngine::segmentBestTime(std::int64_t segmentID) const {
  auto found = priorSegments_.find(segmentKey(segmentID));
  if (found == priorSegments_.end()) return std::nullopt;
  return found->second;
}

void RideEngine::refreshHolders() {
  for (RaceSegment::Kind kind : {RaceSegment::Kind::kom, RaceSegment::Kind::sprint}) {
    const RaceSegment* furthest = nullptr;
    for (const RaceSegment& segment : segments_) {
      if (segment.kind != kind) continue;
      auto times = segTimes_.find(segment.id);
      if (times == segTimes_.end() || times->second.empty()) continue;
      if (!furthest || segment.start > furthest->start) furthest = &segment;
    }
    std::optional<std::string> holder;
    if (furthest) {
      const auto& times = segTimes_.at(furthest->id);
      auto best = std::min_element(times.begin(), times.end(),
                                   [](const auto& a, const auto& b) { return a.second < b.second; });
      holder = best->first;
    }
    assign(kind == RaceSegment::Kind::kom ? komHolder_ : sprintHolder_, std::move(holder));
  }
}

void RideEngine::recordSegment(const RaceSegment& segment, const std::string& rider, double time) {
  segTimes_[segment.id][rider] = time;
  if (mode_ != SoloMode::race) return;
  std::optional<std::string> oldHolder = segment.kind == RaceSegment::Kind::kom ? komHolder_ : sprintHolder_;
  refreshHolders();
  const std::optional<std::string>& newHolder =
      segment.kind == RaceSegment::Kind::kom ? komHolder_ : sprintHolder_;
  if (!newHolder || newHolder == oldHolder) return;
  bool kom = segment.kind == RaceSegment::Kind::kom;
  if (*newHolder == you) {
    toast(kom ? tr("KOM JERSEY IS YOURS",
                   "Ride screen notice: you now wear the climbers' leader's jersey. Short.")
              : tr("SPRINT JERSEY IS YOURS",
                   "Ride screen notice: you now wear the sprinters' leader's jersey. Short."),
          tr("Fastest on %@", "Ride screen notice: %@ is the name of a timed climb or sprint.", segment.name),
          kom ? "mountain.2.fill" : "bolt.fill", kom ? 0xE0203A : 0x3DFF9A);
    const BotRider* loser = oldHolder ? bot(*oldHolder) : nullptr;
    if (loser && !muted_) botSays(BanterEvent::segmentLost, loser, true, {{}, segment.name, {}});
    return;
  }
  const BotRider* winner = bot(*newHolder);
  if (!winner) return;
  std::string name = upper(winner->profile.shortName);
  toast(kom ? tr("%@ TAKES THE KOM JERSEY",
                 "Ride screen notice: a rival (their name) now wears the climbers' leader's jersey. Short.",
                 name)
            : tr("%@ TAKES THE SPRINT JERSEY",
                 "Ride screen notice: a rival (their name) now wears the sprinters' leader's jersey. Short.",
                 name),
        segment.name, "tshirt.fill", winner->profile.colorHex);
  if (oldHolder == you && !muted_) botSays(BanterEvent::segmentTaken, winner, true, {{}, segment.name, {}});
}

void RideEngine::scoreBanner(const RaceSegment& segment, const std::string& rider) {
  if (!isPointsRace()) return;
  std::vector<std::string>& order = bannerOrder_[segment.id];
  if (std::find(order.begin(), order.end(), rider) != order.end()) return;
  order.push_back(rider);
  std::size_t place = order.size();
  const auto& table = raceBannerPoints();
  if (place > table.size()) return;
  std::int64_t scored = table[place - 1];
  std::int64_t total = points_[rider] += scored;
  changed();
  if (rider != you || muted_) return;
  bool sprint = segment.kind == RaceSegment::Kind::sprint;
  toast(sprint
            ? tr("+%lld POINTS \u00b7 SPRINT",
                 "Ride screen notice in a points race: the points you scored at a sprint. Short.", scored)
            : tr("+%lld POINTS \u00b7 SUMMIT",
                 "Ride screen notice in a points race: the points you scored at the top of a climb. Short.",
                 scored),
        tr("%@ over the line \u00b7 %lld points",
           "Ride screen notice in a points race: your place over the line (3rd), then your points so far.",
           Format::ordinal(static_cast<std::int64_t>(place)), total),
        "star.circle.fill", 0xFFE45E);
}

std::vector<SegmentResult> RideEngine::segmentResults() const {
  std::vector<SegmentResult> results;
  for (const RaceSegment& segment : segments_) {
    auto times = segTimes_.find(segment.id);
    if (times == segTimes_.end()) continue;
    auto mine = times->second.find(you);
    if (mine == times->second.end()) continue;
    SegmentResult result{segment.id,   segment.kind, segment.name, mine->second, segmentBestTime(segment.id),
                         std::nullopt, std::nullopt, false};
    for (const auto& [rider, t] : times->second)
      if (rider != you && (!result.leaderTime || t < *result.leaderTime)) {
        result.leaderTime = t;
        const BotRider* leader = bot(rider);
        result.leaderName = leader ? std::optional<std::string>(leader->profile.shortName) : std::nullopt;
      }
    result.wonOverall = result.leaderTime ? mine->second < *result.leaderTime : mode_ == SoloMode::race;
    results.push_back(std::move(result));
  }
  return results;
}

// Notices, the chat line and power-ups.

void RideEngine::toast(std::string title, std::optional<std::string> detail, std::string symbol,
                       std::uint32_t color, std::optional<Toast::Kind> kind) {
  Toast notice{UUID::random(), std::move(title), std::move(detail), std::move(symbol), color, kind};
  auto same =
      kind ? std::find_if(toasts_.begin(), toasts_.end(), [&](const Toast& t) { return t.kind == kind; })
           : toasts_.end();
  if (same != toasts_.end()) {
    notice.id = same->id;
    for (auto& [id, task] : toastTasks_)
      if (id == notice.id) task.cancel();
    *same = notice;
  } else {
    toasts_.push_back(notice);
    if (toasts_.size() > 3) toasts_.erase(toasts_.begin());
  }
  changed();
  UUID id = notice.id;
  std::erase_if(toastTasks_, [&](const auto& entry) { return entry.first == id; });
  Cancellable handle = Cancellable::make();
  toastTasks_.emplace_back(id, handle);
  environment_.queue->postAfter(seconds(5), weakly([this, id, handle] {
                                  if (handle.isCancelled()) return;
                                  std::erase_if(toasts_, [&](const Toast& t) { return t.id == id; });
                                  std::erase_if(toastTasks_,
                                                [&](const auto& entry) { return entry.first == id; });
                                  changed();
                                }));
}

void RideEngine::dismissToast(const UUID& id) {
  for (auto& [taskID, task] : toastTasks_)
    if (taskID == id) task.cancel();
  std::erase_if(toastTasks_, [&](const auto& entry) { return entry.first == id; });
  auto before = toasts_.size();
  std::erase_if(toasts_, [&](const Toast& t) { return t.id == id; });
  if (toasts_.size() != before) changed();
}

void RideEngine::show(ChatMessage line) {
  UUID id = line.id;
  assign(message_, std::optional<ChatMessage>(std::move(line)));
  clearMessage_.cancel();
  Cancellable handle = Cancellable::make();
  clearMessage_ = handle;
  environment_.queue->postAfter(seconds(7), weakly([this, id, handle] {
                                  if (handle.isCancelled()) return;
                                  if (message_ && message_->id == id) assign(message_, std::nullopt);
                                }));
}

void RideEngine::dismissMessage() {
  clearMessage_.cancel();
  clearMessage_ = Cancellable();
  sounds_.silenceChat();
  assign(message_, std::nullopt);
}

void RideEngine::usePowerUp() {
  if (!heldPowerUp_ || activePowerUp_ || phase_ != Phase::racing) return;
  PowerUp kind = *heldPowerUp_;
  assign(heldPowerUp_, std::nullopt);
  assign(activePowerUp_,
         std::optional<ActivePowerUp>(ActivePowerUp{kind, elapsed_ + PowerUps::duration(kind)}));
  assign(powerUpsUsed_, powerUpsUsed_ + 1);
  toast(upper(PowerUps::title(kind)), PowerUps::blurb(kind), std::string(PowerUps::symbol(kind)),
        PowerUps::colorHex(kind));
}

std::optional<double> RideEngine::powerUpRemaining() const {
  if (!activePowerUp_) return std::nullopt;
  return std::max(0.0, activePowerUp_->until - elapsed_);
}

}  // namespace tavik
