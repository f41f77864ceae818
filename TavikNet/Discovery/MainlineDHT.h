#pragma once
// A client node of the public mainline DHT for one address family. It has no
// socket of its own: it sends through the mesh node's socket and is handed
// the datagrams that look like DHT traffic. It answers pings only, marks every
// query read-only, stores nothing for others and issues no tokens. Lookups
// search an info-hash, report the peers they meet and may end by announcing
// the node's port. Everything runs on the mesh node's queue.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "TavikNet/Address/Endpoint.h"
#include "TavikNet/Discovery/Bencode.h"
#include "TavikNet/Rate/TokenBucket.h"

namespace tavik {

class MainlineDHT {
 public:
  using Clock = std::function<double()>;
  using Send = std::function<void(ByteView, const Endpoint&)>;

  static constexpr std::size_t idSize = 20;
  static constexpr double queryTimeout = 2.5;
  static constexpr double staleAge = 900;
  static constexpr double lookupLifetime = 25;
  static constexpr double refreshInterval = 600;
  static constexpr std::size_t maxTable = 800;
  static constexpr std::size_t trimAbove = 600;
  static constexpr std::size_t trimTo = 400;
  static constexpr int maxInFlight = 4;
  static constexpr std::size_t pumpWindow = 16;
  static constexpr std::size_t maxCandidates = 64;

  struct Node {
    Bytes id;  // empty when unknown (routers, saved endpoints)
    Endpoint ep;
    friend bool operator==(const Node&, const Node&) = default;
    friend auto operator<=>(const Node&, const Node&) = default;
  };
  struct Entry {
    Node node;
    double seen;
  };
  enum class QueryKind { findNode, getPeers, announce };
  struct Query {
    QueryKind kind;
    std::optional<Bytes> target;
    Endpoint ep;
    double sentAt;
  };
  struct Lookup {
    Bytes target;
    bool announce = false;
    std::vector<Node> candidates;
    std::set<Endpoint> queried;
    std::map<Node, Bytes> tokens;
    int inFlight = 0;
    double startedAt = 0;
    std::set<Endpoint> peers;
  };
  struct Stats {
    std::int64_t nodes = 0, queriesSent = 0, responses = 0, lookupsDone = 0, peersFound = 0, announces = 0;
    bool bootstrapped = false;
    friend bool operator==(const Stats&, const Stats&) = default;
  };
  MainlineDHT(Endpoint::Family family, Clock clock, Send send);

  Endpoint::Family family() const { return family_; }
  const Bytes& nodeID() const { return nodeID_; }
  std::uint16_t announcePort = 0;
  std::function<void(const Bytes& infoHash, const std::vector<Endpoint>& peers)> onPeers;
  // The node's own endpoint as a remote node saw it, and that remote node.
  std::function<void(const Endpoint& seen, const Endpoint& by)> onSeen;

  // True when the datagram was DHT traffic for this node's family.
  bool handle(ByteView data, const Endpoint& from);
  static bool isDHT(ByteView data) { return !data.empty() && data[0] == 'd'; }
  static std::vector<Node> parseNodes(const Bytes* compact, Endpoint::Family family);
  // The XOR metric: whether id `a` lies nearer `target` than id `b`; ids
  // that are empty sort after every known id.
  static bool closer(ByteView a, ByteView b, ByteView target);

  void bootstrap(const std::vector<Endpoint>& routers, const std::vector<Endpoint>& cached);
  void lookup(const Bytes& infoHash, bool announce);
  bool isLookingUp(const Bytes& infoHash) const { return lookups_.contains(infoHash); }
  void tick();
  // Known-id endpoints, latest answer first, at most 64.
  std::vector<Endpoint> cacheableNodes() const;

  const Stats& stats() const { return stats_; }
  const std::unordered_map<Endpoint, Entry>& table() const { return table_; }
  const std::unordered_map<std::uint32_t, Query>& pending() const { return pending_; }
  const std::map<Bytes, Lookup>& lookups() const { return lookups_; }
  const std::vector<Endpoint>& routerEndpoints() const { return routerEndpoints_; }

 private:
  void query(const std::string& method, BValue::Dict arguments, const Endpoint& to, QueryKind kind,
             std::optional<Bytes> target);
  void answerPing(const BValue& message, std::size_t receivedSize, const Endpoint& from);
  void receiveResponse(const BValue& message, const Endpoint& from);
  void receiveError(const BValue& message, const Endpoint& from);
  std::optional<std::uint32_t> matchPending(const BValue& message, const Endpoint& from) const;
  void answerLookup(Lookup& lookup, const BValue& reply, const std::vector<Node>& nodes,
                    const Endpoint& from);
  void pump(Lookup& lookup);
  void finish(const Bytes& target);
  void timeouts(double now);
  void refresh(double now);
  void trim();
  std::vector<Node> knownNodes() const;
  void sortByDistance(std::vector<Node>& nodes, const Bytes& target) const;
  const char* wantKey() const { return family_ == Endpoint::Family::v4 ? "n4" : "n6"; }

  Endpoint::Family family_;
  Bytes nodeID_;
  Clock clock_;
  Send send_;
  Stats stats_;
  std::unordered_map<std::uint32_t, Query> pending_;
  std::unordered_map<Endpoint, Entry> table_;
  std::vector<Endpoint> routerEndpoints_;
  std::map<Bytes, Lookup> lookups_;
  double lastRefresh_ = -1e9;
  TokenBucket pingBudget_;
};

}  // namespace tavik
