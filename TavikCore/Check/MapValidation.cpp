#include "TavikCore/Check/MapValidation.h"

#include <algorithm>
#include <unordered_set>

#include "TavikCore/Check/IssueNumbers.h"
#include "TavikCore/Check/MapValidationChecker.h"
#include "TavikCore/Community/MapText.h"
#include "TavikCore/Community/NameRules.h"

namespace tavik {

namespace {

bool isPublicKeyHex(const std::string& key) {
  return key.size() == 64 && std::all_of(key.begin(), key.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace

const std::set<std::string>& MapValidation::roadKinds() {
  static const std::set<std::string> kinds{"tarmac", "dirt", "tunnel", "bridge"};
  return kinds;
}

const std::set<std::string>& MapValidation::surfaces() {
  static const std::set<std::string> kinds{"tarmac", "gravel", "cobbles", "boardwalk", "concrete"};
  return kinds;
}

const std::set<std::string>& MapValidation::flavours() {
  static const std::set<std::string> kinds{"mediterranean", "alpine", "temperate", "other"};
  return kinds;
}

const std::set<std::string>& MapValidation::lumpKinds() {
  static const std::set<std::string> kinds{"city"};
  return kinds;
}

MapValidation::Result MapValidation::validate(const MapFile& file, const std::optional<Bytes>& contentHash,
                                              const MapLimits& limits, bool bundled, bool maintainerSigned,
                                              const Kinds& landmarkKinds, const Kinds& villageKinds) {
  Checker checker(file, limits, bundled);
  checker.checkHeader(maintainerSigned);
  checker.checkWorld(landmarkKinds, villageKinds);
  Result result;
  auto count = static_cast<std::int64_t>(file.routes.size());
  if (count == 0 || count > limits.routes) {
    checker.error("routes", "a map has 1 to " + std::to_string(limits.routes) + " routes; this one has " +
                                std::to_string(count));
    result.issues = std::move(checker.issues);
    return result;
  }
  std::unordered_set<std::string> ids;
  std::unordered_set<std::int64_t> indexes;
  for (std::size_t i = 0; i < file.routes.size(); ++i) {
    const auto& route = file.routes[i];
    auto path = Checker::elementPath("routes", i);
    if (!ids.insert(route.id).second)
      checker.error(path + ".id", Checker::quoted(route.id) + " is used by two routes");
    if (route.index && !indexes.insert(*route.index).second)
      checker.error(path + ".index", std::to_string(*route.index) + " is used by two routes");
    if (auto summary = checker.checkRoute(route, path, contentHash))
      result.routes.push_back(std::move(*summary));
  }
  result.issues = std::move(checker.issues);
  return result;
}

void MapValidation::Checker::checkHeader(bool maintainerSigned) {
  identifier(file.id, "id");
  text(file.name, "name", MapText::Kind::title);
  text(file.blurb, "blurb", MapText::Kind::blurb);
  if (file.version < 1) error("version", "starts at 1");
  if (file.created && !MapText::isDate(*file.created))
    warning("created",
            quoted(*file.created) + " isn't an RFC 3339 date (2026-11-08 or 2026-11-08T19:00:00Z)");
  if (file.license) text(*file.license, "license", MapText::Kind::credits);
  if (file.credits) text(*file.credits, "credits", MapText::Kind::credits);
  checkAuthorName(maintainerSigned);
  if (file.author.key && !isPublicKeyHex(*file.author.key))
    error("author.key", "expected 64 lower-case hex characters (an Ed25519 public key)");
}

// One decision on the rider-name rules' answer: an offensive name only when
// the map's own word test agrees, a reserved name only as a warning, and not
// at all on the app's own or a maintainer-signed map.
void MapValidation::Checker::checkAuthorName(bool maintainerSigned) {
  const std::string& name = file.author.name;
  auto problem = NameRules::check(name);
  if (!problem) return;
  switch (*problem) {
    case NameRules::Problem::offensive:
      if (MapText::isOffensive(name, true)) error("author.name", NameRules::message(*problem));
      return;
    case NameRules::Problem::reserved:
      if (!bundled && !maintainerSigned)
        warning("author.name",
                "“" + name +
                    "” is reserved for the app's own maps, and this one isn't signed by a maintainer: "
                    "show it as unverified");
      return;
    default:
      error("author.name", NameRules::message(*problem));
  }
}

void MapValidation::Checker::text(const std::string& value, const std::string& path, MapText::Kind kind) {
  if (auto problem = MapText::problem(value, kind)) error(path, *problem);
}

void MapValidation::Checker::identifier(const std::string& text, const std::string& path) {
  if (!MapText::isIdentifier(text))
    error(path,
          quoted(text) +
              " isn't allowed: 2–40 characters of a–z, 0–9 and hyphens, starting with a letter or digit");
}

bool MapValidation::Checker::isFarOutside(Point2 point) const {
  const auto& box = file.world.box;
  double u = (point.x - box.origin.x) / box.size;
  double v = (point.y - box.origin.y) / box.size;
  // Written so that a NaN counts as outside.
  return !(inRange(u, -0.25, 1.25) && inRange(v, -0.25, 1.25));
}

void MapValidation::Checker::farOutside(Point2 point, const std::string& path) {
  if (isFarOutside(point)) error(path, "is far outside the world's box");
}

void MapValidation::Checker::points(const std::vector<Point2>& list, const std::string& path,
                                    std::int64_t min, std::int64_t max) {
  auto count = static_cast<std::int64_t>(list.size());
  if (count < min || count > max)
    error(path, "needs " + std::to_string(min) + " to " + std::to_string(max) + " points; it has " +
                    std::to_string(count));
  auto far = std::find_if(list.begin(), list.end(), [&](Point2 p) { return isFarOutside(p); });
  if (far == list.end()) return;
  error(elementPath(path, static_cast<std::size_t>(far - list.begin())),
        "[" + IssueNumbers::whole(far->x) + ", " + IssueNumbers::whole(far->y) +
            "] is far outside the world's box");
}

void MapValidation::Checker::atMost(std::size_t count, std::int64_t limit, const std::string& path,
                                    const std::string& what) {
  if (static_cast<std::int64_t>(count) > limit) error(path, "at most " + std::to_string(limit) + " " + what);
}

void MapValidation::Checker::range(double x, double low, double high, const std::string& path,
                                   const std::string& message) {
  if (!inRange(x, low, high)) error(path, message);
}

std::size_t MapValidation::Checker::errorCount() const {
  return static_cast<std::size_t>(
      std::count_if(issues.begin(), issues.end(), [](const MapIssue& issue) { return issue.isError(); }));
}

}  // namespace tavik
