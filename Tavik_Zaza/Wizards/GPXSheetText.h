#pragma once
// The texts of the new-map-from-GPX sheet worked out from the wizard: the
// header line, the track's facts, the way-back rows with their notes and
// the suggested one, the heights captions, the footer's status and the
// notice posted for a made map.
#include <optional>
#include <string>
#include <vector>

#include "Tavik_Zaza/Wizards/GPXWizardModel.h"

namespace tavik {

struct GPXSheetText {
  struct WayBackRow {
    WayBack way;
    std::string title;
    std::string detail;
    std::optional<std::string> note;
    bool suggested = false;
    bool selected = false;
  };
  struct Status {
    std::string text;
    bool blocker = false;  // shown in orange with a warning
  };

  static std::string header(const GPXWizardModel& wizard);
  // "12.3 km", "512 m up" (with an ascent), the shape, "12,345 points".
  static std::vector<std::string> facts(const GPXWizardModel& wizard);
  static std::string shapeCaption(const TrackAnalysis& analysis);
  static std::vector<WayBack> offered(TrackAnalysis::Shape shape);
  static WayBack suggested(const TrackAnalysis& analysis);
  static std::optional<std::string> note(const GPXWizardModel& wizard, WayBack way);
  static std::vector<WayBackRow> wayBackRows(const GPXWizardModel& wizard);
  static bool hasHeights(const GPXWizardModel& wizard);
  static std::string heightsCaption(MapMaker::HeightSource source);
  static std::optional<Status> status(const GPXWizardModel& wizard);
  static std::string notice(const std::string& name, const MapMaker::Result& result);
  // A whole number with a comma between each group of three digits.
  static std::string grouped(std::size_t n);
};

}  // namespace tavik
