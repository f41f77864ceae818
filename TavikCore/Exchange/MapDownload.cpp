#include "TavikCore/Exchange/MapDownload.h"

#include <algorithm>

#include "TavikCore/Check/MapValidation.h"
#include "TavikCore/Container/MapLimits.h"

namespace tavik {

namespace {

std::string firstErrors(const MapReport& report) {
  std::string out;
  auto errors = report.errors();
  for (std::size_t i = 0; i < errors.size() && i < 3; ++i) {
    if (i) out += "; ";
    out += errors[i].path + ": " + errors[i].message;
  }
  return out;
}

bool maintainerSigned(const MapPackage& package, const std::vector<std::string>& trusting) {
  for (const auto& signature : package.signatureCheck().good)
    if (std::find(trusting.begin(), trusting.end(), hex(signature.key)) != trusting.end()) return true;
  return false;
}

bool hasTerrain(const MapPackage& package) {
  try {
    std::vector<MapIssue> warnings;
    return package.file(warnings).world.terrain.has_value();
  } catch (const std::exception&) {
    return false;  // the validator says why it does not read
  }
}

}  // namespace

MapDownload::Checked MapDownload::check(ByteView bytes, const MapOffer& offer,
                                        const std::vector<std::string>& trusting) {
  const MapLimits& limits = MapLimits::standard;
  if (static_cast<std::int64_t>(bytes.size()) > limits.packageBytes)
    throw Failure(std::to_string(bytes.size()) + " bytes is too big for a map");
  MapPackage package;
  try {
    package = MapPackage::decode(bytes, limits);
  } catch (const std::exception& e) {
    throw Failure(std::string("not a map package: ") + e.what());
  }
  const std::string id = package.contentID();
  if (id != offer.id)
    throw Failure("it's map " + id.substr(0, 12) + "…, not the " + offer.id.substr(0, 12) +
                  "… the file offers");
  if (!maintainerSigned(package, trusting))
    throw Failure(
        "no maintainer has signed it (`tavik map sign <file> --key ~/.tavik/maintainer.key --countersign`)");
  if (hasTerrain(package)) throw Failure("it has terrain, which this version of Tavik can't draw yet");
  MapReport report = MapValidation::check(package, limits, false);
  if (!report.ok() || !report.file) throw Failure("it doesn't check out: " + firstErrors(report));

  Checked out{package, *report.file, offer.id.substr(0, 12), {}};
  const std::string shortID = hex(ByteView(package.contentHash()).first(6));
  for (const auto& route : out.file.routes) {
    RouteDesign design = RouteDesign::fromMap(out.file, route, route.id + "@" + shortID);
    const std::string key = design.id.substr(0, design.id.find('@'));
    auto index = offer.indexes.find(key);
    design.index = index == offer.indexes.end() ? 0 : index->second;
    if (design.dataFile) design.dataFile = "zaza/" + out.dataKey + "/" + *design.dataFile;
    out.designs.push_back(std::move(design));
  }
  if (out.designs.empty()) throw Failure("it has no routes");
  return out;
}

}  // namespace tavik
