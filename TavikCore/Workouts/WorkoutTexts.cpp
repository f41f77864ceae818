// What the screens show for workouts: focus titles, reasons and feel, length
// and stress bands, and the names of workouts and steps.
#include <string>

#include "TavikCore/Settings/Localizer.h"
#include "TavikCore/Workouts/Workout.h"

namespace tavik {

namespace {

struct FocusText {
  const char* title;
  const char* titleComment;
  std::string_view symbol;
  const char* noun;  // how the translators' notes name the session
  const char* why;
  const char* feel;
};

constexpr const char* sessionComment = "Workouts: a kind of session. Under 14 characters.";

const FocusText& textOf(Workout::Focus focus) {
  static const FocusText texts[] = {
      {"Recovery", sessionComment, "leaf.fill", "a recovery session",
       "Easy spinning moves blood through tired legs without adding fatigue, so tomorrow's session goes "
       "better.",
       "It should feel almost too easy. If you're breathing hard, back off."},
      {"Endurance", sessionComment, "road.lanes", "an endurance session",
       "Steady riding builds the aerobic base everything else sits on, and teaches your body to burn fat.",
       "You should be able to talk in full sentences the whole way."},
      {"Tempo", sessionComment, "metronome.fill", "a tempo session",
       "Tempo is comfortably hard: it builds the strength to hold a firm pace for a long time.",
       "Steady and firm: you can speak, but only a few words at a time."},
      {"Sweet spot", "Workouts: a kind of session, just under threshold. Under 14 characters.", "drop.fill",
       "a sweet-spot session",
       "Just under threshold is the best return on your time: nearly the benefit of threshold work for much "
       "less "
       "fatigue.",
       "Hard but under control. You should finish each block knowing you could have done a little more."},
      {"Threshold", sessionComment, "gauge.with.dots.needle.67percent", "a threshold session",
       "Riding at threshold raises the power you can hold for an hour, which lifts everything below it.",
       "On the limit of what you can sustain. Breathing deep and steady, legs burning but holding."},
      {"VO\u2082 max", sessionComment, "lungs.fill", "a VO\u2082 max session",
       "Short, very hard efforts raise your aerobic ceiling: the most oxygen your body can use.",
       "Very hard. By the last minute of each effort you should be counting the seconds."},
      {"Anaerobic", sessionComment, "flame.fill", "an anaerobic session",
       "Repeated efforts well above threshold train you to go deep, recover and go again.",
       "Each effort hurts and the recoveries feel too short. That's the point."},
      {"Sprints", sessionComment, "bolt.fill", "a sprint session",
       "Flat-out sprints build peak power and the nerve to use it. The long recoveries are part of the "
       "session.",
       "Everything you have, every time. Spin easy in between until you're ready to go again."},
      {"Cadence", "Workouts: a kind of session, pedalling-speed drills. Under 14 characters.",
       "arrow.triangle.2.circlepath", "a cadence session",
       "Drills at quick and slow cadences make your pedal stroke smooth at any speed, so you can spin when a "
       "race "
       "asks for it.",
       "Light on the lungs, busy on the legs. No bouncing in the saddle when it's quick, no rocking when "
       "it's slow."},
      {"Climbing", sessionComment, "mountain.2.fill", "a climbing session",
       "Sustained efforts at a low cadence build the strength for long climbs.",
       "Heavy on the legs rather than the lungs. Stay seated and keep the pedal stroke round."},
      {"Race sim", "Workouts: a kind of session that rides like a race. Under 14 characters.",
       "flag.checkered", "a race simulation",
       "Attacks, chases and a sprint in one session: practice for the changes of pace in a race.",
       "Uneven and unpredictable. Sit in when it's easy and commit when it's hard."},
      {"FTP test", "Workouts: a kind of session that measures your threshold. Under 14 characters.",
       "chart.line.uptrend.xyaxis", "an FTP test",
       "A test finds your threshold, so every target in Tavik is set right for you.",
       "Pace it evenly and finish empty. Ride it fresh, not the day after a hard session."}};
  return texts[static_cast<int>(focus)];
}

bool fromTables(Workout::Origin origin) {
  return origin == Workout::Origin::library || origin == Workout::Origin::test;
}

}  // namespace

std::string title(Workout::Focus focus) {
  return tr(textOf(focus).title, textOf(focus).titleComment);
}
std::string_view symbol(Workout::Focus focus) {
  return textOf(focus).symbol;
}

std::string why(Workout::Focus focus) {
  std::string comment = std::string("Workouts: why you'd ride ") + textOf(focus).noun + ".";
  return tr(textOf(focus).why, comment.c_str());
}

std::string feel(Workout::Focus focus) {
  std::string comment = std::string("Workouts: how ") + textOf(focus).noun + " should feel.";
  return tr(textOf(focus).feel, comment.c_str());
}

const std::vector<Workout::Focus>& trainingFocuses() {
  static const std::vector<Workout::Focus> focuses = [] {
    std::vector<Workout::Focus> out;
    for (auto f : allCases<Workout::Focus>()) {
      if (f != Workout::Focus::test) out.push_back(f);
    }
    return out;
  }();
  return focuses;
}

std::string title(Workout::LengthBand band) {
  switch (band) {
    case Workout::LengthBand::short_:
      return tr("\u2264 30 MIN",
                "Workouts menu: a length filter, sessions of up to 30 minutes. Under 10 characters.");
    case Workout::LengthBand::medium:
      return tr("45 MIN",
                "Workouts menu: a length filter, sessions of about 45 minutes. Under 10 characters.");
    case Workout::LengthBand::hour:
      return tr("1 H", "Workouts menu: a length filter, sessions of about an hour. Under 10 characters.");
    case Workout::LengthBand::long_:
      return tr("75\u201390 MIN",
                "Workouts menu: a length filter, sessions of 75 to 90 minutes. Under 10 characters.");
    case Workout::LengthBand::epic:
      return tr("2 H +",
                "Workouts menu: a length filter, sessions of about two hours and more. Under 10 characters.");
  }
  return {};
}

std::string title(Workout::Stress stress) {
  static const char* const comment =
      "Workouts: how much a session takes out of you (its training stress). Under 10 characters.";
  static const char* const titles[] = {"LIGHT", "MODERATE", "HARD", "VERY HARD"};
  return tr(titles[static_cast<int>(stress)], comment);
}

std::string WorkoutStep::title() const {
  return trData(label);
}

std::string Workout::title() const {
  return fromTables(origin) ? trData(name) : name;
}

std::string Workout::subtitle() const {
  return fromTables(origin) ? trData(summary) : summary;
}

std::string Workout::why() const {
  return note && !note->empty() ? *note : tavik::why(focus);
}

}  // namespace tavik
