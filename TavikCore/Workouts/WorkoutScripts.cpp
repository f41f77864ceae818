#include "TavikCore/Workouts/WorkoutScripts.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "TavikCore/Ride/WholeNumber.h"
#include "TavikFoundation/Text/Unicode.h"

namespace tavik {

namespace {

using Role = WorkoutStep::Role;
using Cue = WorkoutStep::Cue;
using Call = CoachCall;
using Pool = std::vector<Call>;

// The fixed pools the built-in lines take turns from.
struct Pools {
  Pool warmup{Call::info("SPIN THE LEGS", "Light gear, quick and easy", "Spin the legs. Light and easy."),
              Call::info("LOOSEN UP", "Drop your shoulders, soft hands", "Loosen up. Drop your shoulders."),
              Call::info("BREATHE DEEP", "Long, slow breaths as it warms up", "Long, slow breaths."),
              Call::info("DRINK", "A few sips before the work starts"),
              Call::info("SETTLE IN", "Find a smooth, easy rhythm")};
  Pool effort{Call::info("SETTLE IN", "Find your rhythm. Breathe steady", "Settle in. Breathe steady."),
              Call::info("RELAX UP TOP", "Loose shoulders, still upper body"),
              Call::push("BREATHE", "Deep and rhythmic. Don't hold it", "Breathe deep."),
              Call::info("FORM CHECK", "Knees in line, smooth circles"),
              Call::push("STAY FOCUSED", "Strong and steady to the end", "Stay focused.")};
  Pool lastEffort{Call::push("LAST ONE", "Make it your best", "Last one. Make it your best."),
                  Call::push("DIG IN", "This is where it counts", "Dig in. This is where it counts."),
                  Call::push("STAY ON IT", "Don't let the power drift"),
                  Call::push("STAY STRONG", "Every minute here counts", "Stay strong.")};
  Pool recover{
      Call::relax("RECOVER", "Spin easy. Breathe it all out", "Recover. Spin easy."),
      Call::relax("EASE OFF", "Light pedalling. Let the legs refill", "Ease off. Let the legs refill."),
      Call::relax("SPIN EASY", "Shake out your hands and relax", "Spin easy."),
      Call::relax("BREATHE", "Slow your breathing right down", "Breathe it down.")};
  Pool reset{Call::info("DRINK", "Sip while it's easy"),
             Call::info("RESET", "Mind on the next one. Calm start"),
             Call::info("STAY LOOSE", "Relax your shoulders and grip")};
  Pool steady{Call::info("FIND A RHYTHM", "Smooth, even pedalling"),
              Call::info("RELAX", "Loose hands, soft elbows"),
              Call::info("DRINK", "Little and often"),
              Call::info("BREATHE", "Calm, steady breathing"),
              Call::info("FORM CHECK", "Knees in line, smooth circles"),
              Call::info("STAY SMOOTH", "Even pressure through every stroke")};
  Pool cooldown{Call::relax("SPIN IT OUT", "Easy gear. Let your heart rate fall",
                            "Spin it out. Let your heart rate fall."),
                Call::relax("STRETCH", "Sit up tall, roll your shoulders"),
                Call::relax("DRINK", "Start refuelling now")};
};

const Pools& pools() {
  static const Pools made;
  return made;
}

const Call& cycle(const Pool& pool, std::int64_t k) {
  const auto c = static_cast<std::int64_t>(pool.size());
  return pool[static_cast<std::size_t>(((k % c) + c) % c)];
}

std::string number(double x) {
  return std::to_string(wholeNumber(x));
}

std::string cadencePart(const WorkoutStep& s) {
  return s.cadence ? " \u00b7 " + std::to_string(*s.cadence) + " rpm" : "";
}

std::string kindOf(const WorkoutStep& s) {
  if (s.role == Role::warmup && s.cue == Cue::spin) return "opener";
  return std::string(rawValue(s.role));
}

// Times t0, t0 + by, ... up to `last`, at most `mostLines` of them.
template <class Visit>
void every(double t0, double by, double last, Visit visit) {
  std::int64_t made = 0;
  for (double t = t0; t <= last && made < WorkoutScripts::mostLines; t += by, ++made) visit(t);
}

class Fallback {
 public:
  Fallback(const Workout& w, std::size_t i, const ScriptStep& ctx)
      : w_(w), i_(i), ctx_(ctx), s_(ctx.step), L_(ctx.step.seconds) {}

  std::vector<ScriptLine> lines() {
    switch (s_.role) {
      case Role::warmup:
        s_.cue == Cue::spin ? opener() : warmup();
        break;
      case Role::work:
        work();
        break;
      case Role::rest:
        if (ctx_.effort > 0 && previous() && previous()->role == Role::work) {
          restAfterWork();
        } else {
          steady();
        }
        break;
      case Role::steady:
        steady();
        break;
      case Role::cooldown:
        cooldown();
        break;
      case Role::ramp:
        out_.push_back(
            ScriptLine::at(0, Call::push(std::to_string(ctx_.pct()) + "%", "Hold it as long as you can")));
        break;
    }
    return std::move(out_);
  }

 private:
  const WorkoutStep* previous() const { return i_ > 0 ? &w_.steps()[i_ - 1] : nullptr; }
  const WorkoutStep* next() const { return i_ + 1 < w_.steps().size() ? &w_.steps()[i_ + 1] : nullptr; }
  std::string describe() const { return WorkoutCoach::describe(s_); }
  bool last() const { return ctx_.effort == ctx_.efforts; }

  void opener() {
    out_.push_back(
        ScriptLine::at(0, Call::info("OPENER", number(std::trunc(L_)) + " s of quick feet" + cadencePart(s_),
                                     "Opener. Quick feet.")));
  }

  void warmup() {
    const auto& steps = w_.steps();
    auto first = std::find_if(steps.begin(), steps.end(), [](const auto& s) { return s.role == Role::work; });
    const double t0 = i_ == 0 ? 3 : 45;
    if (L_ - 30 < t0) return;
    Call opening;
    if (first == steps.end()) {
      opening = Call::info("WARM UP EASY", "Let the legs wake up gently", "Warm up easy.");
    } else {
      double start = w_.starts()[static_cast<std::size_t>(first - steps.begin())];
      std::string n = std::to_string(std::max<std::int64_t>(1, wholeNumber(start / 60)));
      opening = Call::info("WARM UP EASY", "First effort in " + n + " min",
                           "Warm up easy. First effort in " + n + " minutes.");
    }
    every(t0, 90, L_ - 30, [&](double t) {
      const std::int64_t n = wholeNumber(std::trunc((t + w_.starts()[i_]) / 90));
      out_.push_back(ScriptLine::at(t, n < 1 ? opening : cycle(pools().warmup, n - 1)));
    });
  }

  void work() {
    const auto& s = s_;
    const bool isLast = last();
    const bool lastSet = s.setCount && *s.setCount >= 2 && s.set && *s.set == *s.setCount &&
                         (!s.rep || *s.rep == 1) && !isLast;
    const bool lastRep = s.repCount && *s.repCount >= 2 && s.rep && *s.rep == *s.repCount && !isLast;
    if (const WorkoutStep* p = previous(); p && p->role != Role::work && p->seconds >= 30) {
      out_.push_back(ScriptLine::ahead(
          15, isLast ? Call::info("LAST EFFORT NEXT", describe(), "Last effort in fifteen. Make it count.")
                     : Call::info("GET READY", describe(), "Get ready. Next effort in fifteen.")));
    }
    Call go = goCall();
    if (isLast) {
      go.text = "LAST ONE \u00b7 " + go.text;
      go.spoken = "Last one! Make it count. " + go.spoken.value_or("");
    } else if (lastSet) {
      go.text = "LAST SET \u00b7 " + go.text;
      go.spoken = "Last set! " + go.spoken.value_or("");
    } else if (lastRep) {
      go.text = "LAST REP \u00b7 " + go.text;
      go.spoken = "Last rep of the set! " + go.spoken.value_or("");
    }
    out_.push_back(ScriptLine::at(0, go));
    const double h = static_cast<double>(wholeNumber(L_ / 2));
    if (L_ >= 25 && L_ < 120) {
      Call hold = s.cadence
                      ? Call::push("HOLD " + std::to_string(*s.cadence) + " RPM", "Smooth, even strokes",
                                   "Cadence " + std::to_string(*s.cadence) + ". Hold it.")
                  : isLast ? Call::push("DIG DEEP", "The last effort. Hold it", "Dig deep!")
                           : Call::push("HOLD IT", "Breathe deep. Stay smooth", "Hold it.");
      out_.push_back(ScriptLine::at(h, hold));
    }
    if (L_ >= 120) longEffort(h, isLast);
    if (L_ >= 60 && (!next() || next()->role != Role::work)) {
      out_.push_back(ScriptLine::toGo(
          10, isLast ? Call::push("10 SECONDS!", "Empty the tank", "Ten seconds! Empty the tank!")
                     : Call::push("10 SECONDS", "Nearly there", "Ten seconds.")));
    }
  }

  Call goCall() const {
    switch (s_.cue) {
      case Cue::spin:
        return Call::go("SPIN IT UP!", "Quick feet, light pressure" + cadencePart(s_),
                        "Spin it up! Quick feet.");
      case Cue::climb:
        return Call::go("CLIMB!", describe(), "Climb! Settle in and drive.");
      case Cue::sprint:
        return Call::go("SPRINT!", s_.isFree() ? "Everything you've got" : describe(),
                        "Sprint! Everything you've got!");
      default:
        return Call::go("GO!", describe(), "Go!");
    }
  }

  void longEffort(double h, bool isLast) {
    std::vector<std::pair<double, Call>> marks;
    if (L_ >= 240) {
      marks.emplace_back(
          h, isLast ? Call::push("HALFWAY", "Half of the last effort. Dig in",
                                 "Halfway through the last one. Dig in.")
                    : Call::push("HALFWAY", "Hold it right there", "Halfway through this one. Hold it."));
    }
    auto near = [&](double a, double within) {
      return std::any_of(marks.begin(), marks.end(),
                         [&](const auto& m) { return std::fabs(m.first - a) < within; });
    };
    if (L_ >= 480) {
      every(300, 300, L_ - 150, [&](double M) {
        double a = L_ - M;
        if (near(a, 45)) return;
        std::string minutes = number(M / 60);
        marks.emplace_back(a, Call::push(minutes + " MIN TO GO",
                                         isLast ? "The last of the work. Stay on it" : "Same steady pressure",
                                         minutes + " minutes to go."));
      });
    }
    for (const auto& [at, call] : marks) out_.push_back(ScriptLine::at(at, call));
    std::int64_t k = 0;
    every(60, 90, L_ - 55, [&](double t) {
      if (near(t, 30)) return;
      if (k == 0 && s_.cadence) {
        std::string c = std::to_string(*s_.cadence);
        out_.push_back(ScriptLine::at(t, Call::info(c + " RPM", "Hold the cadence. Round, even strokes",
                                                    "Cadence " + c + ". Smooth and even.")));
      } else {
        const Pool& pool = isLast && t > L_ / 2 ? pools().lastEffort : pools().effort;
        out_.push_back(ScriptLine::at(t, cycle(pool, ctx_.effort + k)));
      }
      ++k;
    });
    out_.push_back(ScriptLine::toGo(
        30, isLast ? Call::push("30 SECONDS!", "The last 30 of the work. Hold it",
                                "Thirty seconds. The last of the work!")
                   : Call::push("30 SECONDS", "Hold it to the end", "Thirty seconds left.")));
  }

  void restAfterWork() {
    if (L_ < 30) return;
    Call first = ctx_.effort == ctx_.efforts ? Call::relax("WORK DONE", "Spin easy. The hard part's over",
                                                           "That's the work done. Spin easy.")
                 : ctx_.effort + 1 == ctx_.efforts
                     ? Call::relax("ONE LEFT", "Recover well. The last effort's next", "Spin easy. One left.")
                     : cycle(pools().recover, ctx_.nth - 1);
    out_.push_back(ScriptLine::at(3, first));
    if (L_ >= 120) {
      std::int64_t k = 0;
      every(60, 90, L_ - 40,
            [&](double t) { out_.push_back(ScriptLine::at(t, cycle(pools().reset, ctx_.nth + k++))); });
    }
  }

  void steady() {
    if (w_.starts()[i_] > 1) {
      std::string text = unicode::upperCased(s_.label);
      if (unicode::graphemeCount(text) >= 19) text = "STEADY";
      std::string detail =
          s_.isFree() ? "Ride as you like" + cadencePart(s_)
          : s_.heartZone
              ? "Heart zone " + std::to_string(*s_.heartZone) + cadencePart(s_) + " \u00b7 settle in"
              : std::to_string(ctx_.pct()) + "%" + cadencePart(s_) + " \u00b7 settle into a rhythm";
      if (ctx_.efforts > 0 && ctx_.effort == ctx_.efforts && !s_.isFree())
        detail = "The hard work's done. Ride steady";
      out_.push_back(ScriptLine::at(0, Call::info(text, detail)));
    }
    if (L_ - 30 >= 100) {
      std::int64_t k = 0;
      every(100, 100, L_ - 30, [&](double t) {
        if (k == 0 && s_.cadence) {
          std::string c = std::to_string(*s_.cadence);
          out_.push_back(
              ScriptLine::at(t, Call::info(c + " RPM", "Hold the cadence there", "Cadence " + c + ".")));
        } else {
          out_.push_back(ScriptLine::at(t, cycle(pools().steady, (ctx_.nth - 1) * 3 + k)));
        }
        ++k;
      });
    }
  }

  void cooldown() {
    std::int64_t n = w_.workCount();
    out_.push_back(ScriptLine::at(3, Call::relax("COOL DOWN",
                                                 n > 0 ? std::to_string(n) + " efforts done. You've earned it"
                                                       : "Ease right off. You've earned it",
                                                 "Cool down now. You've earned it.")));
    std::int64_t k = 0;
    every(100, 100, L_ - 75,
          [&](double t) { out_.push_back(ScriptLine::at(t, cycle(pools().cooldown, k++))); });
    if (L_ >= 150)
      out_.push_back(
          ScriptLine::toGo(60, Call::relax("ALMOST DONE", "One minute to go", "Almost done. One minute.")));
  }

  const Workout& w_;
  std::size_t i_;
  const ScriptStep& ctx_;
  const WorkoutStep& s_;
  double L_;
  std::vector<ScriptLine> out_;
};

}  // namespace

std::int64_t ScriptStep::pct() const {
  return wholeNumber(std::max(step.from, step.to) * 100);
}

std::vector<ScriptStep> WorkoutScripts::context(const Workout& workout) {
  std::map<std::string, std::int64_t> totals, seen;
  for (const auto& s : workout.steps()) ++totals[kindOf(s)];
  std::vector<ScriptStep> out;
  out.reserve(workout.steps().size());
  std::int64_t efforts = 0;
  std::optional<WorkoutStep> latestWork;
  for (const auto& s : workout.steps()) {
    const std::string kind = kindOf(s);
    ScriptStep ctx{s, ++seen[kind], totals[kind], 0, workout.workCount(), std::nullopt};
    if (s.role == Role::work) {
      ctx.effort = ++efforts;
      latestWork = s;
    } else {
      ctx.effort = efforts;
      ctx.before = latestWork;
    }
    out.push_back(std::move(ctx));
  }
  return out;
}

std::vector<ScriptLine> WorkoutScripts::fallback(const Workout& workout, std::size_t index,
                                                 const ScriptStep& step) {
  return Fallback(workout, index, step).lines();
}

std::vector<WorkoutCoach::Cue> WorkoutScripts::lines(const Workout& workout) {
  std::vector<WorkoutCoach::Cue> cues;
  const auto& steps = workout.steps();
  const double duration = workout.duration();
  if (steps.empty() || !(duration > 0)) return cues;
  const auto ctx = context(workout);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const WorkoutStep& s = steps[i];
    if (!(s.seconds > 0)) continue;
    const auto own = s.calls ? *s.calls : fallback(workout, i, ctx[i]);
    for (const ScriptLine& line : own) {
      auto at = line.time(workout.starts()[i], s.seconds);
      if (at && *at > 0 && *at <= duration)
        cues.push_back({*at, line.call, static_cast<std::int64_t>(i), WorkoutCoach::Cue::Source::script});
    }
  }
  Call closing = workout.finish
                     ? *workout.finish
                     : Call::done("WORKOUT COMPLETE", workout.name, "Workout complete. Brilliant riding.");
  cues.push_back(
      {duration, closing, static_cast<std::int64_t>(steps.size()) - 1, WorkoutCoach::Cue::Source::script});
  std::stable_sort(cues.begin(), cues.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
  return cues;
}

CoachCall WorkoutScripts::checkIn(Role role, std::int64_t count) {
  static const std::map<Role, Pool> pairs{
      {Role::warmup,
       {Call::info("KEEP SPINNING", "Easy and relaxed. No rush"),
        Call::info("STAY LOOSE", "Soft hands, relaxed shoulders")}},
      {Role::work,
       {Call::push("STAY ON IT", "Steady pressure. Breathe deep"),
        Call::push("HOLD IT", "Smooth and strong")}},
      {Role::rest,
       {Call::relax("STAY EASY", "Spin light. Let the legs refill"),
        Call::relax("BREATHE", "Slow it right down")}},
      {Role::steady, {Call::info("STEADY", "Same smooth pace"), Call::info("DRINK", "A sip while you ride")}},
      {Role::cooldown,
       {Call::relax("EASY SPIN", "Let everything settle"),
        Call::relax("STRETCH", "Sit up tall, roll your shoulders")}}};
  if (role == Role::ramp) return Call::push("HOLD IT", "Keep the legs turning");
  return cycle(pairs.at(role), count);
}

}  // namespace tavik
