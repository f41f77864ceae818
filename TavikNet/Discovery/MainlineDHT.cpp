#include "TavikNet/Discovery/MainlineDHT.h"

#include <algorithm>

#include "TavikFoundation/Crypto/Crypto.h"

namespace tavik {

namespace {

constexpr double cachedAge = 600;
constexpr double secondHandAge = 300;
constexpr std::size_t firstCandidates = 24;
constexpr std::size_t fewCandidates = 7;
constexpr std::size_t convergeOn = 8;
constexpr std::size_t announceTo = 8;
constexpr std::size_t cachedQueried = 16;
constexpr std::size_t refreshAsks = 4;
constexpr std::size_t cacheExport = 64;

std::uint32_t randomWord() {
  return readBE<std::uint32_t>(crypto::randomBytes(4), 0);
}

bool isUTF8Text(const BValue* value, std::string_view expected = {}) {
  if (!value || !value->bytes() || !isUTF8(*value->bytes())) return false;
  return expected.empty() || asText(*value->bytes()) == expected;
}

std::optional<Endpoint> globalCompact(const BValue* value, Endpoint::Family family) {
  if (!value || !value->bytes()) return std::nullopt;
  auto endpoint = Endpoint::fromCompact(*value->bytes());
  if (!endpoint || endpoint->family() != family || !endpoint->isGlobal()) return std::nullopt;
  return endpoint;
}

}  // namespace

MainlineDHT::MainlineDHT(Endpoint::Family family, Clock clock, Send send)
    : family_(family),
      nodeID_(crypto::randomBytes(idSize)),
      clock_(std::move(clock)),
      send_(std::move(send)),
      pingBudget_(20, 40, clock_()) {}

bool MainlineDHT::closer(ByteView a, ByteView b, ByteView target) {
  if (a.empty()) return false;
  if (b.empty()) return true;
  std::size_t n = std::min({idSize, a.size(), b.size(), target.size()});
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return (a[i] ^ target[i]) < (b[i] ^ target[i]);
  return false;
}

std::vector<MainlineDHT::Node> MainlineDHT::parseNodes(const Bytes* compact, Endpoint::Family family) {
  std::vector<Node> out;
  if (!compact) return out;
  std::size_t record = family == Endpoint::Family::v4 ? 26 : 38;
  ByteView all(*compact);
  for (std::size_t at = 0; at + record <= all.size(); at += record) {
    auto endpoint = Endpoint::fromCompact(all.subspan(at + idSize, record - idSize));
    if (!endpoint || endpoint->family() != family || !endpoint->isGlobal()) continue;
    out.push_back(Node{Bytes(all.begin() + at, all.begin() + at + idSize), *endpoint});
  }
  return out;
}

void MainlineDHT::query(const std::string& method, BValue::Dict arguments, const Endpoint& to, QueryKind kind,
                        std::optional<Bytes> target) {
  std::uint32_t id = randomWord();
  while (pending_.contains(id)) id = randomWord();
  arguments["id"] = nodeID_;
  if (kind != QueryKind::announce) arguments["want"] = BValue::List{BValue::text(wantKey())};
  Bytes transaction;
  appendBE(transaction, id);
  BValue message(BValue::Dict{{"a", std::move(arguments)},
                              {"q", BValue::text(method)},
                              {"ro", std::int64_t{1}},
                              {"t", std::move(transaction)},
                              {"y", BValue::text("q")}});
  Bytes bytes = Bencode::encode(message);
  pending_.insert_or_assign(id, Query{kind, std::move(target), to, clock_()});
  stats_.queriesSent += 1;
  send_(bytes, to);
}

bool MainlineDHT::handle(ByteView data, const Endpoint& from) {
  if (from.family() != family_ || !isDHT(data)) return false;
  auto message = Bencode::decode(data);
  if (!message) return false;
  const BValue* kind = (*message)["y"];
  if (!isUTF8Text(kind)) return false;
  std::string_view y = asText(*kind->bytes());
  if (y == "q")
    answerPing(*message, data.size(), from);
  else if (y == "r")
    receiveResponse(*message, from);
  else if (y == "e")
    receiveError(*message, from);
  return true;
}

void MainlineDHT::answerPing(const BValue& message, std::size_t receivedSize, const Endpoint& from) {
  const BValue* transaction = message["t"];
  if (!isUTF8Text(message["q"], "ping") || !transaction) return;
  Bytes answer = Bencode::encode(BValue(
      BValue::Dict{{"r", BValue::Dict{{"id", nodeID_}}}, {"t", *transaction}, {"y", BValue::text("r")}}));
  // Never answer with more bytes than were sent: no amplification.
  if (answer.size() > receivedSize || !pingBudget_.take(1, clock_())) return;
  send_(answer, from);
}

std::optional<std::uint32_t> MainlineDHT::matchPending(const BValue& message, const Endpoint& from) const {
  const BValue* transaction = message["t"];
  if (!transaction || !transaction->bytes() || transaction->bytes()->size() != 4) return std::nullopt;
  std::uint32_t id = readBE<std::uint32_t>(*transaction->bytes(), 0);
  auto it = pending_.find(id);
  if (it == pending_.end() || it->second.ep != from) return std::nullopt;
  return id;
}

void MainlineDHT::receiveResponse(const BValue& message, const Endpoint& from) {
  const BValue* reply = message["r"];
  if (!reply) return;
  auto id = matchPending(message, from);
  if (!id) return;
  Query query = pending_.at(*id);
  pending_.erase(*id);
  stats_.responses += 1;
  double now = clock_();
  if (auto seen = globalCompact(message["ip"], family_); seen && onSeen) onSeen(*seen, from);
  const BValue* nodeID = (*reply)["id"];
  if (nodeID && nodeID->bytes() && nodeID->bytes()->size() == idSize) {
    table_.insert_or_assign(from, Entry{Node{*nodeID->bytes(), from}, now});
    stats_.bootstrapped = true;
  }
  const BValue* compact = (*reply)[family_ == Endpoint::Family::v4 ? "nodes" : "nodes6"];
  std::vector<Node> nodes = parseNodes(compact ? compact->bytes() : nullptr, family_);
  for (const Node& node : nodes)
    if (!table_.contains(node.ep) && table_.size() < maxTable)
      table_.emplace(node.ep, Entry{node, now - secondHandAge});
  if (query.kind == QueryKind::announce) stats_.announces += 1;
  if (query.kind != QueryKind::getPeers || !query.target) return;
  auto lookup = lookups_.find(*query.target);
  if (lookup != lookups_.end()) answerLookup(lookup->second, *reply, nodes, from);
}

void MainlineDHT::receiveError(const BValue& message, const Endpoint& from) {
  auto id = matchPending(message, from);
  if (!id) return;
  Query query = pending_.at(*id);
  pending_.erase(*id);
  if (query.kind != QueryKind::getPeers || !query.target) return;
  auto lookup = lookups_.find(*query.target);
  if (lookup == lookups_.end()) return;
  lookup->second.inFlight -= 1;
  pump(lookup->second);
}

void MainlineDHT::answerLookup(Lookup& lookup, const BValue& reply, const std::vector<Node>& nodes,
                               const Endpoint& from) {
  lookup.inFlight -= 1;
  if (const BValue* token = reply["token"]; token && token->bytes()) {
    const BValue* id = reply["id"];
    Bytes answeredAs = id && id->bytes() ? *id->bytes() : Bytes();
    lookup.tokens.insert_or_assign(Node{std::move(answeredAs), from}, *token->bytes());
  }
  std::vector<Endpoint> fresh;
  if (const BValue* values = reply["values"]; values && values->list()) {
    for (const BValue& value : *values->list()) {
      auto peer = globalCompact(&value, family_);
      if (peer && lookup.peers.insert(*peer).second) fresh.push_back(*peer);
    }
  }
  for (const Node& node : nodes) {
    bool known =
        lookup.queried.contains(node.ep) || std::any_of(lookup.candidates.begin(), lookup.candidates.end(),
                                                        [&](const Node& c) { return c.ep == node.ep; });
    if (!known) lookup.candidates.push_back(node);
  }
  sortByDistance(lookup.candidates, lookup.target);
  if (lookup.candidates.size() > maxCandidates) lookup.candidates.resize(maxCandidates);
  if (!fresh.empty()) {
    stats_.peersFound += static_cast<std::int64_t>(fresh.size());
    if (onPeers) onPeers(lookup.target, fresh);
  }
  pump(lookup);
}

void MainlineDHT::sortByDistance(std::vector<Node>& nodes, const Bytes& target) const {
  std::stable_sort(nodes.begin(), nodes.end(),
                   [&](const Node& a, const Node& b) { return closer(a.id, b.id, target); });
}

std::vector<MainlineDHT::Node> MainlineDHT::knownNodes() const {
  std::vector<Node> out;
  for (const auto& [ep, entry] : table_)
    if (!entry.node.id.empty()) out.push_back(entry.node);
  // The table's order is a hash order; sorting first keeps runs repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

void MainlineDHT::bootstrap(const std::vector<Endpoint>& routers, const std::vector<Endpoint>& cached) {
  double now = clock_();
  routerEndpoints_.clear();
  for (const Endpoint& e : routers)
    if (e.family() == family_) routerEndpoints_.push_back(e);
  std::vector<Endpoint> kept;
  for (const Endpoint& e : cached) {
    if (e.family() != family_) continue;
    kept.push_back(e);
    if (!table_.contains(e)) table_.emplace(e, Entry{Node{{}, e}, now - cachedAge});
  }
  if (kept.size() > cachedQueried) kept.resize(cachedQueried);
  for (const auto* list : {&routerEndpoints_, &kept})
    for (const Endpoint& e : *list)
      query("find_node", {{"target", nodeID_}}, e, QueryKind::findNode, nodeID_);
  lastRefresh_ = now;
}

void MainlineDHT::lookup(const Bytes& infoHash, bool announce) {
  if (infoHash.size() != idSize || lookups_.contains(infoHash)) return;
  Lookup lookup;
  lookup.target = infoHash;
  lookup.announce = announce;
  lookup.startedAt = clock_();
  lookup.candidates = knownNodes();
  sortByDistance(lookup.candidates, infoHash);
  if (lookup.candidates.size() > firstCandidates) lookup.candidates.resize(firstCandidates);
  if (lookup.candidates.size() <= fewCandidates) {
    for (const Endpoint& router : routerEndpoints_) {
      bool present = std::any_of(lookup.candidates.begin(), lookup.candidates.end(),
                                 [&](const Node& c) { return c.ep == router; });
      if (!present) lookup.candidates.push_back(Node{{}, router});
    }
  }
  pump(lookups_.insert_or_assign(infoHash, std::move(lookup)).first->second);
}

void MainlineDHT::pump(Lookup& lookup) {
  if (lookup.inFlight >= maxInFlight) return;
  std::size_t window = std::min(pumpWindow, lookup.candidates.size());
  for (std::size_t i = 0; i < window; ++i) {
    const Endpoint ep = lookup.candidates[i].ep;
    if (!lookup.queried.insert(ep).second) continue;
    lookup.inFlight += 1;
    query("get_peers", {{"info_hash", lookup.target}}, ep, QueryKind::getPeers, lookup.target);
    if (lookup.inFlight >= maxInFlight) return;
  }
}

void MainlineDHT::finish(const Bytes& target) {
  auto it = lookups_.find(target);
  if (it == lookups_.end()) return;
  Lookup lookup = std::move(it->second);
  lookups_.erase(it);
  stats_.lookupsDone += 1;
  if (!lookup.announce) return;
  std::vector<Node> nearest;
  for (const Node& node : lookup.candidates)
    if (!node.id.empty()) nearest.push_back(node);
  sortByDistance(nearest, target);
  if (nearest.size() > announceTo) nearest.resize(announceTo);
  for (const Node& node : nearest) {
    auto token = lookup.tokens.find(node);
    if (token == lookup.tokens.end()) continue;
    query("announce_peer",
          {{"info_hash", target},
           {"port", std::int64_t{announcePort}},
           {"implied_port", std::int64_t{1}},
           {"token", token->second}},
          node.ep, QueryKind::announce, target);
  }
}

void MainlineDHT::timeouts(double now) {
  std::vector<std::uint32_t> expired;
  for (const auto& [id, q] : pending_)
    if (now - q.sentAt > queryTimeout) expired.push_back(id);
  std::sort(expired.begin(), expired.end());
  for (std::uint32_t id : expired) {
    auto it = pending_.find(id);
    if (it == pending_.end()) continue;
    Query q = it->second;
    pending_.erase(it);
    if (q.kind == QueryKind::getPeers && q.target) {
      auto lookup = lookups_.find(*q.target);
      if (lookup != lookups_.end()) {
        lookup->second.inFlight -= 1;
        pump(lookup->second);
      }
    }
    auto entry = table_.find(q.ep);
    if (!q.ep.isPrivate() && entry != table_.end() && now - entry->second.seen > staleAge)
      table_.erase(entry);
  }
}

void MainlineDHT::refresh(double now) {
  if (now - lastRefresh_ <= refreshInterval || table_.empty()) return;
  lastRefresh_ = now;
  Bytes target = crypto::randomBytes(idSize);
  std::vector<Node> nearest = knownNodes();
  sortByDistance(nearest, target);
  if (nearest.size() > refreshAsks) nearest.resize(refreshAsks);
  for (const Node& node : nearest)
    query("find_node", {{"target", target}}, node.ep, QueryKind::findNode, target);
}

void MainlineDHT::trim() {
  if (table_.size() <= trimAbove) return;
  std::vector<Entry> entries;
  for (const auto& [ep, entry] : table_) entries.push_back(entry);
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.seen != b.seen ? a.seen > b.seen : a.node.ep < b.node.ep;
  });
  entries.resize(trimTo);
  table_.clear();
  for (Entry& entry : entries) table_.emplace(entry.node.ep, std::move(entry));
}

void MainlineDHT::tick() {
  double now = clock_();
  timeouts(now);
  std::vector<Bytes> done;
  for (const auto& entry : lookups_) {
    const Lookup& lookup = entry.second;
    std::size_t n = std::min(convergeOn, lookup.candidates.size());
    bool asked =
        std::all_of(lookup.candidates.begin(), lookup.candidates.begin() + static_cast<std::ptrdiff_t>(n),
                    [&](const Node& c) { return lookup.queried.contains(c.ep); });
    bool converged = lookup.inFlight <= 0 && now - lookup.startedAt > 1 && asked;
    if (converged || now - lookup.startedAt > lookupLifetime) done.push_back(entry.first);
  }
  for (const Bytes& target : done) finish(target);
  refresh(now);
  trim();
  stats_.nodes = std::count_if(table_.begin(), table_.end(),
                               [](const auto& entry) { return !entry.second.node.id.empty(); });
}

std::vector<Endpoint> MainlineDHT::cacheableNodes() const {
  std::vector<const Entry*> known;
  for (const auto& [ep, entry] : table_)
    if (!entry.node.id.empty()) known.push_back(&entry);
  std::sort(known.begin(), known.end(), [](const Entry* a, const Entry* b) {
    return a->seen != b->seen ? a->seen > b->seen : a->node.ep < b->node.ep;
  });
  std::vector<Endpoint> out;
  for (const Entry* entry : known) {
    if (out.size() == cacheExport) break;
    out.push_back(entry->node.ep);
  }
  return out;
}

}  // namespace tavik
