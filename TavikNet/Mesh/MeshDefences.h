#pragma once
// The node's flood-defence state: what each sender, address, key and relay
// may make the node spend, the cookie keys, penalties and bans.
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "TavikNet/Address/Endpoint.h"
#include "TavikNet/Bytes/BytesHash.h"
#include "TavikNet/Mesh/MeshSnapshot.h"
#include "TavikNet/Rate/RateTable.h"

namespace tavik {

struct MeshDefences {
  using Key = std::array<std::uint8_t, 32>;
  template <class V>
  using ByKey = std::unordered_map<Bytes, V, BytesHash>;
  template <class V>
  using ByEndpoint = std::unordered_map<Endpoint, V>;

  struct HeldCookie {
    Bytes cookie;
    double at;
  };
  struct Drops {
    int count;
    double since;
  };
  struct Score {
    double points;
    double at;
  };

  RateTable<Endpoint> greetFromEndpoint{1, 6, 4096};
  RateTable<Endpoint> greetFromHost{20, 60, 4096};
  RateTable<Bytes, BytesHash> greetFromKey{1, 10, 4096};
  RateTable<Endpoint> greetTo{1, 5, 4096};
  RateTable<Bytes, BytesHash> linkPackets{200, 400, 8192};
  RateTable<Bytes, BytesHash> linkGossip{200, 400, 8192};
  RateTable<Bytes, BytesHash> linkItems{40, 200, 8192};
  RateTable<Bytes, BytesHash> relayedFrom{200, 400, 8192};
  RateTable<Bytes, BytesHash> relayedVia{2000, 4000, 1024};
  RateTable<Bytes, BytesHash> relayGreetings{1, 3, 8192};
  RateTable<Bytes, BytesHash> relayReplies{200, 400, 8192};
  RateTable<Bytes, BytesHash> writers{0.5, 40, 20000};

  TokenBucket greetBudget{20, 40, 0};
  TokenBucket cookieBudget{200, 200, 0};
  TokenBucket greetOutBudget{60, 120, 0};
  TokenBucket itemChecks{300, 600, 0};

  double busyUntil = -1;
  Key cookieKey = randomKey();
  Key oldCookieKey = randomKey();
  double cookieKeyAt = 0;
  ByEndpoint<HeldCookie> cookiesHeld;
  ByEndpoint<double> cookieAnswered;
  ByKey<double> provisional;
  ByKey<Drops> writerDrops;
  ByKey<double> muted;
  ByKey<Score> scores;
  ByKey<double> banned;
  double lastTidy = 0;
  DefenceStats stats;

  static Key randomKey();
  // Remakes the node-wide buckets full at `now`, scaled by the role factor.
  void rearm(double scale, double now);
  bool isBanned(const Bytes& key, double now) const {
    auto it = banned.find(key);
    return it != banned.end() && it->second > now;
  }
};

}  // namespace tavik
