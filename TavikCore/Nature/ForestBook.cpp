#include "TavikCore/Nature/ForestBook.h"

#include <algorithm>

#include "TavikCore/Models/MapProps.h"
#include "TavikCore/Nature/ForestFields.h"

namespace tavik {

const BookFile ForestBook::file{"forests.json", 1'048'576, {12, 50'000, 256}, "1 MB"};

namespace {

using book::fail;

const std::string flavourList = "mediterranean, alpine, temperate, other";
const std::string byFlavour = "expected { \"temperate\": { \u2026 }, \u2026 }";

bool isFlavour(std::string_view name) {
  return std::find(ForestBook::flavours.begin(), ForestBook::flavours.end(), name) !=
         ForestBook::flavours.end();
}

ForestBook::Plant plant(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  ForestBook::Plant p;
  p.model = book::needText(f, "model", MapProps::validRef,
                           "a model is its name (\"forest-beech\") or \"base:<name>\"");
  p.or_ = book::optText(f, "or", MapProps::validRef,
                        "a model is its name (\"broadleaf-tree\") or \"base:<name>\"");
  if (auto h = book::optNumber(f, "height", 0.05, 120, "height is 0.05\u2013120 m"))
    p.height = static_cast<float>(*h);
  refuseUnknownKeys(f, "isn't a field of a plant (model, or, height)");
  return p;
}

// Entries of "forests" or "meadows", each under a flavour.
template <class Recipe, class Read>
std::map<std::string, Recipe> byFlavours(const JSONObject* object, const std::string& key,
                                         std::string_view what, Read&& read) {
  std::map<std::string, Recipe> out;
  if (!object) return out;
  book::eachEntry(*object, key,
                  [&](const std::string& flavour, const JSONValue& value, const std::string& path) {
                    if (!isFlavour(flavour))
                      fail(path, "a " + std::string(what) + " is for a flavour: " + flavourList);
                    out.emplace(flavour, read(value, path));
                  });
  return out;
}

}  // namespace

ForestBook ForestBook::read(ByteView data) {
  constexpr std::string_view unknown = "isn't a field of forests.json (plants, forests, meadows)";
  return file.read<ForestBook>(data, unknown, [&](JSONFields& top, ForestBook& b) {
    const JSONObject* plants =
        book::keyed(top, "plants", "expected 1\u2013128 plants { \"name\": { \"model\": \u2026 } }",
                    {1, 128, "expected 1\u2013128 plants { \"name\": { \"model\": \u2026 } }"}, true);
    const JSONObject* forests = book::keyed(top, "forests", byFlavour, {1, SIZE_MAX, byFlavour}, true);
    const JSONObject* meadows = book::keyed(top, "meadows", byFlavour, {0, SIZE_MAX, byFlavour});
    refuseUnknownKeys(top, std::string(unknown));
    book::eachEntry(*plants, "plants",
                    [&](const std::string& name, const JSONValue& value, const std::string& path) {
                      if (!book::isName(name))
                        fail(path, "a plant's name is 1\u201364 of a\u2013z 0\u20139 - _");
                      b.plants.emplace(name, plant(value, path));
                    });
    b.forests =
        byFlavours<Forest>(forests, "forests", "forest",
                           [&](const JSONValue& v, const std::string& p) { return forest(v, p, b.plants); });
    b.meadows =
        byFlavours<Meadow>(meadows, "meadows", "meadow",
                           [&](const JSONValue& v, const std::string& p) { return meadow(v, p, b.plants); });
  });
}

std::optional<std::string> ForestBook::Pick::choose(const std::vector<Pick>& picks, float u) {
  if (picks.empty()) return std::nullopt;
  float sum = 0;
  for (const auto& p : picks) sum += p.weight;
  if (!(sum > 0)) return std::nullopt;
  float x = u * sum;
  for (const auto& p : picks) {
    x -= p.weight;
    if (x < 0) return p.name;
  }
  return picks.back().name;
}

}  // namespace tavik
