// The plan state's selections, routes, curves and legs.
#include <algorithm>
#include <cmath>

#include "Tavik_Zaza/Plan/PlanState.h"

namespace tavik {

namespace {

using Kind = PlanSelection::Kind;

template <class List>
bool inRange(std::int64_t i, const List& list) {
  return i >= 0 && i < static_cast<std::int64_t>(list.size());
}

double tens(double metres) {
  return std::round(metres / 10) * 10;
}

// The point halfway along the stretch from a to b, forward round the lap.
Point2 middle(const RouteCurve& curve, double a, double b) {
  double d = std::fmod(b - a, 1.0);
  if (d < 0) d += 1;
  double m = std::fmod(a + d * 0.5, 1.0);
  if (m < 0) m += 1;
  return curve.point(m);
}

}  // namespace

bool PlanState::isValid(const PlanSelection& s) const {
  const PlanDoc& d = *doc;
  switch (s.kind) {
    case Kind::route:
      return inRange(s.a, d.routes);
    case Kind::routePoint:
      return inRange(s.a, d.routes) && inRange(s.b, d.routes[std::size_t(s.a)].points);
    case Kind::fork:
      return inRange(s.a, d.routes) && inRange(s.b, d.routes[std::size_t(s.a)].forks);
    case Kind::forkPoint:
      return inRange(s.a, d.routes) && inRange(s.b, d.routes[std::size_t(s.a)].forks) &&
             inRange(s.c, d.routes[std::size_t(s.a)].forks[std::size_t(s.b)].points);
    case Kind::region:
      return inRange(s.a, d.regions);
    case Kind::hill:
      return inRange(s.a, d.hills);
    case Kind::lake:
      return inRange(s.a, d.lakes);
    case Kind::lakePoint:
      return inRange(s.a, d.lakes) && inRange(s.b, d.lakes[std::size_t(s.a)].points);
    case Kind::coast:
      return inRange(s.a, d.coasts);
    case Kind::coastPoint:
      return inRange(s.a, d.coasts) && inRange(s.b, d.coasts[std::size_t(s.a)]);
    case Kind::village:
      return inRange(s.a, d.villages);
    case Kind::placement:
      return inRange(s.a, d.placements);
    case Kind::zone:
      return inRange(s.a, d.zones);
  }
  return false;
}

Point2 PlanState::centroid(const std::vector<Point2>& points) {
  if (points.empty()) return {};
  Point2 sum;
  for (Point2 p : points) sum = sum + p;
  return sum * (1.0 / double(points.size()));
}

std::optional<Point2> PlanState::spot(const PlanSelection& s) const {
  if (!isValid(s)) {
    // A route's spot comes from its curve, which may be missing while the document is not.
    return std::nullopt;
  }
  const PlanDoc& d = *doc;
  auto curveOf = [&](const std::string& id) -> const RouteCurve* {
    auto r = d.routeIndex(id);
    return r && *r < curves->size() ? &(*curves)[*r] : nullptr;
  };
  switch (s.kind) {
    case Kind::route:
      return inRange(s.a, *curves) ? std::optional<Point2>((*curves)[std::size_t(s.a)].point(0))
                                   : std::nullopt;
    case Kind::routePoint:
      return d.routes[std::size_t(s.a)].points[std::size_t(s.b)];
    case Kind::fork: {
      const auto& points = d.routes[std::size_t(s.a)].forks[std::size_t(s.b)].points;
      return points.empty() ? std::nullopt : std::optional<Point2>(points.front());
    }
    case Kind::forkPoint:
      return d.routes[std::size_t(s.a)].forks[std::size_t(s.b)].points[std::size_t(s.c)];
    case Kind::region:
      return d.regions[std::size_t(s.a)].centre;
    case Kind::hill:
      return d.hills[std::size_t(s.a)].centre;
    case Kind::village:
      return d.villages[std::size_t(s.a)].centre;
    case Kind::lake:
      return centroid(d.lakes[std::size_t(s.a)].points);
    case Kind::lakePoint:
      return d.lakes[std::size_t(s.a)].points[std::size_t(s.b)];
    case Kind::coast:
      return centroid(d.coasts[std::size_t(s.a)]);
    case Kind::coastPoint:
      return d.coasts[std::size_t(s.a)][std::size_t(s.b)];
    case Kind::placement: {
      const auto& place = d.placements[std::size_t(s.a)].place;
      if (const auto* at = std::get_if<PlanDoc::Placement::At>(&place)) return at->point;
      if (const auto* scatter = std::get_if<PlanDoc::Placement::Scatter>(&place)) return scatter->centre;
      if (const auto* along = std::get_if<PlanDoc::Placement::Along>(&place))
        if (const RouteCurve* curve = curveOf(along->route)) return middle(*curve, along->from, along->to);
      return std::nullopt;
    }
    case Kind::zone: {
      const auto& zone = d.zones[std::size_t(s.a)];
      if (const RouteCurve* curve = curveOf(zone.route)) return middle(*curve, zone.from, zone.to);
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::string PlanState::file(const PlanSelection& s) {
  if (s.kind == Kind::placement) return "props.json";
  if (s.kind == Kind::zone) return "theme.json";
  return "map.json";
}

PlanPath PlanState::path(const PlanSelection& s) {
  switch (s.kind) {
    case Kind::route:
    case Kind::routePoint:
      return {"routes", s.a};
    case Kind::fork:
    case Kind::forkPoint:
      return {"routes", s.a, "forks", s.b};
    case Kind::region:
      return {"world", "regions", s.a};
    case Kind::hill:
      return {"world", "terrain", "hills", s.a};
    case Kind::lake:
    case Kind::lakePoint:
      return {"world", "terrain", "lakes", s.a};
    case Kind::coast:
    case Kind::coastPoint:
      return {"world", "terrain", "coasts", s.a};
    case Kind::village:
      return {"world", "villages", s.a};
    case Kind::placement:
      return {"props", s.a};
    case Kind::zone:
      return {"zones", s.a};
  }
  return {};
}

const PlanDoc::Route* PlanState::activeRoute() const {
  return inRange(*active_, doc->routes) ? &doc->routes[std::size_t(*active_)] : nullptr;
}

const RouteCurve* PlanState::activeCurve() const {
  return inRange(*active_, *curves) ? &(*curves)[std::size_t(*active_)] : nullptr;
}

std::vector<std::vector<Point2>> PlanState::forkLines(const PlanDoc::Route& route,
                                                      const RouteCurve& curve) const {
  std::vector<std::vector<Point2>> lines;
  for (const auto& fork : route.forks) lines.push_back(curve.branch(fork.start, fork.end, fork.points));
  return lines;
}

void PlanState::rebuildCurves() {
  std::vector<RouteCurve> made;
  std::vector<std::vector<std::vector<Point2>>> lines;
  for (const auto& route : doc->routes) {
    made.emplace_back(route.points, route.startAt);
    lines.push_back(forkLines(route, made.back()));
  }
  curves.publish(std::move(made));
  branches.publish(std::move(lines));
}

void PlanState::rebuildCurve(std::int64_t r) {
  if (!inRange(r, doc->routes)) return;
  if (!inRange(r, *curves)) {
    rebuildCurves();
    return;
  }
  const auto& route = doc->routes[std::size_t(r)];
  RouteCurve curve(route.points, route.startAt);
  auto lines = forkLines(route, curve);
  curves.mutate([&](auto& list) { list[std::size_t(r)] = std::move(curve); });
  if (inRange(r, *branches)) branches.mutate([&](auto& list) { list[std::size_t(r)] = std::move(lines); });
}

std::vector<PlanLeg> PlanState::legs() const {
  const auto* route = activeRoute();
  if (!route) return {};
  if (*profileFork && inRange(**profileFork, route->forks))
    return route->forks[std::size_t(**profileFork)].legs;
  return route->legs;
}

double PlanState::legsTarget() const {
  const auto* route = activeRoute();
  const auto* curve = activeCurve();
  if (!route || !curve) return 0;
  if (*profileFork && inRange(**profileFork, route->forks) && inRange(*active_, *branches) &&
      inRange(**profileFork, (*branches)[std::size_t(*active_)])) {
    const auto& line = (*branches)[std::size_t(*active_)][std::size_t(**profileFork)];
    double length = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
      Point2 d = line[i] - line[i - 1];
      length += std::sqrt(d.x * d.x + d.y * d.y);
    }
    return tens(length);
  }
  return tens(curve->length());
}

JSONValue PlanState::legsJSON(const std::vector<PlanLeg>& legs, const std::optional<JSONValue>& old) {
  const JSONArray* before = old ? old->asArray() : nullptr;
  JSONArray out;
  for (std::size_t i = 0; i < legs.size(); ++i) {
    const PlanLeg& leg = legs[i];
    JSONValue o = before && i < before->size() && (*before)[i].asObject() ? (*before)[i]
                                                                          : JSONValue::object(JSONObject{});
    PlanJSON::set(o, {"length"}, JSONValue::num(std::round(leg.length) + 0.0));
    PlanJSON::set(o, {"grade"}, JSONValue::num(std::round(leg.grade * 100) / 100 + 0.0));
    PlanJSON::set(o, {"name"},
                  leg.name && !leg.name->empty() ? std::optional<JSONValue>(JSONValue::string(*leg.name))
                                                 : std::nullopt);
    PlanJSON::set(
        o, {"kind"},
        leg.kind == "sprint" ? std::optional<JSONValue>(JSONValue::string("sprint")) : std::nullopt);
    out.push_back(std::move(o));
  }
  return JSONValue::array(std::move(out));
}

void PlanState::setLegs(const std::vector<PlanLeg>& newLegs, const std::string& action) {
  if (!editable()) return;
  PlanPath at = *profileFork ? PlanPath{"routes", *active_, "forks", **profileFork, "legs"}
                             : PlanPath{"routes", *active_, "legs"};
  JSONValue changed = *map;
  PlanJSON::set(changed, at, legsJSON(newLegs, PlanJSON::get(changed, at)));
  write({{"map.json", changed}}, action);
}

std::optional<double> PlanState::mainRise(std::int64_t f) const {
  const auto* route = activeRoute();
  const auto* curve = activeCurve();
  if (!route || !curve || !inRange(f, route->forks)) return std::nullopt;
  const double lap = tens(curve->length());
  auto ridden = LegsMath::ridden(route->legs, lap, true);
  const auto& fork = route->forks[std::size_t(f)];
  const double a = fork.start * lap, b = fork.end * lap;
  double rise = 0, p = 0;
  for (std::size_t i = 0; i < std::min(ridden.lengths.size(), ridden.grades.size()); ++i) {
    double from = std::max(p, a), to = std::min(p + ridden.lengths[i], b);
    if (to > from) rise += (to - from) * ridden.grades[i] / 100;
    p += ridden.lengths[i];
  }
  return rise;
}

LegsMath::Ridden LegsMath::ridden(const std::vector<PlanLeg>& legs, double lap, bool closed) {
  Ridden out;
  double total = 0;
  for (const auto& leg : legs) total += leg.length;
  const double scale = lap > 0 && total > 0 ? lap / total : 1;
  for (const auto& leg : legs) {
    out.lengths.push_back(leg.length * scale);
    out.grades.push_back(leg.grade);
  }
  if (!closed || legs.empty()) return out;
  double rise = 0, flat = 0;
  for (std::size_t i = 0; i < legs.size(); ++i) {
    rise += out.lengths[i] * out.grades[i] / 100;
    if (std::fabs(legs[i].grade) < 1.5 && legs[i].kind != "sprint") flat += out.lengths[i];
  }
  if (flat > 0) {
    for (std::size_t i = 0; i < legs.size(); ++i)
      if (std::fabs(legs[i].grade) < 1.5 && legs[i].kind != "sprint") out.grades[i] -= rise / flat * 100;
  } else {
    std::size_t longest =
        std::size_t(std::max_element(out.lengths.begin(), out.lengths.end()) - out.lengths.begin());
    if (out.lengths[longest] > 0) out.grades[longest] -= rise / out.lengths[longest] * 100;
  }
  return out;
}

std::vector<std::pair<double, double>> LegsMath::spans(const std::vector<PlanLeg>& legs) {
  double total = 0;
  for (const auto& leg : legs) total += leg.length;
  std::vector<std::pair<double, double>> out;
  double at = 0;
  for (const auto& leg : legs) {
    if (total > 0)
      out.push_back({at / total, (at + leg.length) / total});
    else
      out.push_back({0, 0});
    at += leg.length;
  }
  return out;
}

}  // namespace tavik
