#include "TavikCore/Books/BookKit.h"

#include <cmath>

#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Models/ModelMaterials.h"
#include "TavikFoundation/Text/Unicode.h"

namespace tavik {

JSONValue BookFile::parse(ByteView data) const {
  if (data.size() > static_cast<std::size_t>(maxBytes)) throw MapDecodeError("", capMessage(data.size()));
  return parseBook(data, limits);
}

std::string BookFile::capMessage(std::size_t size) const {
  if (!capLabel.empty()) return std::string(name) + " is over " + std::string(capLabel);
  return std::string(name) + " is " + std::to_string(size) + " bytes; it may be " + std::to_string(maxBytes);
}

std::string BookFile::issuePath(std::string_view path) const {
  std::string out(name);
  if (!path.empty()) {
    out += ' ';
    out += path;
  }
  return out;
}

namespace book {

void fail(std::string path, std::string message) {
  throw MapDecodeError(std::move(path), std::move(message));
}

std::string rangeMessage(std::string_view key, double low, double high) {
  return std::string(key) + " is " + JSONValue::canonicalNumber(low) + "\u2013" +
         JSONValue::canonicalNumber(high);
}

bool inRange(double value, double low, double high) {
  return std::isfinite(value) && value >= low && value <= high;
}

namespace {

// The number at a present key. The key's path is built only for an error:
// most keys of a book read cleanly.
double numberAt(const JSONFields& fields, std::string_view key, const JSONValue& v) {
  if (const double* n = v.asNumber()) return *n;
  return JSONValue::number(v, fields.at(key));  // throws the type message
}

}  // namespace

std::optional<double> optNumber(JSONFields& fields, std::string_view key, double low, double high,
                                std::string_view message) {
  const JSONValue* v = fields.find(key);
  if (!v) return std::nullopt;
  const double n = numberAt(fields, key, *v);
  if (!inRange(n, low, high)) fail(fields.at(key), std::string(message));
  return n;
}

double number(JSONFields& fields, std::string_view key, double fallback, double low, double high,
              std::string_view message) {
  return optNumber(fields, key, low, high, message).value_or(fallback);
}

double needNumber(JSONFields& fields, std::string_view key, double low, double high,
                  std::string_view message) {
  fields.need(key);
  return *optNumber(fields, key, low, high, message);
}

std::int64_t integer(JSONFields& fields, std::string_view key, std::int64_t fallback, std::int64_t low,
                     std::int64_t high, std::string_view message) {
  const auto n = fields.optInteger(key);
  if (!n) return fallback;
  if (*n < low || *n > high) fail(fields.at(key), std::string(message));
  return *n;
}

std::optional<bool> optBool(JSONFields& fields, std::string_view key) {
  const JSONValue* v = fields.find(key);
  if (!v) return std::nullopt;
  return JSONValue::boolean(*v, fields.at(key));
}

std::optional<double> anyNumber(JSONFields& fields, std::string_view key) {
  const JSONValue* v = fields.find(key);
  if (!v) return std::nullopt;
  return numberAt(fields, key, *v);
}

std::size_t choice(JSONFields& fields, std::string_view key, std::size_t fallback,
                   std::initializer_list<std::string_view> names, std::string_view message) {
  const auto text = fields.optString(key);
  if (!text) return fallback;
  std::size_t i = 0;
  for (std::string_view name : names) {
    if (*text == name) return i;
    ++i;
  }
  fail(fields.at(key), std::string(message));
}

std::optional<std::string> optText(JSONFields& fields, std::string_view key, bool (*valid)(std::string_view),
                                   std::string_view message) {
  auto text = fields.optString(key);
  if (text && !valid(*text)) fail(fields.at(key), std::string(message));
  return text;
}

std::string needText(JSONFields& fields, std::string_view key, bool (*valid)(std::string_view),
                     std::string_view message) {
  fields.need(key);
  return *optText(fields, key, valid, message);
}

const JSONObject* keyed(JSONFields& fields, std::string_view key, std::string_view notObject,
                        const Count& count, bool required) {
  const JSONValue* v = required ? &fields.need(key) : fields.find(key);
  if (!v) return nullptr;
  const JSONObject* object = v->asObject();
  if (!object) fail(fields.at(key), std::string(notObject));
  if (!count.holds(object->size())) fail(fields.at(key), std::string(count.message));
  return object;
}

Biome biome(std::string_view name, const std::string& path, std::string_view message) {
  if (auto b = biomeNamed(name)) return *b;
  fail(path, std::string(message));
}

void nearOrigin(Point2 point, const std::string& path) {
  constexpr double farthest = 1'000'000;
  if (!inRange(point.x, -farthest, farthest) || !inRange(point.y, -farthest, farthest))
    fail(path, "a point is within 1,000 km of the map's origin");
}

std::vector<std::string> routes(JSONFields& fields, std::string_view key) {
  auto ids = fields.strings(key);
  for (const auto& id : ids)
    if (!isName(id)) fail(fields.at(key), quotedName(id) + " isn't a route's id");
  return ids;
}

Vec3f colour(std::string_view text, const std::string& path, std::string_view message) {
  if (auto c = ModelMaterials::colour(text)) return *c;
  fail(path, std::string(message));
}

std::vector<Biome> biomes(JSONFields& fields, std::string_view key, std::string_view message) {
  const auto names = fields.strings(key);
  std::vector<Biome> out;
  out.reserve(names.size());
  for (std::size_t j = 0; j < names.size(); ++j) {
    auto b = biomeNamed(names[j]);
    if (!b) fail(JSONValue::elementPath(fields.at(key), j), std::string(message));
    out.push_back(*b);
  }
  return out;
}

bool isName(std::string_view text) {
  return MapWad::isName(text);
}

std::size_t characters(std::string_view text) {
  return unicode::graphemeCount(text);
}

bool charactersWithin(std::string_view text, std::size_t least, std::size_t most) {
  if (text.size() < least) return false;
  if (text.size() <= most && least <= 1) return least == 0 || !text.empty();
  const std::size_t n = characters(text);
  return n >= least && n <= most;
}

}  // namespace book

}  // namespace tavik
