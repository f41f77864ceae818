#include "Tavik_Zaza/Maker/RoadWay.h"

#include <string_view>

#include "Tavik_Zaza/Maker/RoadNames.h"

namespace tavik {

namespace {

const std::string* tag(const std::map<std::string, std::string>& tags, const char* key) {
  auto found = tags.find(key);
  return found == tags.end() ? nullptr : &found->second;
}

int onewayValue(std::string_view text) {
  if (text == "yes" || text == "true" || text == "1") return 1;
  if (text == "-1" || text == "reverse") return -1;
  return 0;
}

int onewayOf(const std::map<std::string, std::string>& tags) {
  if (auto* bicycle = tag(tags, "oneway:bicycle")) return onewayValue(*bicycle);
  if (auto* cycleway = tag(tags, "cycleway");
      cycleway && (*cycleway == "opposite" || *cycleway == "opposite_lane"))
    return 0;
  if (auto* oneway = tag(tags, "oneway")) return onewayValue(*oneway);
  if (auto* junction = tag(tags, "junction")) return *junction == "roundabout" ? 1 : 0;
  return 0;
}

std::optional<std::string> refOf(const std::string& text) {
  std::string_view rest = text;
  while (!rest.empty()) {
    auto cut = rest.find(';');
    std::string_view piece = rest.substr(0, cut);
    if (!piece.empty()) return RoadNames::clean(piece);
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return RoadNames::clean(text);
}

}  // namespace

RoadWay::RoadWay(std::int64_t wayID, const std::map<std::string, std::string>& tags,
                 std::vector<std::int64_t> wayNodes, std::vector<Point2> wayPoints)
    : id(wayID), nodes(std::move(wayNodes)), points(std::move(wayPoints)) {
  if (auto* highway = tag(tags, "highway")) kind = *highway;
  if (auto* given = tag(tags, "name")) name = RoadNames::clean(*given);
  if (auto* given = tag(tags, "ref")) ref = refOf(*given);
  if (auto* bicycle = tag(tags, "bicycle")) bikesWelcome = *bicycle == "yes" || *bicycle == "designated";
  oneway = onewayOf(tags);
}

}  // namespace tavik
