#include "TavikCore/Nature/CrowdBook.h"

#include "TavikCore/Nature/KeyedBook.h"
#include "TavikCore/Nature/LooseNames.h"

namespace tavik {

const BookFile CrowdBook::file{"crowds.json", CrowdBook::maxBytes, {8, 20'000, 256}, "1 MB"};

using book::fail;

namespace {

// A list of `least` to `most` strings each passing `valid`; the count is
// tested first, and every fault but an element's type gives `message` at the
// list's path.
std::vector<std::string> names(JSONFields& f, std::string_view key, std::size_t least, std::size_t most,
                               bool (*valid)(std::string_view), std::string_view message) {
  const std::string path = f.at(key);
  const JSONValue* v = f.find(key);
  const JSONArray empty;
  const JSONArray& list = v ? JSONValue::array(*v, path) : empty;
  if (list.size() < least || list.size() > most) fail(path, std::string(message));
  std::vector<std::string> out;
  out.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    out.push_back(JSONValue::string(list[i], JSONValue::elementPath(path, i)));
    if (!valid(out.back())) fail(path, std::string(message));
  }
  return out;
}

std::map<std::string, Vec3f> tintSet(const JSONValue& value, const std::string& path) {
  const JSONObject* object = value.asObject();
  if (!object || object->empty() || object->size() > 16)
    fail(path, "a set of tints: { \"paint\": \"#rrggbb\", \u2026 }");
  std::map<std::string, Vec3f> out;
  for (const auto& m : object->members()) {
    const std::string* text = m.value.asString();
    out.emplace(m.key, book::colour(text ? std::string_view(*text) : std::string_view(), path));
  }
  return out;
}

std::vector<std::string> models(JSONFields& f) {
  const std::string path = f.at("models");
  const JSONArray* list = f.need("models").asArray();
  if (!list || list->empty() || list->size() > 32) fail(path, "1\u201332 model names");
  std::vector<std::string> out;
  out.reserve(list->size());
  for (const JSONValue& entry : *list) {
    const std::string* text = entry.asString();
    if (!text || !loose::isModelRef(*text))
      fail(path, "a model is its name (\"spectator-mars-1\") or \"base:<name>\"");
    out.push_back(*text);
  }
  return out;
}

CrowdBook::Crowd crowd(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  CrowdBook::Crowd c;
  c.models = models(f);
  if (const JSONValue* vary = f.find("vary")) c.vary = ModelVary::read(*vary, f.at("vary"));
  c.flags = static_cast<float>(book::number(f, "flags", 0, 0, 1, "flags is a share, 0\u20131"));
  if (const JSONValue* gather = f.find("gather")) c.gather = CrowdBook::Gather::read(*gather, f.at("gather"));
  refuseUnknownKeys(f, "isn't a field of a crowd (models, vary, flags, gather)");
  return c;
}

}  // namespace

CrowdBook::Gather CrowdBook::Gather::read(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  Gather g;
  g.at =
      names(f, "at", 1, 8, loose::isName, "1\u20138 kinds of the map's set pieces (landmarks.json's sites)");
  const double within = book::number(f, "within", 600, 50, 5000, "50\u20135,000 metres");
  g.within = static_cast<float>(within);
  g.watch = static_cast<float>(book::number(f, "watch", within / 3, 0, within, "0 to within's metres"));
  g.turnout = static_cast<float>(book::number(f, "turnout", 1, 0, 1, "a share, 0\u20131"));
  g.parked = names(f, "parked", 0, 8, loose::isModelRef,
                   "0\u20138 vehicles, each its model's name (\"mars-buggy\") or \"base:<name>\"");
  g.groups = book::integer(f, "groups", 2, 0, 4, "0\u20134 groups a climb");
  g.tints = f.optList("tints", tintSet);
  if (g.tints.size() > 16) fail(f.at("tints"), "up to 16 sets of tints");
  refuseUnknownKeys(f, "isn't a field of gather (at, within, watch, turnout, parked, groups, tints)");
  return g;
}

CrowdBook CrowdBook::read(ByteView data) {
  return {keyed::read(file, data, "crowds", "expected { \"country\": { \u2026 } }", crowd)};
}

}  // namespace tavik
