#include "TavikNet/Discovery/SimulatedDHT.h"

#include <algorithm>

namespace tavik {

namespace {
constexpr std::size_t answerNodes = 8;
constexpr std::size_t answerValues = 50;
constexpr std::size_t idNeighbours = 4;

Bytes idFrom(SplitMix64& rng) {
  Bytes id;
  for (int i = 0; i < 3; ++i) appendBE(id, rng.next());
  id.resize(MainlineDHT::idSize);
  return id;
}
}  // namespace

SimulatedDHT::SimulatedDHT(std::shared_ptr<MemorySwitch> net, std::size_t count, std::size_t known,
                           std::uint64_t seed)
    : net_(std::move(net)) {
  SplitMix64 rng{seed};
  responders_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    Responder& r = responders_[i];
    r.id = idFrom(rng);
    r.transport = net_->makeTransport(MemorySwitch::NAT::open, false, false);
    r.transport->setHandler([this, i](ByteView data, const Endpoint& from) { answer(i, data, from); });
  }
  std::vector<std::size_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return responders_[a].id < responders_[b].id; });
  for (std::size_t at = 0; at < count; ++at) {
    std::set<std::size_t> chosen;
    // Neighbours in id order share the longest prefixes.
    for (std::size_t d = 1; d <= idNeighbours; ++d) {
      chosen.insert(order[(at + d) % count]);
      chosen.insert(order[(at + count - d % count) % count]);
    }
    while (chosen.size() < std::min(count - 1, known + 2 * idNeighbours)) chosen.insert(rng.below(count));
    chosen.erase(order[at]);
    responders_[order[at]].known.assign(chosen.begin(), chosen.end());
  }
}

std::vector<Endpoint> SimulatedDHT::endpoints(std::size_t first, std::size_t count) const {
  std::vector<Endpoint> out;
  for (std::size_t i = first; i < first + count && i < responders_.size(); ++i)
    out.push_back(responders_[i].transport->endpoint());
  return out;
}

std::int64_t SimulatedDHT::queries() const {
  std::int64_t total = 0;
  for (const Responder& r : responders_) total += r.queries;
  return total;
}

Bytes SimulatedDHT::nearest(std::size_t index, const Bytes& target) const {
  std::vector<std::size_t> known = responders_[index].known;
  std::sort(known.begin(), known.end(), [&](std::size_t a, std::size_t b) {
    return MainlineDHT::closer(responders_[a].id, responders_[b].id, target);
  });
  Bytes out;
  for (std::size_t i = 0; i < known.size() && i < answerNodes; ++i) {
    const Responder& r = responders_[known[i]];
    out.insert(out.end(), r.id.begin(), r.id.end());
    Bytes compact = r.transport->endpoint().compact();
    out.insert(out.end(), compact.begin(), compact.end());
  }
  return out;
}

void SimulatedDHT::answer(std::size_t index, ByteView data, const Endpoint& from) {
  auto message = Bencode::decode(data);
  if (!message) return;
  const BValue* q = (*message)["q"];
  const BValue* t = (*message)["t"];
  const BValue* a = (*message)["a"];
  if (!q || !q->bytes() || !t || !a || !a->dict()) return;
  Responder& self = responders_[index];
  self.queries += 1;
  std::string_view method = asText(*q->bytes());
  BValue::Dict r{{"id", self.id}};
  auto bytesArg = [&](const char* key) -> std::optional<Bytes> {
    const BValue* v = (*a)[key];
    if (!v || !v->bytes() || v->bytes()->size() != MainlineDHT::idSize) return std::nullopt;
    return *v->bytes();
  };
  if (method == "find_node") {
    auto target = bytesArg("target");
    if (!target) return;
    r["nodes"] = nearest(index, *target);
  } else if (method == "get_peers") {
    auto hash = bytesArg("info_hash");
    if (!hash) return;
    r["nodes"] = nearest(index, *hash);
    r["token"] = toBytes("tk");
    auto found = self.peers.find(*hash);
    if (found != self.peers.end()) {
      BValue::List values;
      for (const Endpoint& e : found->second) {
        if (values.size() == answerValues) break;
        values.emplace_back(e.compact());
      }
      r["values"] = std::move(values);
    }
  } else if (method == "announce_peer") {
    auto hash = bytesArg("info_hash");
    if (!hash) return;
    const BValue* port = (*a)["port"];
    const BValue* implied = (*a)["implied_port"];
    Endpoint peer = from;
    if (!(implied && implied->integer() && *implied->integer() == 1) && port && port->integer())
      peer.port = static_cast<std::uint16_t>(*port->integer());
    self.peers[*hash].insert(peer);
  } else if (method != "ping") {
    return;
  }
  BValue reply(
      BValue::Dict{{"ip", from.compact()}, {"r", std::move(r)}, {"t", *t}, {"y", BValue::text("r")}});
  self.transport->send(Bencode::encode(reply), from);
}

}  // namespace tavik
