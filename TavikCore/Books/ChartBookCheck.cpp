// The chart book against the rest of the map: its picture, the road network
// the painter needs, and the landmark and village kinds it names.
#include <algorithm>

#include "TavikCore/Books/ChartBook.h"
#include "TavikCore/Books/JPEGHeader.h"

namespace tavik {

std::optional<std::string> ChartBook::pictureProblem(ByteView data, std::string_view name) {
  const bool png = name.ends_with(".png");
  const auto size = png ? PNGHeader::size(data) : JPEGHeader::size(data);
  if (!size) return png ? "isn't a PNG" : "isn't a JPEG (or is a progressive one)";
  if (size->width == size->height && pictureSides.contains(size->width)) return std::nullopt;
  return "is " + std::to_string(size->width) + "\u00d7" + std::to_string(size->height) +
         " px: a chart's picture is square, " + std::to_string(pictureSides.low) + "\u2013" +
         std::to_string(pictureSides.high) + " px a side";
}

namespace {

void checkPictures(const ChartBook& b, const ChartBook::Files& files, std::vector<MapIssue>& issues) {
  if (b.picture) {
    if (auto found = files.find(*b.picture); found == files.end())
      issues.push_back(MapIssue::error("chart.json picture", *b.picture + " isn't in the map"));
    else if (auto problem = ChartBook::pictureProblem(found->second, *b.picture))
      issues.push_back(MapIssue::error(*b.picture, *problem));
  }
  for (std::string_view name : ChartBook::pictures)
    if (files.contains(name) && b.picture != name)
      issues.push_back(
          MapIssue::warning(std::string(name), "isn't used: chart.json's picture doesn't name it"));
}

void checkPainter(const ChartBook& b, bool network, std::vector<MapIssue>& issues) {
  if (!b.painted || network) return;
  issues.push_back(MapIssue::warning(
      "chart.json painted",
      std::string("the painter needs a road network (world.network), which this map hasn't got: ") +
          (b.picture ? "the picture is drawn instead" : "the map has no drawn map")));
}

void checkKinds(const ChartBook& b, const std::optional<ChartBook::Kinds>& landmarkKinds,
                const std::optional<ChartBook::Kinds>& villageKinds, std::vector<MapIssue>& issues) {
  if (landmarkKinds) {
    for (const auto& [kind, mark] : b.landmarks)
      if (!landmarkKinds->contains(kind))
        issues.push_back(MapIssue::warning("chart.json landmarks." + kind,
                                           "isn't a kind of landmark in landmarks.json: it's never drawn"));
  } else if (!b.landmarks.empty()) {
    issues.push_back(
        MapIssue::warning("chart.json landmarks", "the map has no landmarks.json, so these are never drawn"));
  }
  if (!b.squares) return;
  for (const auto& name : *b.squares)
    if (!villageKinds || !villageKinds->contains(name))
      issues.push_back(MapIssue::warning("chart.json squares",
                                         quotedName(name) + " isn't a kind of village in villages.json"));
}

}  // namespace

ChartBook::Checked ChartBook::check(ByteView data, const Files& files, bool network,
                                    const std::optional<Kinds>& landmarkKinds,
                                    const std::optional<Kinds>& villageKinds) {
  auto checked = file.check([&] { return read(data); });
  if (!checked.book) return checked;
  checkPictures(*checked.book, files, checked.issues);
  checkPainter(*checked.book, network, checked.issues);
  checkKinds(*checked.book, landmarkKinds, villageKinds, checked.issues);
  return checked;
}

}  // namespace tavik
