#pragma once
// What can be selected, hovered or addressed on the plan, by indices into
// the plan document; the add tools with their prompts; the layers.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

struct PlanSelection {
  enum class Kind {
    route,
    routePoint,
    fork,
    forkPoint,
    region,
    hill,
    lake,
    lakePoint,
    coast,
    coastPoint,
    village,
    placement,
    zone
  };
  Kind kind = Kind::route;
  // The kind's integers in order (route, then fork or point, then point);
  // unused ones stay 0.
  std::int64_t a = 0, b = 0, c = 0;

  static PlanSelection route(std::int64_t r) { return {Kind::route, r}; }
  static PlanSelection routePoint(std::int64_t r, std::int64_t i) { return {Kind::routePoint, r, i}; }
  static PlanSelection fork(std::int64_t r, std::int64_t f) { return {Kind::fork, r, f}; }
  static PlanSelection forkPoint(std::int64_t r, std::int64_t f, std::int64_t i) {
    return {Kind::forkPoint, r, f, i};
  }
  static PlanSelection region(std::int64_t i) { return {Kind::region, i}; }
  static PlanSelection hill(std::int64_t i) { return {Kind::hill, i}; }
  static PlanSelection lake(std::int64_t i) { return {Kind::lake, i}; }
  static PlanSelection lakePoint(std::int64_t l, std::int64_t i) { return {Kind::lakePoint, l, i}; }
  static PlanSelection coast(std::int64_t i) { return {Kind::coast, i}; }
  static PlanSelection coastPoint(std::int64_t c, std::int64_t i) { return {Kind::coastPoint, c, i}; }
  static PlanSelection village(std::int64_t i) { return {Kind::village, i}; }
  static PlanSelection placement(std::int64_t i) { return {Kind::placement, i}; }
  static PlanSelection zone(std::int64_t i) { return {Kind::zone, i}; }

  // The route a route, fork or point of either belongs to.
  std::optional<std::int64_t> routeIndex() const;
  friend bool operator==(const PlanSelection&, const PlanSelection&) = default;
};

struct PlanAdd {
  enum class Kind { region, hill, lake, village, zone, route, thing };
  enum class How { at, along, scatter };
  static constexpr std::array<How, 3> allHows{How::at, How::along, How::scatter};

  Kind kind = Kind::region;
  // For a thing: the model's reference or the scene's name.
  std::string ref;
  bool scene = false;
  How how = How::at;

  static PlanAdd simple(Kind kind) { return {kind, {}, false, How::at}; }
  static PlanAdd thing(std::string ref, bool scene, How how) {
    return {Kind::thing, std::move(ref), scene, how};
  }

  static std::string_view rawValue(How how);
  static std::optional<How> howNamed(std::string_view raw);
  // The hint the status line shows while the tool is active.
  std::string prompt() const;
  friend bool operator==(const PlanAdd&, const PlanAdd&) = default;
};

enum class PlanLayer {
  regions,
  hills,
  water,
  villages,
  roads,
  placements,
  scenery,
  zones,
  otherRoutes,
  labels
};

struct PlanLayers {
  static constexpr std::array<PlanLayer, 10> all{
      PlanLayer::regions,    PlanLayer::hills,   PlanLayer::water, PlanLayer::villages,    PlanLayer::roads,
      PlanLayer::placements, PlanLayer::scenery, PlanLayer::zones, PlanLayer::otherRoutes, PlanLayer::labels};
  static std::string_view rawValue(PlanLayer layer);
  static std::string_view title(PlanLayer layer);
  static std::optional<PlanLayer> layer(std::string_view raw);
};

}  // namespace tavik
