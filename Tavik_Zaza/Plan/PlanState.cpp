#include "Tavik_Zaza/Plan/PlanState.h"

#include <algorithm>
#include <cmath>

#include "TavikFoundation/Runtime/SerialQueue.h"

namespace tavik {

namespace {

struct CacheEntry {
  UUID id;
  std::shared_ptr<PlanState> state;
};

// Main thread only.
std::vector<CacheEntry>& cache() {
  static std::vector<CacheEntry> entries;
  return entries;
}

const JSONValue::ParseLimits planLimits{48, 8'000'000, 65'536};

std::optional<JSONValue> parsed(const Bytes& bytes) {
  if (bytes.empty()) return std::nullopt;
  try {
    return JSONValue::parse(bytes, planLimits);
  } catch (const JSONParseError&) {
    return std::nullopt;
  }
}

}  // namespace

std::shared_ptr<PlanState> PlanState::of(const std::shared_ptr<MapProject>& project) {
  if (auto found = cachedState(*project)) return found;
  auto state = std::make_shared<PlanState>(project);
  auto& entries = cache();
  entries.insert(entries.begin(), CacheEntry{project->id(), state});
  if (entries.size() > cacheSize) entries.pop_back();
  state->reload(true);
  return state;
}

std::shared_ptr<PlanState> PlanState::cachedState(const MapProject& project) {
  for (const auto& entry : cache())
    if (entry.id == project.id()) return entry.state;
  return nullptr;
}

void PlanState::clearCache() {
  cache().clear();
}

PlanState::PlanState(std::shared_ptr<MapProject> p) : project(std::move(p)) {}

PlanState::Read PlanState::read(const std::map<std::string, Bytes>& files) {
  auto file = [&](const char* path) {
    auto it = files.find(path);
    return it == files.end() ? std::nullopt : parsed(it->second);
  };
  Read r;
  r.map = file(watched[0]).value_or(JSONValue::object(JSONObject{}));
  r.props = file(watched[1]);
  r.theme = file(watched[2]);
  r.chart = file(watched[3]);
  r.doc = PlanDoc::read(r.map, r.props, r.theme, r.chart);
  return r;
}

void PlanState::reload(bool force) {
  std::map<std::string, Bytes> now;
  std::int64_t total = 0;
  for (const char* path : watched) {
    SharedBytes bytes = project->data(path);
    now[path] = bytes ? *bytes : Bytes{};
    total += static_cast<std::int64_t>(now[path].size());
  }
  if (!force && now == seen_) return;
  seen_ = now;
  const std::int64_t serial = ++readSerial_;  // any read still under way is dropped
  if (total <= readAtOnceBytes) {
    adopt(read(now));
    // A background read this one replaced will never finish: the state now
    // holds the files as they are.
    loading.set(false);
    return;
  }
  loading.set(true);
  const Runtime& runtime = project->environment().runtime;
  std::weak_ptr<PlanState> weak = weak_from_this();
  MainQueue* main = runtime.main;
  runtime.background->async([weak, serial, main, files = std::move(now)] {
    auto result = std::make_shared<Read>(read(files));
    main->post([weak, serial, result] {
      auto self = weak.lock();
      if (!self || self->readSerial_ != serial) return;
      self->adopt(std::move(*result));
      self->loading.set(false);
    });
  });
}

void PlanState::adopt(Read r) {
  map.set(std::move(r.map));
  props.set(std::move(r.props));
  theme.set(std::move(r.theme));
  chart.set(std::move(r.chart));
  doc.publish(std::move(r.doc));
  rebuildCurves();
  fixSelection();
  const auto routes = static_cast<std::int64_t>(doc->routes.size());
  if (*active_ >= routes) setActive(std::max<std::int64_t>(0, routes - 1));
  if (adopted_) return;
  fitSerial.set(*fitSerial + 1);
  adopted_ = true;
  std::size_t scenery = 0;
  for (const auto& p : doc->placements) scenery += p.kind != PlanDoc::Placement::Kind::plain;
  if (scenery > sceneryShownUpTo) {
    auto shown = *layers;
    shown.erase(PlanLayer::scenery);
    layers.set(std::move(shown));
  }
  if (!studio.expired()) adoptStudio();
}

void PlanState::adoptStudio() {
  auto link = studio.lock();
  if (!link) return;
  std::optional<std::size_t> shared = doc->routeIndex(*link->routeID);
  if (shared) setActive(static_cast<std::int64_t>(*shared));
  if (!shared)
    if (const auto* route = activeRoute()) link->routeID.set(route->id);
  if (auto i = *link->selectedPlacement;
      i && *i >= 0 && *i < static_cast<std::int64_t>(doc->placements.size()))
    select(PlanSelection::placement(*i));
  if (auto focus = *link->focus) {
    show(*focus);
    link->focus.set(std::nullopt);
  }
  if (auto model = *link->modelToPlace) {
    PlanAdd add = PlanAdd::thing(*model, false, PlanAdd::How::at);
    note.set(add.prompt() + " Esc to stop.");
    tool.set(std::move(add));
  }
}

bool PlanState::editable() const {
  // While the first read (or any background read) is under way the state's
  // JSON is not the map's: a write then would replace the map's files with
  // what little the state holds.
  return project->source->isFolder() && !*loading && adopted_;
}

void PlanState::write(const Files& files, const std::string& action) {
  if (!editable()) return;
  ChangeSet changes;
  for (const auto& [path, value] : files) {
    Bytes bytes = value.prettyData();
    seen_[path] = bytes;
    changes[path] = share(std::move(bytes));
    if (path == watched[0]) map.set(value);
    if (path == watched[1]) props.set(value);
    if (path == watched[2]) theme.set(value);
  }
  ++readSerial_;
  project->set(std::move(changes), action);
  doc.publish(PlanDoc::read(*map, *props, *theme, *chart));
  rebuildCurves();
  fixSelection();
}

void PlanState::changeProps(const std::string& action, const Change& change) {
  if (!editable()) return;
  JSONValue value = props->value_or(JSONValue::object({{"props", JSONValue::array({})}}));
  if (!PlanJSON::get(value, {"props"})) PlanJSON::set(value, {"props"}, JSONValue::array({}));
  change(value);
  write({{watched[1], value}}, action);
}

void PlanState::select(std::optional<PlanSelection> s) {
  if (selection_.set(std::move(s))) selectionChanged();
}

void PlanState::setActive(std::int64_t index) {
  if (active_.set(index)) activeChanged();
}

void PlanState::selectionChanged() {
  const auto& s = *selection_;
  if (s)
    if (auto r = s->routeIndex(); r && *r != *active_) setActive(*r);
  if (auto link = studio.lock()) {
    if (s && s->kind == PlanSelection::Kind::placement)
      link->selectedPlacement.set(s->a);
    else
      link->selectedPlacement.set(std::nullopt);
  }
  if (s && (s->kind == PlanSelection::Kind::fork || s->kind == PlanSelection::Kind::forkPoint))
    profileFork.set(s->b);
}

void PlanState::activeChanged() {
  selectedLeg.set(std::nullopt);
  profileFork.set(std::nullopt);
  if (auto link = studio.lock())
    if (const auto* route = activeRoute()) link->routeID.set(route->id);
}

void PlanState::fixSelection() {
  if (*selection_ && !isValid(**selection_)) select(std::nullopt);
  if (*selectedLeg && *selectedLeg >= static_cast<std::int64_t>(legs().size())) selectedLeg.set(std::nullopt);
  if (*profileFork) {
    const auto* route = activeRoute();
    if (!route || *profileFork < 0 || *profileFork >= static_cast<std::int64_t>(route->forks.size()))
      profileFork.set(std::nullopt);
  }
}

void PlanState::show(const Focus& focus) {
  if (focus.route)
    if (auto r = doc->routeIndex(focus.route)) setActive(static_cast<std::int64_t>(*r));
  if (focus.path)
    if (auto s = selection(*focus.path, *doc)) select(s);
  if (focus.point) {
    look(*focus.point, 600);
  } else if (focus.lap && activeCurve()) {
    look(activeCurve()->point(RouteCurve::wrap(*focus.lap)), 800);
  } else if (*selection_) {
    if (auto p = spot(**selection_)) look(*p, std::nullopt);
  }
  if (focus.path && focus.path->find(".legs[") != std::string::npos)
    if (auto leg = index("legs[", *focus.path)) {
      std::optional<std::int64_t> fork;
      if (focus.path->find(".forks[") != std::string::npos) fork = index("forks[", *focus.path);
      profileFork.set(fork);
      selectedLeg.set(leg);
    }
}

void PlanState::look(Point2 point, std::optional<double> span) {
  lookAt.set(Look{point, span, ++lookSerial_});
}

void PlanState::zoom(double factor) {
  zoomRequest.set(Zoom{factor, (zoomRequest->has_value() ? (*zoomRequest)->serial : 0) + 1});
}

std::optional<std::int64_t> PlanState::index(std::string_view marker, std::string_view text) {
  auto at = text.find(marker);
  if (at == std::string_view::npos) return std::nullopt;
  std::size_t start = at + marker.size(), end = start;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end == start || end - start > 18) return std::nullopt;
  return std::stoll(std::string(text.substr(start, end - start)));
}

std::optional<PlanSelection> PlanState::selection(std::string_view p, const PlanDoc&) {
  auto has = [&](std::string_view s) { return p.find(s) != std::string_view::npos; };
  if (p.starts_with("routes[") || p.starts_with("map.json routes[")) {
    auto r = index("routes[", p);
    if (!r) return std::nullopt;
    auto point = index("points[", p);
    if (auto f = index("forks[", p))
      return point ? PlanSelection::forkPoint(*r, *f, *point) : PlanSelection::fork(*r, *f);
    return point ? PlanSelection::routePoint(*r, *point) : PlanSelection::route(*r);
  }
  if (has("world.regions["))
    if (auto i = index("regions[", p)) return PlanSelection::region(*i);
  if (has("terrain.hills["))
    if (auto i = index("hills[", p)) return PlanSelection::hill(*i);
  if (has("terrain.lakes["))
    if (auto l = index("lakes[", p)) {
      if (auto i = index("points[", p)) return PlanSelection::lakePoint(*l, *i);
      return PlanSelection::lake(*l);
    }
  if (has("terrain.coasts["))
    if (auto i = index("coasts[", p)) return PlanSelection::coast(*i);
  if (has("world.villages["))
    if (auto i = index("villages[", p)) return PlanSelection::village(*i);
  if (has("props["))
    if (auto i = index("props[", p)) return PlanSelection::placement(*i);
  if (has("zones["))
    if (auto i = index("zones[", p)) return PlanSelection::zone(*i);
  return std::nullopt;
}

}  // namespace tavik
