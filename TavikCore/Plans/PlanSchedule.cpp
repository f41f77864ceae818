#include "TavikCore/Plans/PlanSchedule.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "TavikCore/Race/UtcClock.h"

namespace tavik {

namespace {

struct Slot {
  std::optional<PlanSession> session;
  std::optional<PlanDay::Status> status;
  std::optional<PlanSession> displaced;
  bool riding = false;
};

double intensity(PlanKind kind) {
  switch (kind) {
    case PlanKind::recovery:
      return 0.55;
    case PlanKind::endurance:
    case PlanKind::cadence:
      return 0.65;
    case PlanKind::tempo:
      return 0.8;
    default:
      return 0.85;
  }
}

bool isRideable(PlanKind kind) {
  const auto& kinds = PlanSchedule::rideable();
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

std::int64_t roundedToFive(double raw) {
  return static_cast<std::int64_t>(std::round(raw / 5)) * 5;
}

}  // namespace

// The working state of one build: the inputs, the day numbering anchored on
// the Monday of the start week, and what each day carries.
class PlanSchedule::Builder {
 public:
  Builder(const TrainingPlan& plan, const PlanEnrolment& enrolment, const PlanLibrary& library,
          const PlanFitness& fitness, const std::vector<TrainingRide>& rides, const PlanRaces& races,
          Date now, const Calendar& cal)
      : plan_(plan),
        enrolment_(enrolment),
        library_(library.planWorkouts()),
        fitness_(fitness),
        races_(races),
        now_(now),
        cal_(cal) {
    // The schedule lays weeks out on a cleaned copy of the riding days, so a
    // stored list with repeats or values outside 1 to 7 loses no session and
    // moves none into another week; the stored enrolment stays as it is.
    PlanEnrolment clean = enrolment;
    clean.days = enrolment.ridingDays();
    days_ = clean.days;
    longDay_ = clean.longRideDay();
    hours_ = enrolment.hours;

    const Date start = cal.startOfDay(enrolment.start);
    const std::int64_t weekdayIndex = (cal.weekday(start) + 5) % 7;
    monday_ = cal.addingDays(-weekdayIndex, start).value_or(start);
    startN_ = weekdayIndex;
    todayN_ = dayNumber(now);
    const auto planWeeks = static_cast<std::int64_t>(plan.weeks.size());
    weekCount_ = plan.repeats
                     ? std::min(std::max(planWeeks, std::max<std::int64_t>(todayN_, 0) / 7 + 2), mostWeeks)
                     : planWeeks;
    for (const auto& ride : rides) {
      const std::int64_t n = dayNumber(ride.date);
      if (n < todayN_ && (!lastRideN_ || *lastRideN_ < n)) lastRideN_ = n;
      if (startN_ <= n && n < weekCount_ * 7) rides_[n].push_back(ride);
    }
    if (const auto setOn = fitness.ftpSetOn()) setN_ = dayNumber(*setOn);
    for (std::int64_t i = 0; i < weekCount_; ++i) layOut(i);
    testsNotNeeded();
    retest();
    riderChanges();
    walk();
    adaptToday();
    offerRaces();
  }

  std::vector<PlanScheduleWeek> weeks() const {
    std::vector<PlanScheduleWeek> out;
    for (std::int64_t i = 0; i < weekCount_; ++i) {
      const auto planWeek = plan_.week(i);
      if (!planWeek) continue;
      PlanScheduleWeek week{i, dateOf(7 * i), planWeek->phase, planWeek->load, planWeek->note, {}};
      for (std::int64_t w = 0; w < 7; ++w) week.days.push_back(dayOf(7 * i + w, i, w));
      out.push_back(std::move(week));
    }
    return out;
  }

 private:
  std::int64_t dayNumber(Date date) const {
    return cal_.dayCount(monday_, cal_.startOfDay(date)).value_or(0);
  }
  Date dateOf(std::int64_t n) const { return cal_.addingDays(n, monday_).value_or(monday_); }

  void layOut(std::int64_t i) {
    const auto planWeek = plan_.week(i);
    if (!planWeek || days_.empty()) return;
    std::vector<std::int64_t> open;
    for (std::int64_t d : days_) {
      slots_[7 * i + d - 1].riding = true;
      if (7 * i + d - 1 >= startN_) open.push_back(d);
    }
    if (open.empty()) return;
    std::vector<PlanSessionSpec> specs(
        planWeek->sessions.begin(),
        planWeek->sessions.begin() +
            static_cast<std::ptrdiff_t>(std::min(open.size(), planWeek->sessions.size())));
    const auto test = std::find_if(planWeek->sessions.begin(), planWeek->sessions.end(),
                                   [](const PlanSessionSpec& s) { return s.kind == PlanKind::test; });
    if (test != planWeek->sessions.end() && std::find(specs.begin(), specs.end(), *test) == specs.end())
      specs.back() = *test;
    const double weekMinutes = static_cast<double>(open.size()) * (planWeek->load * (hours_ * 60)) /
                               static_cast<double>(days_.size());
    const auto minutes = lengths(specs, weekMinutes, library_);
    std::vector<PlanSession> sessions;
    for (std::size_t j = 0; j < specs.size(); ++j) {
      const Pick p = pick(specs[j].kind, minutes[j], specs[j].workout, i, library_);
      PlanSession s;
      s.kind = p.kind;
      s.workout = p.workout;
      s.minutes = p.minutes;
      s.tss = p.workout ? p.workout->tss : expectedStress(p.kind, p.minutes);
      s.isLong = specs[j].isLong;
      s.note = specs[j].note;
      s.raceable = specs[j].race;
      sessions.push_back(std::move(s));
    }
    if (sessions.empty()) return;
    const auto chosen = place(sessions, specs, open, longDay_);
    for (std::size_t j = 0; j < sessions.size(); ++j) slots_[7 * i + chosen[j] - 1].session = sessions[j];
  }

  PlanDay dayOf(std::int64_t n, std::int64_t week, std::int64_t w) const {
    const auto found = slots_.find(n);
    const Slot slot = found == slots_.end() ? Slot{} : found->second;
    PlanDay day;
    day.date = dateOf(n);
    day.week = week;
    day.weekday = w + 1;
    day.isRidingDay = slot.riding;
    if (n >= startN_) day.session = slot.session;
    if (n < startN_)
      day.status = PlanDay::Before{};
    else if (slot.status)
      day.status = *slot.status;
    else if (!slot.session)
      day.status = PlanDay::Rest{};
    else if (n < todayN_)
      day.status = PlanDay::Missed{};
    else if (n == todayN_)
      day.status = PlanDay::Today{};
    else
      day.status = PlanDay::Planned{};
    day.displaced = slot.displaced;
    if (const auto r = rides_.find(n); r != rides_.end()) day.rides = r->second;
    return day;
  }

  // The steps after the layout, in the order they run.
  void testsNotNeeded();
  void retest();
  void riderChanges();
  void walk();
  void adaptToday();
  void offerRaces();

  void put(const PlanSession& session, std::int64_t n) {
    Slot& slot = slots_[n];
    if (slot.session) slot.displaced = slot.session;
    slot.session = session;
    if (n > todayN_)
      slot.status = PlanDay::Planned{};
    else
      slot.status.reset();
  }
  Slot* find(std::int64_t n) {
    const auto it = slots_.find(n);
    return it == slots_.end() ? nullptr : &it->second;
  }
  std::vector<TrainingRide> ridesOf(std::int64_t n) const {
    const auto it = rides_.find(n);
    return it == rides_.end() ? std::vector<TrainingRide>{} : it->second;
  }
  bool matches(const std::vector<TrainingRide>& rides, const PlanSession& session, std::int64_t n) const {
    return PlanMatching{library_, setN_}.matches(rides, session, n);
  }
  std::optional<std::int64_t> moveTarget(const PlanSession& session, std::int64_t from, bool past);
  static PlanSession withAdaptation(PlanSession session, PlanAdaptation adaptation) {
    session.adaptations.push_back(std::move(adaptation));
    return session;
  }
  PlanSession made(const Pick& p, std::vector<PlanAdaptation> adaptations) const {
    PlanSession s;
    s.kind = p.kind;
    s.workout = p.workout;
    s.minutes = p.minutes;
    s.tss = p.workout ? p.workout->tss : expectedStress(p.kind, p.minutes);
    s.adaptations = std::move(adaptations);
    return s;
  }

  const TrainingPlan& plan_;
  const PlanEnrolment& enrolment_;
  std::vector<PlanWorkout> library_;
  const PlanFitness& fitness_;
  const PlanRaces& races_;
  Date now_;
  const Calendar& cal_;
  std::vector<std::int64_t> days_;
  std::int64_t longDay_ = 7;
  double hours_ = 0;
  Date monday_;
  std::int64_t startN_ = 0;
  std::int64_t todayN_ = 0;
  std::int64_t weekCount_ = 0;
  std::map<std::int64_t, Slot> slots_;
  std::map<std::int64_t, std::vector<TrainingRide>> rides_;
  std::optional<std::int64_t> lastRideN_;
  std::optional<std::int64_t> setN_;
};

namespace {

template <class T>
bool is(const std::optional<PlanDay::Status>& status) {
  return status && std::holds_alternative<T>(*status);
}

bool isHard(const PlanSession& s) {
  return PlanKinds::isHard(s.kind);
}

}  // namespace

void PlanSchedule::Builder::testsNotNeeded() {
  if (!setN_) return;
  const Date setOn = *fitness_.ftpSetOn();
  for (auto& [n, slot] : slots_) {
    if (n < todayN_ || n <= *setN_ || n - *setN_ >= retestAfter) continue;
    if (!slot.session || slot.session->kind != PlanKind::test) continue;
    slot.session = made(pick(PlanKind::endurance, 45, std::nullopt, n / 7, library_),
                        {PlanAdaptation{PlanAdaptation::TestNotNeeded{setOn}}});
  }
}

void PlanSchedule::Builder::retest() {
  if (!setN_ || weekCount_ == 0) return;
  for (std::int64_t w = 0; w < weekCount_; ++w) {
    if (7 * w + 6 < todayN_) continue;
    for (std::int64_t n = 7 * w; n <= 7 * w + 6; ++n)
      if (const Slot* slot = find(n); slot && slot->session && slot->session->kind == PlanKind::test) return;
    for (std::int64_t n = 7 * w; n <= 7 * w + 6; ++n) {
      Slot* slot = find(n);
      if (n < todayN_ || n < startN_ || !slot || !slot->riding) continue;
      if (n - *setN_ <= retestBy) break;  // too early this week; try the next
      const std::optional<PlanSession> old = slot->session;
      const Pick p = pick(PlanKind::test, 25, std::nullopt, w, library_);
      PlanSession test = made({PlanKind::test, p.workout, p.minutes},
                              {PlanAdaptation{PlanAdaptation::RetestAdded{
                                  n - *setN_, old ? std::optional(old->kind) : std::nullopt}}});
      if (!p.workout) test.tss = 25;
      slot->session = test;
      if (old && (isHard(*old) || old->isLong))
        if (const auto t = moveTarget(*old, n, false))
          put(withAdaptation(*old, {PlanAdaptation::Moved{dateOf(n), PlanAdaptation::MoveReason::missed}}),
              *t);
      return;
    }
  }
}

void PlanSchedule::Builder::riderChanges() {
  for (const PlanChange& change : enrolment_.changes) {
    const std::int64_t n = dayNumber(change.day);
    Slot* source = find(n);
    if (!source || !source->session || source->status) continue;
    if (std::holds_alternative<PlanChange::Skip>(change.action)) {
      source->status = PlanDay::Skipped{};
      continue;
    }
    const std::int64_t m = dayNumber(std::get<PlanChange::Move>(change.action).to);
    if (m == n || m < startN_ || m >= weekCount_ * 7) continue;
    Slot& target = slots_[m];
    const std::optional<PlanSession> prior = target.session;
    target.session = withAdaptation(*source->session,
                                    {PlanAdaptation::Moved{dateOf(n), PlanAdaptation::MoveReason::rider}});
    if (prior && !target.status)
      source->session =
          withAdaptation(*prior, {PlanAdaptation::Moved{dateOf(m), PlanAdaptation::MoveReason::rider}});
    else
      source->status = PlanDay::Moved{dateOf(m)};
  }
}

std::optional<std::int64_t> PlanSchedule::Builder::moveTarget(const PlanSession& session, std::int64_t n,
                                                              bool past) {
  const std::int64_t end = session.kind == PlanKind::test ? n + 7 : UtcClock::floorDiv(n, 7) * 7 + 6;
  const std::int64_t last = std::min(end, weekCount_ * 7 - 1);
  std::optional<std::int64_t> pastMatch, free, easy;
  for (std::int64_t k = n + 1; k <= last; ++k) {
    const Slot* slot = find(k);
    if (!slot || !slot->riding || k < startN_) continue;
    if ((slot->session && slot->session->isKey()) || is<PlanDay::Skipped>(slot->status) ||
        is<PlanDay::Done>(slot->status))
      continue;
    if (k < todayN_) {
      if (past && !pastMatch && matches(ridesOf(k), session, k)) pastMatch = k;
      continue;
    }
    if (!past && k == todayN_) continue;
    const auto hardBeside = [&](std::int64_t j) {
      if (j == n) return false;
      const Slot* beside = find(j);
      if (!beside || !beside->session) return false;
      if (is<PlanDay::Moved>(beside->status) || is<PlanDay::Missed>(beside->status) ||
          is<PlanDay::Skipped>(beside->status))
        return false;
      return isHard(*beside->session);
    };
    if (hardBeside(k - 1) || hardBeside(k + 1)) continue;
    if (!slot->session) {
      if (!free) free = k;
    } else if (!easy) {
      easy = k;
    }
  }
  if (pastMatch) return pastMatch;
  if (free) return free;
  return easy;
}

void PlanSchedule::Builder::walk() {
  for (std::int64_t n = std::max<std::int64_t>(startN_, 0); n < weekCount_ * 7; ++n) {
    Slot* slot = find(n);
    if (!slot || !slot->session || slot->status) continue;
    if (matches(ridesOf(n), *slot->session, n)) {
      slot->status = PlanDay::Done{};
    } else if (n < todayN_) {
      const PlanSession session = *slot->session;
      const auto t = session.isKey() ? moveTarget(session, n, true) : std::nullopt;
      if (t) {
        slot->status = PlanDay::Moved{dateOf(*t)};
        put(withAdaptation(session, {PlanAdaptation::Moved{dateOf(n), PlanAdaptation::MoveReason::missed}}),
            *t);
      } else {
        slot->status = PlanDay::Missed{};
      }
    } else {
      slot->status = n == todayN_ ? PlanDay::Status(PlanDay::Today{}) : PlanDay::Status(PlanDay::Planned{});
    }
  }
}

void PlanSchedule::Builder::adaptToday() {
  if (todayN_ < std::max<std::int64_t>(startN_, 0) || todayN_ >= weekCount_ * 7) return;
  if (lastRideN_ && todayN_ - *lastRideN_ >= breakDays) {
    const std::int64_t gap = todayN_ - *lastRideN_;
    for (std::int64_t d = todayN_; d <= 7 * (todayN_ / 7) + 6; ++d) {
      Slot* slot = find(d);
      if (!slot || !slot->session ||
          !(is<PlanDay::Today>(slot->status) || is<PlanDay::Planned>(slot->status)))
        continue;
      const PlanSession& was = *slot->session;
      const auto easier = PlanKinds::easier(was.kind);
      if (!isHard(was) || !easier) continue;
      const auto [lo, hi] = PlanKinds::range(*easier);
      const std::int64_t target =
          std::min(std::max(roundedToFive(static_cast<double>(was.minutes) * 0.8), lo), hi);
      const Pick p = pick(*easier, target, std::nullopt, d / 7, library_);
      PlanSession eased = was;
      eased.kind = p.kind;
      eased.workout = p.workout;
      eased.minutes = p.minutes;
      eased.tss = p.workout ? p.workout->tss : expectedStress(p.kind, p.minutes);
      eased.raceable = false;
      eased.adaptations.push_back({PlanAdaptation::BackFromBreak{gap, was.kind}});
      slot->session = eased;
    }
  }
  Slot* today = find(todayN_);
  if (!today || !is<PlanDay::Today>(today->status) || !today->session || !isHard(*today->session)) return;
  const auto form = fitness_.form(dateOf(todayN_));
  if (!form || *form >= tiredForm) return;
  const PlanSession session = *today->session;
  if (*form >= veryTiredForm && session.kind != PlanKind::test) {
    PlanSession eased = session;
    eased.bias = -0.05;
    eased.tss = session.tss * 0.9;
    eased.adaptations.push_back({PlanAdaptation::EasedForForm{*form}});
    today->session = eased;
    return;
  }
  const auto t = moveTarget(session, todayN_, false);
  if (t)
    put(withAdaptation(session, {PlanAdaptation::Moved{dateOf(todayN_), PlanAdaptation::MoveReason::tired}}),
        *t);
  const std::int64_t easyMinutes =
      session.minutes < 62 ? 30 : std::min<std::int64_t>(session.minutes / 2, 45);
  find(todayN_)->session = made(pick(PlanKind::recovery, easyMinutes, std::nullopt, todayN_ / 7, library_),
                                {PlanAdaptation{PlanAdaptation::RestForForm{
                                    *form, session.kind, t ? std::optional(dateOf(*t)) : std::nullopt}}});
}

void PlanSchedule::Builder::offerRaces() {
  const std::int64_t first = std::max({todayN_, startN_, std::int64_t{0}});
  const std::int64_t last = std::min(weekCount_ * 7 - 1, todayN_ + 6);
  for (std::int64_t n = first; n <= last; ++n) {
    Slot* slot = find(n);
    if (!slot || !slot->session || !slot->session->raceable) continue;
    if (!is<PlanDay::Today>(slot->status) && !is<PlanDay::Planned>(slot->status)) continue;
    PlanSession& session = *slot->session;
    const auto modes = PlanKinds::raceModes(session.kind);
    const auto minutes = static_cast<double>(session.minutes);
    std::optional<PlanRace> best;
    std::tuple<std::int64_t, std::int64_t, Date> bestKey;
    for (const PlanRace& race : races_.races(dateOf(n), cal_)) {
      const std::int64_t hourGap = std::llabs(cal_.hour(race.start()) - enrolment_.rideHour);
      const auto raceMinutes = static_cast<double>(race.minutes);
      if (!modes.count(race.event.mode) || !(race.start() > now_) || hourGap > 2 ||
          raceMinutes < 0.6 * minutes || raceMinutes > 1.6 * minutes)
        continue;
      const std::tuple key{hourGap, std::llabs(race.minutes - session.minutes), race.start()};
      if (!best || key < bestKey) {
        best = race;
        bestKey = key;
      }
    }
    session.race = best;
  }
}

PlanSchedule::PlanSchedule(TrainingPlan plan, PlanEnrolment enrolment, const PlanLibrary& library,
                           const PlanFitness& fitness, const std::vector<TrainingRide>& rides,
                           const PlanRaces& races, Date now, Calendar calendar)
    : plan_(std::move(plan)), enrolment_(std::move(enrolment)), calendar_(std::move(calendar)) {
  const Builder builder(plan_, enrolment_, library, fitness, rides, races, now, calendar_);
  today_ = calendar_.startOfDay(now);
  ftp_ = fitness.ftp();
  weeks_ = builder.weeks();
}

const std::vector<PlanKind>& PlanSchedule::rideable() {
  static const std::vector<PlanKind> kinds{PlanKind::endurance, PlanKind::recovery, PlanKind::cadence};
  return kinds;
}

double PlanSchedule::expectedStress(PlanKind kind, std::int64_t minutes) {
  const double f = intensity(kind);
  return static_cast<double>(minutes) / 60 * f * f * 100;
}

std::vector<std::int64_t> PlanSchedule::lengths(const std::vector<PlanSessionSpec>& specs, double weekMinutes,
                                                const std::vector<PlanWorkout>& library) {
  const auto testMinutes = [&](const PlanSessionSpec& s) {
    if (s.workout) {
      const auto w = std::find_if(library.begin(), library.end(),
                                  [&](const PlanWorkout& x) { return x.id == *s.workout; });
      if (w != library.end()) return w->minutes;
    }
    return PlanWorkout::rampTest().minutes;
  };
  double tests = 0, totalShare = 0;
  for (const auto& s : specs) {
    if (s.kind == PlanKind::test)
      tests += static_cast<double>(testMinutes(s));
    else
      totalShare += s.share;
  }
  const double remaining = std::max(weekMinutes - tests, 0.0);
  std::vector<std::int64_t> out;
  for (const auto& s : specs) {
    if (s.kind == PlanKind::test) {
      out.push_back(testMinutes(s));
      continue;
    }
    const auto [lo, hi] = s.minutes.value_or(PlanKinds::range(s.kind));
    const double raw = totalShare > 0 ? s.share * remaining / totalShare : static_cast<double>(lo);
    out.push_back(std::min(std::max(roundedToFive(raw), lo), hi));
  }
  return out;
}

PlanSchedule::Pick PlanSchedule::pick(PlanKind kind, std::int64_t minutes,
                                      const std::optional<std::string>& pinned, std::int64_t week,
                                      const std::vector<PlanWorkout>& library) {
  const auto byID = [&](const std::string& id) {
    return std::find_if(library.begin(), library.end(), [&](const PlanWorkout& w) { return w.id == id; });
  };
  if (pinned)
    if (const auto w = byID(*pinned); w != library.end()) return {kind, *w, w->minutes};
  if (kind == PlanKind::test) {
    const auto w = byID(PlanWorkout::rampTest().id);
    const PlanWorkout& test = w != library.end() ? *w : PlanWorkout::rampTest();
    return {PlanKind::test, test, test.minutes};
  }
  std::vector<PlanKind> candidates{kind};
  for (PlanKind k : PlanKinds::fallbacks(kind)) candidates.push_back(k);
  for (PlanKind k : candidates) {
    std::vector<PlanWorkout> cands;
    std::copy_if(library.begin(), library.end(), std::back_inserter(cands),
                 [&](const PlanWorkout& w) { return w.kind == rawValue(k); });
    if (cands.empty()) continue;
    const auto diff = [&](const PlanWorkout& w) { return std::llabs(w.minutes - minutes); };
    std::stable_sort(cands.begin(), cands.end(), [&](const PlanWorkout& a, const PlanWorkout& b) {
      return diff(a) != diff(b) ? diff(a) < diff(b) : a.id < b.id;
    });
    const auto bestDiff = static_cast<double>(diff(cands.front()));
    if (isRideable(k) && bestDiff > 0.25 * static_cast<double>(minutes)) return {k, std::nullopt, minutes};
    const double spread = 0.15 * static_cast<double>(minutes);
    const double tolerance = bestDiff + (spread >= 5 ? spread : 5);
    std::vector<PlanWorkout> near;
    std::copy_if(cands.begin(), cands.end(), std::back_inserter(near),
                 [&](const PlanWorkout& w) { return static_cast<double>(diff(w)) <= tolerance; });
    const PlanWorkout& w = near[static_cast<std::size_t>(week % static_cast<std::int64_t>(near.size()))];
    return {k, w, w.minutes};
  }
  return {isRideable(kind) ? kind : PlanKind::endurance, std::nullopt, minutes};
}

std::vector<std::int64_t> PlanSchedule::place(const std::vector<PlanSession>& sessions,
                                              const std::vector<PlanSessionSpec>& specs,
                                              const std::vector<std::int64_t>& days, std::int64_t longDay) {
  const std::size_t count = sessions.size();
  const bool longDayOpen = std::find(days.begin(), days.end(), longDay) != days.end();
  const auto hard = [](const PlanSession& s) { return PlanKinds::isHard(s.kind); };
  const auto score = [&](const std::vector<std::int64_t>& chosen) {
    double total = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::int64_t c = chosen[i];
      const auto j = static_cast<double>(std::find(days.begin(), days.end(), c) - days.begin());
      const auto last = static_cast<double>(days.size()) - 1;
      if (sessions[i].isLong && longDayOpen && c != longDay) total += 60;
      if (specs[i].day == PlanSessionSpec::Day::last) total += 15 * (last - j);
      if (specs[i].day == PlanSessionSpec::Day::first || (!specs[i].day && specs[i].kind == PlanKind::test))
        total += 15 * j;
      const std::int64_t nextDay = c % 7 + 1;
      const auto n = std::find(chosen.begin(), chosen.end(), nextDay);
      if (n == chosen.end()) continue;
      const PlanSession& following = sessions[static_cast<std::size_t>(n - chosen.begin())];
      const double weightI = hard(sessions[i]) || sessions[i].isLong ? 6
                             : sessions[i].kind == PlanKind::tempo   ? 3
                                                                     : 0;
      const double weightN = hard(following) || following.isLong ? 2
                             : following.kind == PlanKind::tempo ? 1
                                                                 : 0;
      total += weightI * weightN;
      if (following.kind == PlanKind::recovery && (sessions[i].isLong || hard(sessions[i]))) total -= 2;
      if (following.kind == PlanKind::test && hard(sessions[i])) total += 10;
    }
    return total;
  };
  std::optional<std::vector<std::int64_t>> best;
  double bestScore = 0;
  std::vector<std::int64_t> chosen;
  std::vector<bool> used(days.size(), false);
  const std::function<void()> search = [&] {
    if (chosen.size() == count) {
      const double s = score(chosen);
      if (!best || s < bestScore) {
        best = chosen;
        bestScore = s;
      }
      return;
    }
    for (std::size_t k = 0; k < days.size(); ++k) {
      if (used[k]) continue;
      used[k] = true;
      chosen.push_back(days[k]);
      search();
      chosen.pop_back();
      used[k] = false;
    }
  };
  if (count <= days.size()) search();
  if (best) return *best;
  return std::vector<std::int64_t>(days.begin(),
                                   days.begin() + static_cast<std::ptrdiff_t>(std::min(count, days.size())));
}

std::vector<PlanDay> PlanSchedule::days() const {
  std::vector<PlanDay> out;
  for (const auto& week : weeks_) out.insert(out.end(), week.days.begin(), week.days.end());
  return out;
}

std::optional<PlanDay> PlanSchedule::day(Date date) const {
  for (const auto& week : weeks_)
    for (const auto& d : week.days)
      if (calendar_.sameDay(d.date, date)) return d;
  return std::nullopt;
}

std::optional<std::int64_t> PlanSchedule::currentWeek() const {
  const auto d = todayDay();
  if (!d) return std::nullopt;
  return d->week;
}

std::optional<PlanDay> PlanSchedule::next() const {
  for (const auto& week : weeks_)
    for (const auto& d : week.days)
      if (d.date >= today_ && d.isAhead() && d.session) return d;
  return std::nullopt;
}

bool PlanSchedule::isFinished() const {
  if (plan_.repeats) return false;
  if (weeks_.empty()) return true;
  return weeks_.back().days.back().date < today_;
}

bool PlanSchedule::notStarted() const {
  for (const auto& week : weeks_)
    for (const auto& d : week.days)
      if (!std::holds_alternative<PlanDay::Before>(d.status)) return today_ < d.date;
  return false;
}

std::optional<PlanProgress> PlanSchedule::progress(Date weekStarting) const {
  const Date start = calendar_.startOfDay(weekStarting);
  for (const auto& week : weeks_) {
    if (!calendar_.sameDay(week.start, start)) continue;
    return PlanProgress{plan_.name,
                        week.index + 1,
                        static_cast<std::int64_t>(plan_.weeks.size()),
                        plan_.repeats,
                        week.phase,
                        week.sessionsDone(),
                        week.sessionsPlanned(),
                        week.stressDone(),
                        week.stressPlanned()};
  }
  return std::nullopt;
}

}  // namespace tavik
