// A gallery entry made from a checked, signed map: the publisher's step, with
// the derived views of an entry the gallery screens show.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "TavikCore/Check/MapReport.h"
#include "TavikCore/Exchange/MapGallery.h"
#include "TavikCore/Exchange/MapGalleryText.h"

namespace tavik {
namespace {

using Entry = MapGallery::Entry;

double tenth(double x) {
  return std::round(x * 10) / 10;
}

// Metres climbed a kilometre of lap, over at least a tenth of a kilometre.
double climbRate(const MapRouteSummary& r) {
  return r.ascent / std::max(r.lapLength / 1000, 0.1);
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::string> signersOf(const MapReport& report) {
  std::vector<MapPackage::Signature> good;
  if (report.wad)
    good = report.wad->signatureCheck().good;
  else if (report.package)
    good = report.package->signatureCheck().good;
  std::vector<std::string> out;
  for (const auto& s : good) out.push_back(hex(s.key));
  return out;
}

Entry::Route routeOf(const MapRouteSummary& summary) {
  Entry::Route route{summary.id, summary.name, std::round(summary.lapLength), std::round(summary.ascent), {},
                     {}};
  if (summary.lap) {
    route.profile = Entry::profile(summary.lap->course().elevations);
    for (const auto& s : summary.lap->segments())
      route.segments.push_back({s.kind, s.name, std::round(s.start), std::round(s.end)});
  }
  return route;
}

std::vector<std::string> segmentNames(const Entry& e, RaceSegment::Kind kind) {
  std::vector<std::string> out;
  for (const auto& route : e.routes)
    for (const auto& s : route.segments)
      if (s.kind == kind && std::find(out.begin(), out.end(), s.name) == out.end()) out.push_back(s.name);
  return out;
}

}  // namespace

std::vector<double> Entry::profile(const std::vector<double>& heights) {
  const std::size_t n = heights.size();
  if (n == 0) return {};
  if (n == 1) return {tenth(heights[0])};
  std::vector<double> out;
  out.reserve(64);
  for (int i = 0; i < 64; ++i) {
    const double p = i / 63.0 * static_cast<double>(n - 1);
    const std::size_t k = std::min(static_cast<std::size_t>(p), n - 2);
    const double t = p - static_cast<double>(k);
    out.push_back(tenth((1 - t) * heights[k] + t * heights[k + 1]));
  }
  return out;
}

std::vector<MapGallery::Tag> Entry::tagsOf(const MapReport& report) {
  std::vector<Tag> tags;
  const auto& routes = report.routes;
  if (std::any_of(routes.begin(), routes.end(),
                  [](const auto& r) { return r.lapLength >= listedLap && climbRate(r) >= 12; }))
    tags.push_back(Tag::climbing);
  if (!routes.empty() &&
      std::all_of(routes.begin(), routes.end(), [](const auto& r) { return climbRate(r) < 5; }))
    tags.push_back(Tag::flat);
  if (std::any_of(routes.begin(), routes.end(), [](const auto& r) { return r.lapLength < listedLap; }))
    tags.push_back(Tag::crit);
  if (report.file) {
    const auto& file = *report.file;
    const bool openData = file.license && upper(*file.license).rfind("ODBL", 0) == 0;
    const bool otherWorld = std::any_of(file.world.regions.begin(), file.world.regions.end(),
                                        [](const auto& r) { return r.biome == "mars" || r.biome == "grid"; });
    const bool glows = report.theme && report.theme->water.glow && *report.theme->water.glow > 0;
    if (file.world.geo || openData)
      tags.push_back(Tag::realPlace);
    else if (otherWorld || glows)
      tags.push_back(Tag::fantasy);
  } else if (report.theme && report.theme->water.glow && *report.theme->water.glow > 0) {
    tags.push_back(Tag::fantasy);
  }
  return tags;
}

Entry Entry::make(const MapReport& report, std::int64_t bytes, const std::vector<std::string>& urls,
                  const std::optional<Preview>& preview, const std::optional<std::vector<Tag>>& tags,
                  Date added, const std::vector<std::string>& maintainerKeys,
                  const std::vector<Curator>& curators) {
  if (!report.ok() || !report.file || !report.contentHash) {
    const auto errors = report.errors();
    throw Failure("it doesn't pass `tavik map check`: " +
                  (errors.empty() ? std::string("it can't be read") : errors.front().description()));
  }
  std::vector<double> laps;
  for (const auto& r : report.routes) laps.push_back(r.lapLength);
  if (auto problem = listingProblem(laps)) throw Failure(*problem);
  const bool allHTTPS = !urls.empty() && std::all_of(urls.begin(), urls.end(), [](const std::string& url) {
    return galleryText::lower(url).rfind("https:", 0) == 0;
  });
  if (!allHTTPS) throw Failure("it needs at least one https download address");

  Entry e;
  const auto signers = signersOf(report);
  auto signedBy = [&](const std::string& key) {
    return std::find(signers.begin(), signers.end(), key) != signers.end();
  };
  if (std::any_of(maintainerKeys.begin(), maintainerKeys.end(), signedBy)) {
    e.status = Status::checked;
  } else {
    auto curator =
        std::find_if(curators.begin(), curators.end(), [&](const Curator& c) { return signedBy(c.key); });
    if (curator == curators.end())
      throw Failure(
          "no maintainer or curator has signed it: a maintainer signs it (`tavik map sign <map> --key "
          "~/.tavik/maintainer.key --countersign`), or a curator countersigns it (`tavik gallery countersign "
          "<map> --key <curator key>`)");
    e.status = Status::community;
    e.reviewer = curator->key;
  }

  const MapFile& file = *report.file;
  e.id = hex(*report.contentHash);
  e.slug = file.id;
  e.name = file.name;
  e.blurb = file.blurb;
  e.version = file.version;
  e.author =
      Author::make(file.author.name, report.signedBy ? std::optional(hex(*report.signedBy)) : std::nullopt);
  e.license = file.license;
  e.added = galleryText::whole(std::chrono::duration<double>(added.time_since_epoch()).count());
  e.tags = tags ? *tags : tagsOf(report);
  e.bytes = bytes;
  e.urls = urls;
  e.preview = preview;
  for (const auto& summary : report.routes) e.routes.push_back(routeOf(summary));
  return e;
}

const Entry::Route* Entry::main() const {
  for (const auto& route : routes)
    if (route.length >= listedLap - 0.5) return &route;
  const Route* longest = nullptr;
  for (const auto& route : routes)
    if (!longest || route.length > longest->length) longest = &route;
  return longest;
}

std::vector<std::string> Entry::koms() const {
  return segmentNames(*this, RaceSegment::Kind::kom);
}
std::vector<std::string> Entry::sprints() const {
  return segmentNames(*this, RaceSegment::Kind::sprint);
}

}  // namespace tavik
