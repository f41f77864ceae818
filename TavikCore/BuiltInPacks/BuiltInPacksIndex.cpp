// Reading "zaza.json", the index of the built-in packs.
#include <algorithm>
#include <set>

#include "TavikCore/Books/ChartBook.h"
#include "TavikCore/BuiltInPacks/BuiltInPacks.h"
#include "TavikCore/Container/MapWad.h"
#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

namespace {

void refuseUnknown(const JSONFields& fields, const std::string& message) {
  const std::vector<std::string> unknown = fields.unknownKeys();
  if (!unknown.empty()) throw MapDecodeError(fields.at(unknown.front()), message);
}

bool holds(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The world's name and blurb pass the title and blurb rules of the map text
// checks once those rules are part of this build.
BuiltInPacks::World readWorld(const JSONValue& value, const std::string& path,
                              const std::vector<std::string>& packs) {
  JSONFields f(value, path);
  BuiltInPacks::World w;
  w.id = f.string("id");
  w.name = f.string("name");
  w.blurb = f.string("blurb");
  w.symbol = f.string("symbol");
  w.packs = f.strings("packs");
  w.autoPick = f.boolean("auto", false);
  w.thumbnail = f.optString("thumbnail").value_or("first");
  if (!MapWad::isName(w.id)) throw MapDecodeError(f.at("id"), "a–z, 0–9, - and _");
  if (!ChartBook::isSymbol(w.symbol)) throw MapDecodeError(f.at("symbol"), "an SF Symbol's name");
  if (!std::all_of(w.packs.begin(), w.packs.end(), [&](const std::string& p) { return holds(packs, p); }))
    throw MapDecodeError(f.at("packs"), "one or more of the packs this index lists");
  if (w.thumbnail != "first" && w.thumbnail != "all") throw MapDecodeError(f.at("thumbnail"), "first or all");
  refuseUnknown(f, "isn't a field of a world (id, name, blurb, symbol, packs, auto, thumbnail)");
  return w;
}

}  // namespace

BuiltInPacks::Index BuiltInPacks::readIndex(ByteView bytes) {
  const JSONValue json = JSONValue::parse(bytes, JSONValue::ParseLimits{48, 8'000'000, 65'536});
  JSONFields f(json, "");
  const std::int64_t found = f.integer("format");
  if (found != format)
    throw MapDecodeError(f.at("format"), std::string(indexEntry) + " is format " + std::to_string(format) +
                                             "; this one says " + std::to_string(found));
  Index index;
  index.packs = f.strings("packs");
  if (!std::all_of(index.packs.begin(), index.packs.end(),
                   [](const std::string& p) { return MapWad::isName(p); }))
    throw MapDecodeError(f.at("packs"), "expected the packs' folder names (a–z, 0–9, - and _)");
  if (const JSONValue* calendar = f.find("calendar")) {
    JSONFields c(*calendar, f.at("calendar"));
    index.calendarHome = c.strings("home");
    index.calendarTour = c.strings("tour");
  }
  index.worlds = f.optList("worlds", [&](const JSONValue& value, const std::string& path) {
    return readWorld(value, path, index.packs);
  });
  std::set<std::string> ids;
  for (const World& w : index.worlds) {
    if (!ids.insert(w.id).second) throw MapDecodeError(f.at("worlds"), "each world's id once");
  }
  refuseUnknown(f, "isn't a field of zaza.json (format, packs, calendar, worlds)");
  return index;
}

}  // namespace tavik
