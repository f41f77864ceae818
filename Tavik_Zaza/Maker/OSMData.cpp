#include "Tavik_Zaza/Maker/OSMData.h"

#include <unordered_set>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {

namespace {

// A reply nests seven deep at most; the limits keep a hostile one from
// costing more than its size.
const JSONValue::ParseLimits replyLimits{.depth = 16, .values = 64'000'000, .stringBytes = 1'048'576};

// One object of the reply with typed reads of its members. Paths are built
// only for an error.
class Element {
 public:
  Element(const JSONValue& value, std::string path) : path_(std::move(path)) {
    object_ = value.asObject();
    if (!object_)
      throw MapDecodeError(path_, std::string("expected an object, found ") + std::string(value.kindName()));
  }

  const JSONValue* find(std::string_view key) const {
    const JSONValue* v = object_->find(key);
    return v && !v->isNull() ? v : nullptr;
  }
  const JSONValue& need(std::string_view key) const {
    if (const JSONValue* v = find(key)) return *v;
    throw MapDecodeError(at(key), "is missing");
  }
  std::string at(std::string_view key) const { return path_ + "." + std::string(key); }

  std::int64_t integer(std::string_view key) const { return JSONValue::integer(need(key), at(key)); }
  std::string string(std::string_view key) const {
    const JSONValue& v = need(key);
    if (const std::string* s = v.asString()) return *s;
    return JSONValue::string(v, at(key));
  }
  std::string optString(std::string_view key) const { return find(key) ? string(key) : std::string(); }
  std::optional<double> optNumber(std::string_view key) const {
    const JSONValue* v = find(key);
    if (!v) return std::nullopt;
    if (const double* n = v->asNumber()) return *n;
    return JSONValue::number(*v, at(key));
  }
  const JSONArray* optArray(std::string_view key) const {
    const JSONValue* v = find(key);
    return v ? &JSONValue::array(*v, at(key)) : nullptr;
  }
  std::optional<Point2> position() const {
    auto lat = optNumber("lat");
    auto lon = optNumber("lon");
    if (!lat || !lon) return std::nullopt;
    return Point2{*lat, *lon};
  }

  OSMTags tags() const {
    OSMTags tags;
    const JSONValue* v = find("tags");
    if (!v) return tags;
    Element object(*v, at("tags"));
    for (const auto& m : object.object_->members()) tags[m.key] = object.string(m.key);
    return tags;
  }
  std::vector<std::int64_t> ids(std::string_view key) const {
    std::vector<std::int64_t> ids;
    if (const JSONArray* list = optArray(key))
      for (std::size_t i = 0; i < list->size(); ++i)
        ids.push_back(JSONValue::integer((*list)[i], JSONValue::elementPath(at(key), i)));
    return ids;
  }
  // The points in order, leaving out nulls and points without both coordinates.
  std::vector<Point2> geometry() const {
    std::vector<Point2> points;
    const JSONArray* list = optArray("geometry");
    if (!list) return points;
    points.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
      if ((*list)[i].isNull()) continue;
      if (auto p = Element((*list)[i], JSONValue::elementPath(at("geometry"), i)).position())
        points.push_back(*p);
    }
    return points;
  }

 private:
  std::string path_;
  const JSONObject* object_ = nullptr;
};

OSMRelation::Member readMember(const Element& e) {
  OSMRelation::Member m{e.string("type"), e.integer("ref"), e.optString("role"), {}};
  if (m.type == "node") {
    if (auto p = e.position()) m.geometry.push_back(*p);
  } else {
    m.geometry = e.geometry();
  }
  return m;
}

void readElement(const Element& e, OSMData& data) {
  std::string type = e.string("type");
  std::int64_t id = e.integer("id");
  OSMTags tags = e.tags();
  if (type == "node") {
    if (auto p = e.position()) data.nodes.push_back({id, std::move(tags), *p});
  } else if (type == "way") {
    data.ways.push_back({id, std::move(tags), e.ids("nodes"), e.geometry()});
  } else if (type == "relation") {
    OSMRelation r{id, std::move(tags), {}};
    if (const JSONArray* members = e.optArray("members"))
      for (std::size_t i = 0; i < members->size(); ++i)
        r.members.push_back(readMember(Element((*members)[i], JSONValue::elementPath(e.at("members"), i))));
    data.relations.push_back(std::move(r));
  }
}

template <class T>
void appendNew(std::vector<T>& into, const std::vector<T>& from) {
  std::unordered_set<std::int64_t> seen;
  seen.reserve(into.size() + from.size());
  for (const auto& e : into) seen.insert(e.id);
  for (const auto& e : from)
    if (seen.insert(e.id).second) into.push_back(e);
}

}  // namespace

bool OSMWay::closed() const {
  if (geometry.size() < 4) return false;
  if (nodes.size() >= 2) return nodes.front() == nodes.back();
  return geometry.front() == geometry.back();
}

OSMData OSMData::read(ByteView reply) {
  JSONValue root = JSONValue::parse(reply, replyLimits);
  Element top(root, "reply");
  const JSONArray& elements = JSONValue::array(top.need("elements"), "elements");
  OSMData data;
  for (std::size_t i = 0; i < elements.size(); ++i)
    readElement(Element(elements[i], JSONValue::elementPath("elements", i)), data);
  return data;
}

void OSMData::merge(const OSMData& other) {
  if (&other == this) return;
  appendNew(nodes, other.nodes);
  appendNew(ways, other.ways);
  appendNew(relations, other.relations);
}

}  // namespace tavik
