#pragma once
// Where the author fixes an issue: which workspace to open and what to show
// there (a point or lap position on a route, a book entry, a placement, a
// file), the Check workspace's own Files or Details tab, Ride & Race, or
// nowhere in particular.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "TavikCore/Model/MapFile.h"
#include "TavikCore/Model/MapIssue.h"
#include "TavikCore/Models/MapProps.h"
#include "TavikFoundation/Geometry/Point.h"
#include "Tavik_Zaza/Studio/StudioFocus.h"

namespace tavik {

struct IssueTarget {
  enum class Case { plan, street, look, files, ride, details, none };

  // The place to show in the workspace the target opens.
  using Focus = StudioFocus;

  Case target = Case::none;
  Focus focus;                            // plan, street, look
  std::optional<std::int64_t> placement;  // plan: the index in props.json to select
  std::string file;                       // files: the map-folder path

  friend bool operator==(const IssueTarget&, const IssueTarget&) = default;

  static IssueTarget plan(Focus focus, std::optional<std::int64_t> placement = std::nullopt) {
    return {Case::plan, std::move(focus), placement, {}};
  }
  static IssueTarget street(Focus focus) { return {Case::street, std::move(focus), std::nullopt, {}}; }
  static IssueTarget look(Focus focus) { return {Case::look, std::move(focus), std::nullopt, {}}; }
  static IssueTarget files(std::string file) { return {Case::files, {}, std::nullopt, std::move(file)}; }
  static IssueTarget ride() { return {Case::ride, {}, std::nullopt, {}}; }
  static IssueTarget details() { return {Case::details, {}, std::nullopt, {}}; }
  static IssueTarget none() { return {}; }

  // `file` is the report's map file and `props` the analysis's placements.
  static IssueTarget of(const MapIssue& issue, const MapFile* file, const MapProps* props);
  // The ground point a "world" key path names, from the map's world.
  static std::optional<Point2> worldSpot(std::string_view keyPath, const MapFile::World& world);
  // The route id and lap fraction a message ends with in brackets: "(coast-loop at 42.5%)".
  static std::optional<std::pair<std::string, double>> roadGap(std::string_view message);

 private:
  static IssueTarget mapTarget(std::string_view keyPath, const MapFile* file);
};

}  // namespace tavik
