#include "TavikCore/Theme/ThemeZones.h"

#include <algorithm>
#include <cmath>

namespace tavik {

namespace {

constexpr double passOver = 0.0005;  // weights at or below this change nothing

double ramp(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return t * t * (3 - 2 * t);
}

double remainder(double x, double lap) {
  const double r = std::fmod(x, lap);
  return r < 0 ? r + lap : r;
}

int slotFor(const MapTheme::Surface& road, std::vector<MapTheme::Surface>& roads) {
  if (road == MapTheme::Surface{}) return 0;
  const auto known = std::find(roads.begin(), roads.end(), road);
  if (known != roads.end()) return static_cast<int>(known - roads.begin()) + 1;
  if (roads.size() >= static_cast<std::size_t>(MapTheme::maxRoadZones)) return 0;
  roads.push_back(road);
  return static_cast<int>(roads.size());
}

}  // namespace

ThemeZones::Span::Span(const MapTheme::Zone& zone, double lap) : whole(zone.coversLap()), lap(lap) {
  start = zone.from * lap;
  const double end = zone.to * lap;
  length = start <= end ? end - start : end + lap - start;
}

double ThemeZones::Span::ahead(double at) const {
  // A wrapped position is within a lap of the start: spare the division.
  const double r = at - start;
  if (r >= 0 && r < lap) return r;
  if (r < 0 && r >= -lap) return r + lap;
  return remainder(r, lap);
}

double ThemeZones::Span::weight(double at, double blend) const {
  if (!(lap > 0)) return 0;
  if (whole) return 1;
  double r = ahead(at);
  if (r > length + (lap - length) / 2) r -= lap;  // before the start, measured from it
  if (blend > 0) return ramp(r / blend + 0.5) * ramp((length - r) / blend + 0.5);
  return r >= 0 && r <= length ? 1 : 0;
}

bool ThemeZones::Span::contains(double at) const {
  if (!(lap > 0)) return false;
  return whole || ahead(at) < length;
}

bool ThemeZones::Span::holds(double at, double blend) const {
  if (!(lap > 0)) return false;
  if (whole) return true;
  if (blend > 0) return weight(at, blend) > 0.02;
  return ahead(at) <= length;
}

double MapTheme::Zone::weight(double at, double lap) const {
  return ThemeZones::Span(*this, lap).weight(at, blend);
}

bool MapTheme::Zone::contains(double at, double lap) const {
  return ThemeZones::Span(*this, lap).contains(at);
}

std::optional<ThemeZones> ThemeZones::make(const std::optional<MapTheme>& theme, std::string_view route,
                                           double length) {
  if (!theme || !(length > 0)) return std::nullopt;
  ThemeZones out;
  for (const auto& zone : theme->zones)
    if (zone.route == route && out.zones_.size() < static_cast<std::size_t>(MapTheme::maxZones))
      out.zones_.push_back(zone);
  if (out.zones_.empty()) return std::nullopt;
  out.length_ = length;
  out.skyPicture_ = theme->sky.texture;
  for (std::size_t i = 0; i < out.zones_.size(); ++i) {
    const auto& zone = out.zones_[i];
    if (zone.placesGround() && out.placing_.size() < static_cast<std::size_t>(MapTheme::maxPlacingZones))
      out.placing_.push_back(i);
    out.roadSlots_.push_back(slotFor(zone.look.road, out.roads_));
    out.spans_.emplace_back(zone, length);
  }
  return out;
}

double ThemeZones::wrap(double at) const {
  return remainder(at, length_);
}

ThemeZones::Weights ThemeZones::weights(double at) const {
  Weights out;
  const double x = wrap(at);
  for (std::size_t i = 0; i < zones_.size(); ++i) out.push(spans_[i].weight(x, zones_[i].blend));
  return out;
}

Atmosphere ThemeZones::atmosphere(const Atmosphere& base, const Weights& weights) const {
  Atmosphere running = base;
  const std::size_t n = std::min(zones_.size(), weights.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!(weights[i] > passOver)) continue;
    Atmosphere zoned = running;
    zones_[i].apply(zoned);
    running = Atmosphere::mix(running, zoned, static_cast<float>(weights[i]));
  }
  // Zones repaint the water through the world's materials, not the sky.
  running.water = base.water;
  running.waterGlow = base.waterGlow;
  running.waterFlow = base.waterFlow;
  return running;
}

ThemeZones::IndoorShare ThemeZones::indoors(const Weights& weights) const {
  IndoorShare out;
  double strongest = -1;
  const std::size_t n = std::min(zones_.size(), weights.size());
  for (std::size_t i = 0; i < n; ++i) {
    const double w = weights[i];
    const auto& space = zones_[i].indoors;
    if (!space) {
      out.weight *= 1 - w;
      continue;
    }
    out.weight += (1 - out.weight) * w;
    if (strongest < 0 || w > strongest) {
      strongest = w;
      out.ceiling = space->ceiling;
      out.width = space->width;
    }
  }
  return out;
}

std::optional<MapTheme::Music> ThemeZones::music(const Weights& weights) const {
  std::optional<MapTheme::Music> out;
  const std::size_t n = std::min(zones_.size(), weights.size());
  for (std::size_t i = 0; i < n; ++i)
    if (weights[i] > 0.5 && zones_[i].look.music) out = zones_[i].look.music;
  return out;
}

std::map<std::string, double> ThemeZones::skyPictures(const Weights& weights) const {
  std::map<std::string, double> out{{skyPicture_.value_or(""), 1.0}};
  const std::size_t n = std::min(zones_.size(), weights.size());
  for (std::size_t i = 0; i < n; ++i) {
    const double w = weights[i];
    const auto& zone = zones_[i];
    if (!(w > passOver) || (!zone.indoors && !zone.look.sky.texture)) continue;
    for (auto& entry : out) entry.second *= 1 - w;
    out[zone.indoors ? std::string() : *zone.look.sky.texture] += w;
  }
  std::erase_if(out, [](const auto& entry) { return entry.second <= passOver; });
  return out;
}

std::vector<std::string> ThemeZones::allSkyPictures() const {
  std::vector<std::string> out;
  const auto add = [&](const std::optional<std::string>& name) {
    if (name && std::find(out.begin(), out.end(), *name) == out.end()) out.push_back(*name);
  };
  add(skyPicture_);
  for (const auto& zone : zones_) add(zone.look.sky.texture);
  return out;
}

ThemeZones::PlacedWeights ThemeZones::placedWeights(double at) const {
  PlacedWeights out;
  for (std::size_t k = 0; k < placing_.size(); ++k) out.push(0);
  const double x = wrap(at);
  for (std::size_t i = 0; i < zones_.size(); ++i) {
    if (!zones_[i].placesGround()) continue;
    const auto e = static_cast<float>(spans_[i].weight(x, zones_[i].blend));
    if (!(e > 0)) continue;
    for (float& entry : out.values) entry *= 1 - e;
    const auto k = std::find(placing_.begin(), placing_.end(), i);
    if (k != placing_.end()) out[static_cast<std::size_t>(k - placing_.begin())] += e;
  }
  return out;
}

int ThemeZones::roadSlot(double at) const {
  const double x = wrap(at);
  int slot = 0;
  for (std::size_t i = 0; i < zones_.size(); ++i)
    if (roadSlots_[i] > 0 && spans_[i].contains(x)) slot = roadSlots_[i];
  return slot;
}

std::vector<double> ThemeZones::roadEdges() const {
  std::vector<double> out;
  for (std::size_t i = 0; i < zones_.size(); ++i) {
    if (roadSlots_[i] == 0) continue;
    out.push_back(zones_[i].from * length_);
    out.push_back(zones_[i].to * length_);
  }
  return out;
}

std::vector<ThemeZones::GateMark> ThemeZones::gates() const {
  using At = MapTheme::Gate::At;
  std::vector<GateMark> out;
  for (std::size_t i = 0; i < zones_.size(); ++i) {
    const auto& gate = zones_[i].gate;
    if (!gate) continue;
    if (gate->at != At::end) out.push_back({wrap(zones_[i].from * length_), i, true});
    if (gate->at != At::start) out.push_back({wrap(zones_[i].to * length_), i, false});
  }
  std::stable_sort(out.begin(), out.end(), [](const GateMark& a, const GateMark& b) { return a.s < b.s; });
  return out;
}

double ThemeZones::clear(double at) const {
  const double x = wrap(at);
  double out = 0;
  for (std::size_t i = 0; i < zones_.size(); ++i) {
    const auto& space = zones_[i].indoors;
    if (space && spans_[i].holds(x, zones_[i].blend)) out = std::max(out, space->clear);
  }
  return out;
}

}  // namespace tavik
