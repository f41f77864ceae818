#include "TavikCore/Courses/CourseKinds.h"

#include <array>

#include "TavikCore/Settings/Localizer.h"

namespace tavik {

namespace {

struct Text {
  const char* key;
  const char* comment;
};

struct KindTexts {
  Text title;
  Text tagline;
  bool countsEfforts;
};

constexpr std::array<KindTexts, 10> kinds{{
    {{"Flat", "A kind of course. Short."}, {"Steady endurance with tempo surges", nullptr}, true},
    {{"Rolling", "A kind of course: small hills all the way. Short."},
     {"Short punchy rollers, never quite flat", nullptr},
     false},
    {{"Hilly", "A kind of course. Short."}, {"Climbs of 3\u20138 minutes, fast descents", nullptr}, false},
    {{"Mountain", "A kind of course: long climbs. Short."},
     {"Long climbs at sweet spot to threshold", nullptr},
     false},
    {{"Intervals", "A kind of course: structured efforts. Short."},
     {"Structured efforts, drawn as ramps", nullptr},
     true},
    {{"Time Trial", "A kind of course: steady, against the clock. Short."},
     {"Long, steady sweet spot against the clock", nullptr},
     true},
    {{"Crit", "A kind of course: a criterium, short laps with sprints. Short."},
     {"Laps of corner sprints and a kicker",
      "A crit course: sprints out of corners, and a short steep rise (a kicker)."},
     true},
    {{"Hill Repeats", "A kind of course: one climb ridden again and again. Short."},
     {"One climb, ridden again and again", nullptr},
     false},
    {{"Gran Fondo", "A kind of course: a long day out (an Italian word riders use). Short."},
     {"A long day out: a bit of everything", nullptr},
     false},
    {{"Coffee Ride", "A kind of course: an easy, social ride. Short."},
     {"Easy spin, all chat, no pressure", nullptr},
     true},
}};

constexpr const char* detailComment = "An interval session's efforts: percentages of FTP.";

constexpr std::array<std::pair<Text, Text>, 8> styles{{
    {{"Sweet Spot", "A kind of interval session: just under threshold. Short."},
     {"10 min at 90%, 4 min easy", detailComment}},
    {{"Threshold", "A kind of interval session: at your FTP. Short."},
     {"8\u201312 min at 100%, 4 min easy", detailComment}},
    {{"VO\u2082 Max", "A kind of interval session: very hard efforts of a few minutes. Short."},
     {"3 min at 115%, 3 min easy", detailComment}},
    {{"Over-Unders", "A kind of interval session: just over and just under threshold, in turn. Short."},
     {"2 min at 95% / 1 min at 108%, \u00D73", detailComment}},
    {{"Sprints", "A kind of interval session. Short."},
     {"30 s at 140%, 2:30 easy",
      "An interval session's efforts: percentages of FTP; 2:30 is minutes and seconds."}},
    {{"Pyramid", "A kind of interval session: efforts getting longer then shorter. Short."},
     {"1-2-3-4-3-2-1 min at 108%", detailComment}},
    {{"Tempo", "A kind of interval session: a solid, steady effort. Short."},
     {"15 min at 85%, 3 min easy", detailComment}},
    {{"40/20s", nullptr}, {"10 \u00D7 40 s at 120% / 20 s easy, in sets", detailComment}},
}};

struct IntensityRow {
  const char* title;
  double terrain;
  double interval;
};

constexpr std::array<IntensityRow, 3> intensities{
    {{"Easy", 0.9, 0.95}, {"Moderate", 1.0, 1.0}, {"Hard", 1.08, 1.04}}};

template <class E>
std::size_t at(E value) {
  return static_cast<std::size_t>(value);
}

std::string looked(const Text& text) {
  return tr(PortableLocalizationValue(text.key), text.comment);
}

}  // namespace

std::string title(CourseType type) {
  return looked(kinds[at(type)].title);
}

std::string tagline(CourseType type) {
  return looked(kinds[at(type)].tagline);
}

bool countsEfforts(CourseType type) {
  return kinds[at(type)].countsEfforts;
}

std::string title(IntervalStyle style) {
  if (style == IntervalStyle::microBursts) return styles[at(style)].first.key;
  return looked(styles[at(style)].first);
}

std::string detail(IntervalStyle style) {
  return looked(styles[at(style)].second);
}

std::string title(Intensity intensity) {
  return tr(PortableLocalizationValue(intensities[at(intensity)].title), "How hard a session is. Short.");
}

double terrainScale(Intensity intensity) {
  return intensities[at(intensity)].terrain;
}

double intervalScale(Intensity intensity) {
  return intensities[at(intensity)].interval;
}

}  // namespace tavik
