#pragma once
// What a node saves for its next start: DHT nodes worth contacting first and
// the public addresses of relaying peers it was linked to.
#include <vector>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikNet/Address/Endpoint.h"

namespace tavik {

struct NetCache {
  std::vector<Endpoint> dhtNodes;
  std::vector<Endpoint> anchors;

  // {"dhtNodes": [...], "anchors": [...]}, endpoints as their text.
  JSONValue json() const;
  // Needs both keys; fails with a MapDecodeError at the bad value's path.
  static NetCache fromJSON(const JSONValue& value, const std::string& path);

  friend bool operator==(const NetCache&, const NetCache&) = default;
};

}  // namespace tavik
