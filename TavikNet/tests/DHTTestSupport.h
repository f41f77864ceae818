#pragma once
// A DHT node on a fake clock whose datagrams are kept, with helpers that
// build the answers a remote node would give.
#include <deque>

#include "TavikNet/Discovery/MainlineDHT.h"

namespace tavik {

inline Endpoint publicV4(std::uint32_t n, std::uint16_t port = 6881) {
  // 198.18.0.0/15 is neither private nor loopback in the node's tests of
  // address kinds, so it stands for the public internet without being it.
  return Endpoint::v4(0xC6120000u + n, port);
}

inline Bytes idNear(std::uint8_t first, std::uint8_t fill = 0) {
  Bytes id(20, fill);
  id[0] = first;
  return id;
}

inline Bytes compactNode(const Bytes& id, const Endpoint& e) {
  Bytes out = id;
  Bytes c = e.compact();
  out.insert(out.end(), c.begin(), c.end());
  return out;
}

struct DHTHarness {
  struct Sent {
    BValue message;
    Endpoint to;
    std::string method() const {
      const BValue* q = message["q"];
      return q && q->bytes() ? std::string(asText(*q->bytes())) : "";
    }
    const BValue* arg(const std::string& key) const {
      const BValue* a = message["a"];
      return a ? (*a)[key] : nullptr;
    }
    Bytes transaction() const { return *message["t"]->bytes(); }
  };
  double now = 100;
  std::vector<Sent> sent;
  std::vector<std::pair<Bytes, std::vector<Endpoint>>> reported;
  MainlineDHT dht;

  explicit DHTHarness(Endpoint::Family family = Endpoint::Family::v4)
      : dht(
            family, [this] { return now; },
            [this](ByteView data, const Endpoint& to) {
              sent.push_back({*Bencode::decode(data), to});
            }) {
    dht.onPeers = [this](const Bytes& hash, const std::vector<Endpoint>& peers) {
      reported.emplace_back(hash, peers);
    };
  }

  std::vector<Sent> queries(const std::string& method) const {
    std::vector<Sent> out;
    for (const Sent& s : sent)
      if (s.method() == method) out.push_back(s);
    return out;
  }
  static Bytes reply(const Sent& query, BValue::Dict r, std::optional<BValue> ip = std::nullopt) {
    BValue::Dict top{{"r", std::move(r)}, {"t", query.transaction()}, {"y", BValue::text("r")}};
    if (ip) top["ip"] = *ip;
    return Bencode::encode(BValue(std::move(top)));
  }
  bool answer(const Sent& query, BValue::Dict r, std::optional<Endpoint> from = std::nullopt) {
    return dht.handle(reply(query, std::move(r)), from.value_or(query.to));
  }
};

}  // namespace tavik
