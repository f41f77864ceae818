#include "TavikNet/Mesh/NetCache.h"

#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

namespace {
JSONValue list(const std::vector<Endpoint>& endpoints) {
  JSONArray out;
  for (const Endpoint& e : endpoints) out.push_back(e.json());
  return JSONValue::array(std::move(out));
}
}  // namespace

JSONValue NetCache::json() const {
  return JSONValue::object({{"dhtNodes", list(dhtNodes)}, {"anchors", list(anchors)}});
}

NetCache NetCache::fromJSON(const JSONValue& value, const std::string& path) {
  JSONFields fields(value, path);
  NetCache cache;
  cache.dhtNodes = fields.list("dhtNodes", &Endpoint::fromJSON);
  cache.anchors = fields.list("anchors", &Endpoint::fromJSON);
  return cache;
}

}  // namespace tavik
