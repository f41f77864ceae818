#pragma once
// The node's record of one peer and of one probed endpoint. Records are
// values: a routine works on a copy and stores it back before it calls
// anything that reads the same record.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TavikNet/Address/Endpoint.h"
#include "TavikNet/Link/LinkSecret.h"
#include "TavikNet/Link/ReplayWindow.h"
#include "TavikNet/Wire/NodeCard.h"

namespace tavik {

// A time that has not happened yet: any test of the form now - t > limit passes.
inline constexpr double never = -1e9;

struct MeshPeerRecord {
  // A newer link key waiting for a frame from the peer that proves it.
  struct Pending {
    LinkSecret secret;
    Bytes exchange;
    std::uint32_t link;
    Bytes mine;
  };

  Bytes key;
  std::optional<NodeCard> card;
  bool relays = false;
  std::vector<Endpoint> candidates;
  std::optional<Endpoint> endpoint;
  std::vector<Bytes> via;
  std::optional<Bytes> relay;
  std::set<Bytes> failedRelays;
  std::optional<LinkSecret> secret;
  std::optional<Bytes> theirExchange;
  std::optional<LinkExchange> exchange;
  bool exchangeSent = false;
  std::optional<Bytes> secretMine;
  std::uint32_t theirLink = 0;
  std::optional<Pending> pending;
  std::uint32_t counter = 0;
  ReplayWindow window;
  bool linked = false;
  double linkedAt = 0;
  bool wanted = false;
  int attempts = 0;
  double nextTry = 0;
  bool introduced = false;
  double lastHeard = 0;
  double lastDirect = never;
  double lastDirect6 = never;
  double lastSent = 0;
  double lastUpgradeTry = 0;
  double lastRepair = 0;
  std::optional<double> rtt;
  std::optional<double> offset;
  std::uint8_t channel = 0;
  float position = 0;
  std::optional<Bytes> presence;
  double presenceAt = 0;
  std::uint32_t presenceCounter = 0;
  double lastPresenceSent = never;
  std::string source;
  bool lan = false;
  double firstSeen = 0;
  std::optional<Bytes> learnedFrom;
  bool withholds = false;
  bool cardSent = false;
  double lastCardSent = never;
  bool archives = false;
  bool ledgerClient = false;
  std::map<Bytes, double> reaches;

  MeshPeerRecord(Bytes key, std::string source, double now)
      : key(std::move(key)), source(std::move(source)), firstSeen(now) {}

  bool isDirect() const { return linked && !relay && endpoint; }
};

struct MeshProbe {
  int attempts = 0;
  double next = 0;
  std::string source;
};

}  // namespace tavik
