// Drag previews (the drawn document only) and their commits (one write).
#include <cctype>
#include <cmath>

#include "Tavik_Zaza/Plan/PlanState.h"

namespace tavik {

namespace {

using Kind = PlanSelection::Kind;
using Placement = PlanDoc::Placement;

template <class List>
bool inRange(std::int64_t i, const List& list) {
  return i >= 0 && i < static_cast<std::int64_t>(list.size());
}

std::size_t at(std::int64_t i) {
  return static_cast<std::size_t>(i);
}

}  // namespace

std::string PlanState::title(const Placement& placement) {
  std::string text;
  if (const auto* model = std::get_if<Placement::Model>(&placement.thing))
    text = model->ref;
  else if (const auto* scene = std::get_if<Placement::Scene>(&placement.thing))
    text = "scene " + scene->name;
  else
    text = "billboard";
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

double PlanState::writtenYaw(double heading) {
  double r = std::fmod(heading, 360.0);
  if (r < 0) r += 360;
  return std::round(r * 10) / 10 + 0.0;
}

double PlanState::fraction(double value) {
  return std::round(value * 10000) / 10000 + 0.0;
}

void PlanState::previewRoutePoint(std::int64_t r, std::int64_t p, Point2 to) {
  if (!inRange(r, doc->routes) || !inRange(p, doc->routes[at(r)].points)) return;
  doc.mutate([&](PlanDoc& d) { d.routes[at(r)].points[at(p)] = to; });
  rebuildCurve(r);
}

void PlanState::previewForkPoint(std::int64_t r, std::int64_t f, std::int64_t p, Point2 to) {
  if (!inRange(r, doc->routes) || !inRange(f, doc->routes[at(r)].forks) ||
      !inRange(p, doc->routes[at(r)].forks[at(f)].points))
    return;
  doc.mutate([&](PlanDoc& d) { d.routes[at(r)].forks[at(f)].points[at(p)] = to; });
  rebuildCurve(r);
}

void PlanState::previewMove(const PlanSelection& s, Point2 to, const PlanDoc& from) {
  if (!isValid(s)) return;
  switch (s.kind) {
    case Kind::region:
      doc.mutate([&](PlanDoc& d) { d.regions[at(s.a)].centre = to; });
      return;
    case Kind::hill:
      doc.mutate([&](PlanDoc& d) { d.hills[at(s.a)].centre = to; });
      return;
    case Kind::village:
      doc.mutate([&](PlanDoc& d) { d.villages[at(s.a)].centre = to; });
      return;
    case Kind::lake: {
      if (!inRange(s.a, from.lakes)) return;
      const auto& start = from.lakes[at(s.a)].points;
      Point2 shift = to - centroid(start);
      std::vector<Point2> moved;
      for (Point2 p : start) moved.push_back(p + shift);
      doc.mutate([&](PlanDoc& d) { d.lakes[at(s.a)].points = std::move(moved); });
      return;
    }
    case Kind::lakePoint:
      doc.mutate([&](PlanDoc& d) { d.lakes[at(s.a)].points[at(s.b)] = to; });
      return;
    case Kind::coastPoint:
      doc.mutate([&](PlanDoc& d) { d.coasts[at(s.a)][at(s.b)] = to; });
      return;
    case Kind::placement:
      doc.mutate([&](PlanDoc& d) {
        auto& place = d.placements[at(s.a)].place;
        if (auto* spot = std::get_if<Placement::At>(&place)) spot->point = to;
        if (auto* scatter = std::get_if<Placement::Scatter>(&place)) scatter->centre = to;
      });
      return;
    default:
      return;
  }
}

void PlanState::previewYaw(std::int64_t i, double heading) {
  if (!inRange(i, doc->placements)) return;
  doc.mutate([&](PlanDoc& d) { d.placements[at(i)].yaw = heading; });
}

void PlanState::previewStretch(const PlanSelection& s, StretchEnd end, double to) {
  const double value = fraction(to);
  if (s.kind == Kind::zone && inRange(s.a, doc->zones)) {
    doc.mutate(
        [&](PlanDoc& d) { (end == StretchEnd::from ? d.zones[at(s.a)].from : d.zones[at(s.a)].to) = value; });
  } else if (s.kind == Kind::placement && inRange(s.a, doc->placements)) {
    doc.mutate([&](PlanDoc& d) {
      if (auto* along = std::get_if<Placement::Along>(&d.placements[at(s.a)].place))
        (end == StretchEnd::from ? along->from : along->to) = value;
    });
  }
}

void PlanState::commitRoutePoints(std::int64_t r, const std::string& action) {
  if (!inRange(r, doc->routes)) return;
  JSONValue changed = *map;
  PlanJSON::set(changed, {"routes", r, "points"}, PlanJSON::metresList(doc->routes[at(r)].points));
  write({{"map.json", changed}}, action);
}

void PlanState::commitForkPoints(std::int64_t r, std::int64_t f, const std::string& action) {
  if (!inRange(r, doc->routes) || !inRange(f, doc->routes[at(r)].forks)) return;
  JSONValue changed = *map;
  PlanJSON::set(changed, {"routes", r, "forks", f, "points"},
                PlanJSON::metresList(doc->routes[at(r)].forks[at(f)].points));
  write({{"map.json", changed}}, action);
}

void PlanState::setField(const PlanSelection& s, const PlanPath& below, const std::optional<JSONValue>& value,
                         const std::string& action) {
  PlanPath full = path(s);
  full.insert(full.end(), below.begin(), below.end());
  if (s.kind == Kind::placement) {
    changeProps(action, [&](JSONValue& v) { PlanJSON::set(v, full, value); });
    return;
  }
  if (!editable()) return;
  if (s.kind == Kind::zone) {
    JSONValue changed = theme->value_or(JSONValue::object(JSONObject{}));
    PlanJSON::set(changed, full, value);
    write({{"theme.json", changed}}, action);
    return;
  }
  JSONValue changed = *map;
  PlanJSON::set(changed, full, value);
  write({{"map.json", changed}}, action);
}

void PlanState::commitMove(const PlanSelection& s) {
  if (!isValid(s)) return;
  const PlanDoc& d = *doc;
  switch (s.kind) {
    case Kind::region:
      return setField(s, {"centre"}, PlanJSON::metresPoint(d.regions[at(s.a)].centre), "Move Region");
    case Kind::hill:
      return setField(s, {"centre"}, PlanJSON::metresPoint(d.hills[at(s.a)].centre), "Move Hill");
    case Kind::village:
      return setField(s, {"centre"}, PlanJSON::metresPoint(d.villages[at(s.a)].centre), "Move Village");
    case Kind::lake:
      return setField(s, {"points"}, PlanJSON::metresList(d.lakes[at(s.a)].points), "Move Lake");
    case Kind::lakePoint: {
      JSONValue changed = *map;
      PlanPath points = path(s);
      points.push_back("points");
      PlanJSON::set(changed, points, PlanJSON::metresList(d.lakes[at(s.a)].points));
      return write({{"map.json", changed}}, "Move Point");
    }
    case Kind::coastPoint: {
      JSONValue changed = *map;
      PlanJSON::set(changed, path(s), PlanJSON::metresList(d.coasts[at(s.a)]));
      return write({{"map.json", changed}}, "Move Point");
    }
    case Kind::placement: {
      const auto& p = d.placements[at(s.a)];
      if (const auto* spot = std::get_if<Placement::At>(&p.place))
        return setField(s, {"at"}, PlanJSON::metresPoint(spot->point), "Move " + title(p));
      if (const auto* scatter = std::get_if<Placement::Scatter>(&p.place))
        return setField(s, {"scatter", "centre"}, PlanJSON::metresPoint(scatter->centre), "Move " + title(p));
      return;
    }
    default:
      return;
  }
}

void PlanState::commitYaw(std::int64_t i) {
  if (!inRange(i, doc->placements)) return;
  const auto& p = doc->placements[at(i)];
  const double yaw = writtenYaw(p.yaw);
  changeProps("Turn " + title(p), [&](JSONValue& v) {
    PlanJSON::set(v, {"props", i, "yaw"}, JSONValue::num(yaw));
  });
}

void PlanState::commitStretch(const PlanSelection& s) {
  if (s.kind == Kind::zone && inRange(s.a, doc->zones)) {
    if (!editable()) return;
    const auto& z = doc->zones[at(s.a)];
    JSONValue changed = theme->value_or(JSONValue::object(JSONObject{}));
    PlanJSON::set(changed, {"zones", s.a, "from"}, JSONValue::num(fraction(z.from)));
    PlanJSON::set(changed, {"zones", s.a, "to"}, JSONValue::num(fraction(z.to)));
    write({{"theme.json", changed}}, "Change Zone");
  } else if (s.kind == Kind::placement && inRange(s.a, doc->placements)) {
    const auto* along = std::get_if<Placement::Along>(&doc->placements[at(s.a)].place);
    if (!along) return;
    const double from = fraction(along->from), to = fraction(along->to);
    changeProps("Change Stretch", [&](JSONValue& v) {
      PlanJSON::set(v, {"props", s.a, "along", "from"}, JSONValue::num(from));
      PlanJSON::set(v, {"props", s.a, "along", "to"}, JSONValue::num(to));
    });
  }
}

void PlanState::insertRoutePoint(std::int64_t r, std::int64_t after, Point2 point) {
  if (!inRange(r, doc->routes)) return;
  auto points = doc->routes[at(r)].points;
  const auto position = std::min<std::int64_t>(after + 1, std::int64_t(points.size()));
  points.insert(points.begin() + std::max<std::int64_t>(0, position), point);
  if (editable()) {
    JSONValue changed = *map;
    PlanJSON::set(changed, {"routes", r, "points"}, PlanJSON::metresList(points));
    write({{"map.json", changed}}, "Add Point");
  }
  select(PlanSelection::routePoint(r, position));
}

void PlanState::insertForkPoint(std::int64_t r, std::int64_t f, std::int64_t after, Point2 point) {
  if (!inRange(r, doc->routes) || !inRange(f, doc->routes[at(r)].forks)) return;
  auto points = doc->routes[at(r)].forks[at(f)].points;
  const auto position = std::min<std::int64_t>(after + 1, std::int64_t(points.size()));
  points.insert(points.begin() + std::max<std::int64_t>(0, position), point);
  if (editable()) {
    JSONValue changed = *map;
    PlanJSON::set(changed, {"routes", r, "forks", f, "points"}, PlanJSON::metresList(points));
    write({{"map.json", changed}}, "Add Point");
  }
  select(PlanSelection::forkPoint(r, f, position));
}

void PlanState::insertPolygonPoint(const PlanSelection& s, std::int64_t after, Point2 point) {
  const bool lake = s.kind == Kind::lake || s.kind == Kind::lakePoint;
  const bool coast = s.kind == Kind::coast || s.kind == Kind::coastPoint;
  if (!(lake && inRange(s.a, doc->lakes)) && !(coast && inRange(s.a, doc->coasts))) return;
  auto points = lake ? doc->lakes[at(s.a)].points : doc->coasts[at(s.a)];
  const std::int64_t position = std::clamp<std::int64_t>(after + 1, 0, std::int64_t(points.size()));
  points.insert(points.begin() + position, point);
  if (editable()) {
    JSONValue changed = *map;
    PlanPath target = lake ? PlanPath{"world", "terrain", "lakes", s.a, "points"}
                           : PlanPath{"world", "terrain", "coasts", s.a};
    PlanJSON::set(changed, target, PlanJSON::metresList(points));
    write({{"map.json", changed}}, "Add Point");
  }
  select(lake ? PlanSelection::lakePoint(s.a, position) : PlanSelection::coastPoint(s.a, position));
}

}  // namespace tavik
