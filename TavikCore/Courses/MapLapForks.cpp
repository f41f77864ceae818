// How a design's splits become forks with alternative stretches.
#include <cmath>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "TavikCore/Courses/MapLap.h"

namespace tavik {

namespace {

double netRise(const std::vector<Segment>& stretches) {
  double rise = 0;
  for (const Segment& s : stretches) rise += s.grade / 100 * s.length;
  return rise;
}

double ascentOf(const std::vector<Segment>& stretches) {
  double up = 0;
  for (const Segment& s : stretches) up += std::max(s.grade, 0.0) / 100 * s.length;
  return up;
}

double lengthOf(const std::vector<Segment>& stretches) {
  double total = 0;
  for (const Segment& s : stretches) total += s.length;
  return total;
}

const char* hillsOrFlats(double ascent) {
  return ascent > 25 ? "HILLS" : "FLATS";
}

std::string upperCased(const std::string& text) {
  std::string out;
  icu::UnicodeString::fromUTF8(text).toUpper(icu::Locale::getRoot()).toUTF8String(out);
  return out;
}

std::vector<Segment> stretchesOf(const std::vector<Leg>& legs) {
  std::vector<Segment> out;
  out.reserve(legs.size());
  for (const Leg& leg : legs) out.push_back(MapLap::stretch(leg.metres, leg.grade, leg.kind, leg.name));
  return out;
}

double pathLength(const std::vector<Point2>& pts) {
  double total = 0;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    const double dx = pts[i].x - pts[i - 1].x;
    const double dy = pts[i].y - pts[i - 1].y;
    total += std::sqrt(dx * dx + dy * dy);
  }
  return total;
}

// The first stretch that starts within 1.5 m of `at`.
std::optional<std::size_t> stretchStartingAt(const std::vector<double>& starts, double at) {
  for (std::size_t i = 0; i < starts.size(); ++i) {
    if (std::abs(starts[i] - at) < 1.5) return i;
  }
  return std::nullopt;
}

}  // namespace

std::vector<Leg> MapLap::fitted(std::vector<Leg> legs, double rise) {
  if (legs.empty()) return legs;
  double net = 0;
  double flat = 0;
  for (const Leg& leg : legs) {
    net += leg.grade / 100 * leg.metres;
    if (std::abs(leg.grade) < 1.5 && leg.kind == Leg::Kind::road) flat += leg.metres;
  }
  if (flat > 0) {
    const double change = (rise - net) / flat * 100;
    for (Leg& leg : legs) {
      if (std::abs(leg.grade) < 1.5 && leg.kind == Leg::Kind::road) leg.grade += change;
    }
    return legs;
  }
  Leg* longest = &legs.front();
  for (Leg& leg : legs) {
    if (leg.metres > longest->metres) longest = &leg;
  }
  // Legs of no length at all carry no rise to change.
  if (longest->metres > 0) longest->grade += (rise - net) / longest->metres * 100;
  return legs;
}

std::vector<Segment> MapLap::designed(const std::vector<Leg>& legs, double rise) {
  return stretchesOf(fitted(legs, rise));
}

std::vector<Segment> MapLap::alternative(double length, double rise, bool hills, std::int64_t seed) {
  std::vector<Leg> legs;
  if (!hills) {
    legs = {Leg::flat(length / 2, 0), Leg::flat(length / 2, 0)};
  } else {
    const double climb = static_cast<double>(seed % 3) * 0.6 + 5.5;
    legs = {Leg::flat(0.12 * length, 0), Leg::up(0.36 * length, climb, "The Shortcut"),
            Leg::flat(0.08 * length, 0), Leg::flat(0.32 * length, -climb * (0.36 * length) / (0.32 * length)),
            Leg::flat(length - (0.12 + 0.36 + 0.08 + 0.32) * length, 0)};
  }
  return stretchesOf(fitted(std::move(legs), rise));
}

std::int64_t MapLap::climbs(const std::vector<Segment>& stretches) {
  std::int64_t count = 0;
  for (std::size_t i = 0; i < stretches.size();) {
    if (!(stretches[i].grade > 1.5)) {
      ++i;
      continue;
    }
    double length = 0;
    double rise = 0;
    for (; i < stretches.size() && stretches[i].grade > 1.5; ++i) {
      length += stretches[i].length;
      rise += stretches[i].grade / 100 * stretches[i].length;
    }
    if (length >= 250 && rise / length >= 0.025) ++count;
  }
  return count;
}

std::vector<CourseFork> MapLap::makeForks(const std::vector<Segment>& stretches) const {
  std::vector<double> starts;
  starts.reserve(stretches.size());
  double at = 0;
  for (const Segment& s : stretches) {
    starts.push_back(at);
    at += s.length;
  }
  std::vector<CourseFork> out;
  for (const SplitDesign& split : design_.splits) {
    auto made = makeFork(split, stretches, starts, static_cast<std::int64_t>(out.size()));
    if (made) out.push_back(std::move(*made));
  }
  return out;
}

std::optional<CourseFork> MapLap::makeFork(const SplitDesign& split, const std::vector<Segment>& stretches,
                                           const std::vector<double>& starts, std::int64_t made) const {
  auto i = stretchStartingAt(starts, std::round(split.u0 * length_));
  auto j = stretchStartingAt(starts, std::round(split.u1 * length_));
  if (!i || !j || *i >= *j) return std::nullopt;
  const std::vector<Segment> mainPart(stretches.begin() + static_cast<std::ptrdiff_t>(*i),
                                      stretches.begin() + static_cast<std::ptrdiff_t>(*j));
  CourseFork f;
  f.id = made;
  f.start = starts[*i];
  f.baseStart = f.start;
  f.mainLength = starts[*j] - f.start;
  f.mainAscent = ascentOf(mainPart);
  const double mainRise = netRise(mainPart);
  const bool authored = !split.altLegs.empty();
  if (authored) {
    f.altSegments = designed(split.altLegs, mainRise);
  } else {
    const double drawnLength = drawn_.cum.empty() ? 1 : drawn_.cum.back();
    const double branchLength = pathLength(design_.branch(split, drawn_));
    double length = std::max(400.0, 10 * std::round(branchLength * length_ / drawnLength / 10));
    if (!std::isfinite(length)) length = 400;  // a drawn line of no length gives no scale
    f.altSegments = alternative(length, mainRise, f.mainAscent <= 25, design_.index * 31 + made);
  }
  f.altLength = lengthOf(f.altSegments);
  f.altAscent = ascentOf(f.altSegments);
  if (authored) {
    auto street = design_.roadName(split.u0 + 0.002);
    f.mainTitle = street ? upperCased(*street) : hillsOrFlats(f.mainAscent);
    f.altTitle = split.altName ? upperCased(*split.altName) : hillsOrFlats(f.altAscent);
  } else {
    f.mainTitle = hillsOrFlats(f.mainAscent);
    f.altTitle = f.mainTitle == "HILLS" ? "FLATS" : "HILLS";
  }
  const Point2 p0 = RouteDesign::point(drawn_, split.u0);
  const Point2 p1 = RouteDesign::point(drawn_, std::min(1.0, split.u0 + 0.01));
  const Point2 q =
      split.alt.empty() ? RouteDesign::point(drawn_, (split.u0 + split.u1) / 2) : split.alt.front();
  const Point2 along = p1 - p0;
  const Point2 toAlt = q - p0;
  f.altSide = along.x * toAlt.y > along.y * toAlt.x ? 1 : -1;
  f.mainClimbs = climbs(mainPart);
  f.u0 = split.u0;
  f.u1 = split.u1;
  f.altClimbs = climbs(f.altSegments);
  return f;
}

}  // namespace tavik
