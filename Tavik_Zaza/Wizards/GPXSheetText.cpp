#include "Tavik_Zaza/Wizards/GPXSheetText.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace tavik {
namespace {

std::string format(const char* pattern, ...) {
  char text[256];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(text, sizeof text, pattern, args);
  va_end(args);
  return text;
}

std::string trimmedSpacesAndTabs(const std::string& text) {
  auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

struct WayText {
  WayBack way;
  const char* title;
  const char* detail;
};
constexpr WayText wayTexts[] = {
    {WayBack::asRecorded, "It's already a loop", "Ride it as recorded: its end joins its start."},
    {WayBack::sameWay, "Back the same way", "Turn round at the end and ride the same road back."},
    {WayBack::byRoads, "Back by the shortest roads", "Find the shortest way back on OpenStreetMap's roads."},
    {WayBack::straight, "A straight line back", "Draw a straight road from the end back to the start."},
};

}  // namespace

std::string GPXSheetText::grouped(std::size_t n) {
  auto digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string GPXSheetText::header(const GPXWizardModel& wizard) {
  if (wizard.track->has_value()) return "From " + *wizard.fileName + ".";
  return "A map made from a ride or a route: its real roads, its real heights and what's around them.";
}

std::vector<std::string> GPXSheetText::facts(const GPXWizardModel& wizard) {
  const auto& a = *wizard.analysis;
  if (!a || !wizard.track->has_value()) return {};
  std::vector<std::string> out{format("%.1f km", a->length / 1000)};
  if (a->ascent) out.push_back(format("%.0f m up", *a->ascent));
  switch (a->shape) {
    case TrackAnalysis::Shape::loop:
      out.push_back("Loop");
      break;
    case TrackAnalysis::Shape::outAndBack:
      out.push_back("Out and back");
      break;
    case TrackAnalysis::Shape::oneWay:
      out.push_back("One way");
      break;
  }
  out.push_back(grouped((*wizard.track)->points.size()) + " points");
  return out;
}

std::string GPXSheetText::shapeCaption(const TrackAnalysis& a) {
  switch (a.shape) {
    case TrackAnalysis::Shape::loop:
      return "The track ends where it starts.";
    case TrackAnalysis::Shape::outAndBack:
      return "The track goes out and comes back the same way.";
    case TrackAnalysis::Shape::oneWay:
      break;
  }
  return format("The track ends %.1f km from its start. A lap has to come back round.", a.gap / 1000);
}

std::vector<WayBack> GPXSheetText::offered(TrackAnalysis::Shape shape) {
  switch (shape) {
    case TrackAnalysis::Shape::loop:
      return {WayBack::asRecorded, WayBack::sameWay};
    case TrackAnalysis::Shape::outAndBack:
      return {WayBack::sameWay, WayBack::asRecorded};
    case TrackAnalysis::Shape::oneWay:
      break;
  }
  return {WayBack::byRoads, WayBack::sameWay, WayBack::straight};
}

WayBack GPXSheetText::suggested(const TrackAnalysis& a) {
  switch (a.shape) {
    case TrackAnalysis::Shape::loop:
      return WayBack::asRecorded;
    case TrackAnalysis::Shape::outAndBack:
      return WayBack::sameWay;
    case TrackAnalysis::Shape::oneWay:
      break;
  }
  return a.gap < 600 ? WayBack::straight : WayBack::byRoads;
}

std::optional<std::string> GPXSheetText::note(const GPXWizardModel& wizard, WayBack way) {
  const auto& a = *wizard.analysis;
  if (!a) return std::nullopt;
  switch (way) {
    case WayBack::asRecorded:
      if (a->gap > 30) return format("Its last %.0f m joined straight to the start", a->gap);
      return std::nullopt;
    case WayBack::sameWay:
      return format("A %.1f km lap",
                    (a->shape == TrackAnalysis::Shape::outAndBack ? a->length : 2 * a->length) / 1000);
    case WayBack::byRoads: {
      if (*wizard.wayBack != WayBack::byRoads) return std::nullopt;
      const auto& state = *wizard.roadsState;
      using Kind = GPXWizardModel::RoadsState::Kind;
      if (state.kind == Kind::finding) return "Finding the roads\u2026";
      if (state.kind == Kind::failed) return state.error;
      if (state.kind == Kind::found) {
        if (*wizard.roadsBackIsTheTrack)
          return "The shortest way back is the road you came by: it's ridden back the same way.";
        return format("%.1f km by the roads", state.length / 1000);
      }
      return std::nullopt;
    }
    case WayBack::straight:
      break;
  }
  if (a->gap > 50 && !a->ele.empty() && a->ele.front() && a->ele.back()) {
    const double slope = std::abs(*a->ele.back() - *a->ele.front()) / a->gap * 100;
    if (slope >= 11) return format("%.0f%% steep: the road would be levelled to stay under 12%%.", slope);
  }
  return format("%.1f km straight back", a->gap / 1000);
}

std::vector<GPXSheetText::WayBackRow> GPXSheetText::wayBackRows(const GPXWizardModel& wizard) {
  const auto& a = *wizard.analysis;
  if (!a) return {};
  std::vector<WayBackRow> rows;
  for (auto way : offered(a->shape)) {
    const auto& text =
        *std::find_if(std::begin(wayTexts), std::end(wayTexts), [&](const auto& t) { return t.way == way; });
    rows.push_back(
        {way, text.title, text.detail, note(wizard, way), way == suggested(*a), way == *wizard.wayBack});
  }
  return rows;
}

bool GPXSheetText::hasHeights(const GPXWizardModel& wizard) {
  if (!wizard.track->has_value()) return false;
  const auto& points = (*wizard.track)->points;
  return std::any_of(points.begin(), points.end(), [](const auto& p) { return p.ele.has_value(); });
}

std::string GPXSheetText::heightsCaption(MapMaker::HeightSource source) {
  if (source == MapMaker::HeightSource::terrain)
    return "The real ground all round the route, downloaded from AWS Terrain Tiles.";
  return "The heights the file recorded. The ground round the route is Tavik's own country.";
}

std::optional<GPXSheetText::Status> GPXSheetText::status(const GPXWizardModel& wizard) {
  if (auto blocker = wizard.blocker()) return Status{*blocker, true};
  if (auto lap = wizard.estimatedLap())
    return Status{format("The lap will be about %.1f km. It opens in Plan when it's made.", *lap / 1000),
                  false};
  return std::nullopt;
}

std::string GPXSheetText::notice(const std::string& name, const MapMaker::Result& result) {
  std::string text = "Made \u201C" + trimmedSpacesAndTabs(name) + "\u201D: " + result.summary + ".";
  if (!result.brought.empty()) {
    text += " From OpenStreetMap: ";
    for (std::size_t i = 0; i < result.brought.size(); ++i) text += (i ? "; " : "") + result.brought[i];
    text += ".";
  }
  return text;
}

}  // namespace tavik
