// The header of map.json and the document's reading entries and writer.
#include "TavikCore/Model/MapFile.h"

#include "TavikCore/Model/MapFileJSON.h"

namespace tavik {

namespace {

// Bounds the work and memory a hostile map.json can cost the parser.
constexpr JSONValue::ParseLimits mapLimits{48, 8'000'000, 65'536};

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const auto& t : texts) out += (out.empty() ? "" : ", ") + t;
  return out;
}

std::int64_t readFormat(JSONFields& f) {
  const std::int64_t format = f.integer("format");
  if (format < 1) throw MapDecodeError("format", "must be 1 or more");
  if (format > MapFile::newestFormat)
    throw MapDecodeError("format", "this map was made for a newer Tavik (format " + std::to_string(format) +
                                       "); this version reads formats 1 to " +
                                       std::to_string(MapFile::newestFormat) + ". Update Tavik to ride it.");
  return format;
}

std::vector<std::string> readRequirements(JSONFields& f) {
  std::vector<std::string> requirements = f.strings("requires");
  std::vector<std::string> missing;
  for (const auto& r : requirements)
    if (!MapFile::knownRequirements().contains(r)) missing.push_back(r);
  if (!missing.empty())
    throw MapDecodeError("requires", "this map needs features this version of Tavik doesn't have (" +
                                         joined(missing) + "). Update Tavik to ride it.");
  return requirements;
}

MapFile::Author readAuthor(const JSONValue& value, const std::string& path, std::vector<MapIssue>& issues) {
  JSONFields f(value, path);
  MapFile::Author author;
  author.name = f.string("name");
  author.key = f.optString("key");
  MapFile::unknown(f, issues);
  return author;
}

JSONValue authorJSON(const MapFile::Author& author) {
  JSONObjectBuilder b;
  b.set("name", JSONValue::string(author.name));
  b.set("key", author.key);
  return b.value();
}

}  // namespace

const MapFile::Author MapFile::Author::tavik{"Tavik", std::nullopt};

const std::set<std::string>& MapFile::knownRequirements() {
  static const std::set<std::string> known;
  return known;
}

MapFile MapFile::fromData(ByteView data, std::vector<MapIssue>& warnings) {
  JSONValue json;
  try {
    json = JSONValue::parse(data, mapLimits);
  } catch (const JSONParseError& e) {
    throw MapDecodeError("map.json", "isn't valid JSON (" + e.description() + ")");
  }
  return fromJSON(json, warnings);
}

MapFile MapFile::fromJSON(const JSONValue& json, std::vector<MapIssue>& warnings) {
  JSONFields f(json, "");
  MapFile map;
  map.format = readFormat(f);
  map.requirements = readRequirements(f);
  map.id = f.string("id");
  map.name = f.string("name");
  map.blurb = f.optString("blurb").value_or("");
  map.version = f.integer("version");
  map.created = f.optString("created");
  map.author = readAuthor(f.need("author"), f.at("author"), warnings);
  map.license = f.optString("license");
  map.credits = f.optString("credits");
  map.world = World::fromJSON(f.need("world"), f.at("world"), warnings);
  map.routes = needRecords<Route>(f, "routes", warnings, Route::fromJSON);
  unknown(f, warnings);
  return map;
}

JSONValue MapFile::json() const {
  JSONObjectBuilder b;
  b.set("format", JSONValue::num(static_cast<double>(format)));
  setTexts(b, "requires", requirements);
  b.set("id", JSONValue::string(id));
  b.set("name", JSONValue::string(name));
  if (!blurb.empty()) b.set("blurb", JSONValue::string(blurb));
  b.set("version", JSONValue::num(static_cast<double>(version)));
  b.set("created", created);
  b.set("author", authorJSON(author));
  b.set("license", license);
  b.set("credits", credits);
  b.set("world", world.json());
  b.set("routes", JSONValue::array(jsonRecords(routes)));
  return b.value();
}

Bytes MapFile::canonicalData() const {
  return json().canonicalData();
}

}  // namespace tavik
