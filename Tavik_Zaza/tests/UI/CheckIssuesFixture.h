#pragma once
// A map with a model standing half a metre deep and a check report made up
// of one issue of each kind: an error on the whole map and one in a book,
// and warnings in map.json, on the sunk model, the signatures and a scene
// file.
#include "TavikCore/Check/MapReport.h"
#include "Tavik_Zaza/Check/CheckAnalysis.h"
#include "Tavik_Zaza/Project/MapProject.h"
#include "UITestSupport.h"

namespace tavik {

// A unit box from `low` up.
inline std::string boxModel(double low) {
  std::string out = "usemtl wood\n";
  for (double y : {low, low + 1})
    for (auto [x, z] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}})
      out += "v " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + "\n";
  out += "f 1 2 3\nf 1 3 4\nf 5 6 7\nf 5 7 8\n";
  return out;
}

inline std::vector<MapIssue> fixtureIssues() {
  return {
      MapIssue::warning("world.box.origin", "must be 1 or more"),
      MapIssue::error("", "needs at least one route"),
      MapIssue::warning("models/box.obj", "its lowest point is 0.50 m below its origin"),
      MapIssue::error("cast.json riders[0]", "has no name"),
      MapIssue::warning("signatures.json", "isn't signed by its author"),
      MapIssue::warning("scenes/plaza.json", "<b>is</b> not used"),
  };
}

// An analysis whose budgets hold a hard limit crossed, one met exactly, the
// soft limit crossed and an unused one.
inline CheckAnalysis fixtureBudgets() {
  CheckAnalysis analysis;
  analysis.budgets = {
      {"Map size", 96e6, 64e6, "96.0 MB of 64.0 MB", "The whole map, packed.", true},
      {"Triangles", 500000, 500000, "500000 of 500000", "", true},
      {"Submit from Tavik", 5e6, 4e6, "4.8 MB of 4 MB", "Mail it to the gallery instead.", false},
      {"Pictures", 0, 100, "0 of 100", "", true},
  };
  return analysis;
}

// The project's report with its issues replaced.
inline void publishIssues(MapProject& project, std::vector<MapIssue> issues) {
  auto report =
      *project.report ? std::make_shared<MapReport>(**project.report) : std::make_shared<MapReport>();
  report->issues = std::move(issues);
  project.report.publish(std::move(report));
}

}  // namespace tavik
