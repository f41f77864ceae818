#include "TavikCore/Books/StructureBook.h"

#include <cmath>

namespace tavik {

const BookFile StructureBook::file{"structures.json", StructureBook::maxBytes, {8, 100'000, 256}, ""};

namespace {

using book::fail;

StructureBook::Climb climb(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  StructureBook::Climb c;
  c.name = f.optString("name");
  if (c.name && !book::charactersWithin(*c.name, 0, 60))
    fail(f.at("name"), "a climb's name is up to 60 characters");
  c.bends = JSONValue::list(f.need("bends"), f.at("bends"), JSONValue::point);
  if (c.bends.empty() || c.bends.size() > 99) fail(f.at("bends"), "a climb has 1\u201399 numbered bends");
  for (std::size_t j = 0; j < c.bends.size(); ++j)
    book::nearOrigin(c.bends[j], JSONValue::elementPath(f.at("bends"), j));
  c.routes = book::routes(f, "routes");
  refuseUnknownKeys(f, "isn't a field of a climb (name, bends, routes)");
  return c;
}

void readBends(JSONFields& top, StructureBook& b) {
  const JSONValue* value = top.find("bends");
  if (!value) return;
  JSONFields f(*value, "bends");
  b.findBends = f.boolean("find", false);
  b.climbs = book::countedList(f, "climbs", {0, 64, "at most 64 climbs"}, climb);
  refuseUnknownKeys(f, "isn't a field of bends (climbs, find)");
}

void readGalleries(JSONFields& top, StructureBook& b) {
  const JSONValue* value = top.find("galleries");
  if (!value) return;
  JSONFields f(*value, "galleries");
  for (const auto& name : f.strings("countries"))
    b.galleries.push_back(book::biome(name, f.at("countries"),
                                      quotedName(name) +
                                          " isn't a country (coast, village, forest, desert, alpine, "
                                          "snow, city, grid, mars)"));
  refuseUnknownKeys(f, "isn't a field of galleries (countries)");
}

}  // namespace

StructureBook StructureBook::read(ByteView data) {
  return file.read<StructureBook>(data, "isn't a field of structures.json (bends, galleries)",
                                  [](JSONFields& top, StructureBook& b) {
                                    readBends(top, b);
                                    readGalleries(top, b);
                                  });
}

}  // namespace tavik
