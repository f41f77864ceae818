// Kinds of village: the house models of each ring and how a village of the
// kind is dressed along the road.
#include <algorithm>

#include "TavikCore/Models/MapProps.h"
#include "TavikCore/Models/ModelMaterials.h"
#include "TavikCore/Scenery/VillageBook.h"

namespace tavik {

namespace {

using book::fail;
using Choice = VillageBook::Choice;

constexpr std::string_view modelMessage = "a model's name or \"library:name\"";

bool validRefs(const std::vector<std::string>& refs) {
  return std::all_of(refs.begin(), refs.end(), [](const auto& r) { return MapProps::validRef(r); });
}

std::string wallsMessage() {
  std::string out = "building materials (";
  for (std::size_t i = 0; i < ModelMaterials::buildMaterials.size(); ++i)
    out += (i ? ", " : "") + std::string(ModelMaterials::buildMaterials[i]);
  return out + ")";
}

Choice choice(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  Choice c;
  c.houses = f.strings("houses");
  if (c.houses.empty() || c.houses.size() > 16 || !validRefs(c.houses))
    fail(f.at("houses"), "1\u201316 house models, each its name or \"library:name\"");
  c.share = book::number(f, "share", 0, 0, 1, "a share, 0\u20131");
  c.shop = f.boolean("shop", false);
  c.walls = f.strings("walls");
  const auto& all = ModelMaterials::buildMaterials;
  for (const auto& wall : c.walls)
    if (std::find(all.begin(), all.end(), wall) == all.end()) fail(f.at("walls"), wallsMessage());
  refuseUnknownKeys(f, "isn't a field of a choice (share, houses, shop, walls)");
  return c;
}

// For each house, the shares of the choices naming it (each choice once).
bool sharesFit(const std::vector<Choice>& choices) {
  std::map<std::string, double> sums;
  for (const auto& c : choices) {
    std::set<std::string> named(c.houses.begin(), c.houses.end());
    for (const auto& house : named) sums[house] += c.share;
  }
  return std::all_of(sums.begin(), sums.end(), [](const auto& s) { return s.second <= 1.0001; });
}

std::vector<std::string> shopNames(JSONFields& f) {
  auto shops = f.strings("shops");
  const bool good = shops.size() <= 64 && std::all_of(shops.begin(), shops.end(), [](const auto& name) {
                      return book::charactersWithin(name, 1, 32);
                    });
  if (!good) fail(f.at("shops"), "at most 64 names, each 1\u201332 characters");
  return shops;
}

std::vector<Choice> ring(JSONFields& f, std::string_view key) {
  const JSONValue* v = f.find(key);
  return v ? VillageBook::choices(*v, f.at(key)) : std::vector<Choice>{};
}

bool anyShop(const std::vector<Choice>& choices) {
  return std::any_of(choices.begin(), choices.end(), [](const Choice& c) { return c.shop; });
}

}  // namespace

std::vector<VillageBook::Choice> VillageBook::choices(const JSONValue& value, const std::string& path) {
  auto out = JSONValue::list(value, path, choice);
  if (out.size() > 16) fail(path, "at most 16 choices");
  if (!sharesFit(out)) fail(path, "the shares for a house add up to more than 1");
  return out;
}

VillageBook::Kind VillageBook::kind(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  Kind k;
  k.core = ring(f, "core");
  k.inner = ring(f, "inner");
  k.edge = ring(f, "edge");
  k.shops = shopNames(f);
  if (k.shops.empty() && (anyShop(k.core) || anyShop(k.inner)))
    fail(f.at("shops"), "a kind with shops names them");
  k.lamp = book::optText(f, "lamp", MapProps::validRef, modelMessage);
  k.kerb = book::optText(f, "kerb", MapProps::validRef, modelMessage);
  k.bunting = f.boolean("bunting", true);
  k.lane = book::optText(
      f, "lane", [](std::string_view s) { return s == "wall" || s == "fence"; }, "wall or fence");
  k.square = book::optText(f, "square", book::isName, "a scene's name in scenes/");
  k.pier = f.boolean("pier", false);
  k.jetties = f.boolean("jetties", false);
  k.quay = f.boolean("quay", false);
  k.boats = f.boolean("boats", false);
  k.cars = f.strings("cars");
  if (k.cars.size() > 16 || !validRefs(k.cars))
    fail(f.at("cars"), "up to 16 models, each its name or \"library:name\"");
  k.light = book::optText(f, "light", MapProps::validRef, modelMessage);
  k.streetLife = f.boolean("streetLife", true);
  k.flowers = f.boolean("flowers", true);
  k.washing = f.boolean("washing", true);
  refuseUnknownKeys(
      f,
      "isn't a field of a kind of village (core, inner, edge, shops, lamp, kerb, bunting, lane, "
      "square, pier, jetties, quay, boats, cars, light, streetLife, flowers, washing)");
  return k;
}

}  // namespace tavik
