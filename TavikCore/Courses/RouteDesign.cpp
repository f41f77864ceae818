#include "TavikCore/Courses/RouteDesign.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <unicode/listformatter.h>

#include "TavikCore/Courses/SceneryTitles.h"
#include "TavikCore/Ride/Physics.h"
#include "TavikCore/Settings/Localizer.h"

namespace tavik {

namespace {

double distance(Point2 a, Point2 b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

// The centripetal knot step: the square root of the distance, never zero.
double knot(Point2 a, Point2 b) {
  return std::sqrt(std::max(distance(a, b), 1e-9));
}

Point2 along(Point2 from, Point2 to, double share) {
  return from + (to - from) * share;
}

// One span of the Barry-Goldman pyramid from P1 to P2, `per` points.
void appendSpan(std::vector<Point2>& out, Point2 p0, Point2 p1, Point2 p2, Point2 p3, std::int64_t per) {
  const double t0 = 0;
  const double t1 = t0 + knot(p0, p1);
  const double t2 = t1 + knot(p1, p2);
  const double t3 = t2 + knot(p2, p3);
  for (std::int64_t j = 0; j < per; ++j) {
    const double t = t1 + static_cast<double>(j) * (t2 - t1) / static_cast<double>(per);
    const Point2 a1 = along(p0, p1, (t - t0) / (t1 - t0));
    const Point2 a2 = along(p1, p2, (t - t1) / (t2 - t1));
    const Point2 a3 = along(p2, p3, (t - t2) / (t3 - t2));
    const Point2 b1 = along(a1, a2, (t - t0) / (t2 - t0));
    const Point2 b2 = along(a2, a3, (t - t1) / (t3 - t1));
    out.push_back(along(b1, b2, (t - t1) / (t2 - t1)));
  }
}

std::string joinedInEnglish(const std::vector<std::string>& titles) {
  std::string out;
  for (std::size_t i = 0; i + 1 < titles.size(); ++i) {
    if (i > 0) out += ", ";
    out += titles[i];
  }
  return out + " and " + titles.back();
}

std::optional<std::string> joinedForLocale(const std::vector<std::string>& titles,
                                           const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::ListFormatter> formatter(icu::ListFormatter::createInstance(
      icu::Locale(locale.c_str()), ULISTFMT_TYPE_AND, ULISTFMT_WIDTH_WIDE, status));
  if (U_FAILURE(status) || !formatter) return std::nullopt;
  std::vector<icu::UnicodeString> items;
  for (const auto& t : titles) items.push_back(icu::UnicodeString::fromUTF8(t));
  icu::UnicodeString joined;
  formatter->format(items.data(), static_cast<int32_t>(items.size()), joined, status);
  if (U_FAILURE(status)) return std::nullopt;
  std::string out;
  joined.toUTF8String(out);
  return out;
}

}  // namespace

Leg Leg::down(double metres, double grade) {
  return {metres, -std::abs(grade), std::nullopt, Kind::road};
}

RouteDesign RouteDesign::notForRacing() const {
  RouteDesign copy = *this;
  copy.racing = false;
  return copy;
}

std::vector<TimeOfDay> RouteDesign::allowedTimes() const {
  if (!routeTimes.empty()) return routeTimes;
  return theme ? theme->timesOfDay : std::vector<TimeOfDay>{};
}

std::vector<Weather> RouteDesign::allowedWeather() const {
  if (!routeWeather.empty()) return routeWeather;
  return theme ? theme->weathers : std::vector<Weather>{};
}

bool RouteDesign::allows(Biome biome) const {
  return lockedTo.empty() || std::find(lockedTo.begin(), lockedTo.end(), biome) != lockedTo.end();
}

std::optional<std::string> RouteDesign::sceneryTitle() const {
  if (lockedTo.empty()) return std::nullopt;
  std::vector<std::string> titles;
  for (Biome b : lockedTo) titles.push_back(title(b));
  if (titles.size() == 1) return titles[0];
  if (auto locale = Localizer::shared().formatLocale()) {
    if (auto joined = joinedForLocale(titles, *locale)) return joined;
  }
  return joinedInEnglish(titles);
}

std::optional<std::string> RouteDesign::roadName(double fraction) const {
  if (streets.empty()) return std::nullopt;
  double x = std::fmod(fraction, 1.0);
  if (x < 0) x += 1;
  const std::string* name = &streets.back().name;
  for (const StreetSpan& s : streets) {
    if (s.u <= x) name = &s.name;
  }
  return *name;
}

std::vector<Point2> RouteDesign::catmullRom(const std::vector<Point2>& pts, bool closed,
                                            std::int64_t samples) {
  const auto n = static_cast<std::int64_t>(pts.size());
  if (n < 2) return pts;
  const std::int64_t spans = closed ? n : n - 1;
  std::int64_t per = samples / spans;
  if (per < 5) per = 4;
  std::vector<Point2> out;
  out.reserve(static_cast<std::size_t>(spans * per + 1));
  auto at = [&](std::int64_t i) { return pts[static_cast<std::size_t>(i)]; };
  for (std::int64_t i = 0; i < spans; ++i) {
    if (closed) {
      appendSpan(out, at((i - 1 + n) % n), at(i), at((i + 1) % n), at((i + 2) % n), per);
    } else {
      appendSpan(out, at(std::max<std::int64_t>(i - 1, 0)), at(i), at(std::min(i + 1, n - 1)),
                 at(std::min(i + 2, n - 1)), per);
    }
  }
  if (!closed) out.push_back(pts.back());
  return out;
}

std::vector<Point2> RouteDesign::catmullRomOpen(const std::vector<Point2>& pts) {
  return catmullRom(pts, false, std::max<std::int64_t>(48, 24 * static_cast<std::int64_t>(pts.size())));
}

Polyline RouteDesign::polyline(std::int64_t samples) const {
  Polyline line;
  line.pts = catmullRom(points, isLoop, samples);
  auto& c = line.pts;
  if (isLoop && !c.empty()) {
    if (startAt > 0 && std::isfinite(startAt)) {
      const double scaled = std::floor(startAt * static_cast<double>(c.size()));
      const double d = std::fmod(scaled, static_cast<double>(c.size()));
      std::rotate(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(d), c.end());
    }
    c.push_back(c.front());
  }
  line.cum.reserve(c.size());
  for (std::size_t k = 0; k < c.size(); ++k)
    line.cum.push_back(k == 0 ? 0 : line.cum[k - 1] + distance(c[k - 1], c[k]));
  return line;
}

Point2 RouteDesign::point(const Polyline& line, double fraction) {
  if (line.pts.empty() || line.cum.size() != line.pts.size()) return {};
  if (std::isnan(fraction)) fraction = 0;
  const double d = clamped(fraction, 0.0, 1.0) * line.cum.back();
  std::size_t lo = 0;
  std::size_t hi = line.pts.size() - 1;
  while (lo + 1 < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (d >= line.cum[mid])
      lo = mid;
    else
      hi = mid;
  }
  const double t = (d - line.cum[lo]) / std::max(line.cum[hi] - line.cum[lo], 1e-9);
  return along(line.pts[lo], line.pts[hi], t);
}

std::vector<Point2> RouteDesign::branch(const SplitDesign& split, const Polyline& main) const {
  std::vector<Point2> controls{point(main, split.u0)};
  controls.insert(controls.end(), split.alt.begin(), split.alt.end());
  controls.push_back(point(main, split.u1));
  return catmullRom(controls, false, 500);
}

}  // namespace tavik
