// bench-links: TavikNet
// Peer discovery and gossip: decoding "get_peers" replies (ours beside
// libtorrent's bdecode on the same datagrams), lookups through 1,000
// simulated DHT nodes on the in-memory switch (queries per lookup and the
// simulated seconds to converge), and the gossip store's summary, difference
// and reconciliation over 50,000 stored items.
#include <benchmark/benchmark.h>

#include <libtorrent/bdecode.hpp>

#include "TavikNet/Discovery/SimulatedDHT.h"
#include "TavikNet/Gossip/GossipStore.h"

namespace {

using namespace tavik;

std::vector<Bytes> replies() {
  SplitMix64 rng{3};
  std::vector<Bytes> out;
  for (int i = 0; i < 64; ++i) {
    auto draw = [&](std::size_t n) {
      Bytes b;
      while (b.size() < n) appendBE(b, rng.next());
      b.resize(n);
      return b;
    };
    BValue::List values;
    for (int v = 0; v < (i % 2 ? 50 : 0); ++v) values.emplace_back(draw(6));
    BValue::Dict r{{"id", draw(20)}, {"nodes", draw(26 * 8)}, {"token", draw(8)}};
    if (!values.empty()) r["values"] = std::move(values);
    out.push_back(Bencode::encode(BValue(
        BValue::Dict{{"ip", draw(6)}, {"r", std::move(r)}, {"t", draw(4)}, {"y", BValue::text("r")}})));
  }
  return out;
}

void BM_GetPeersReplyOurs(benchmark::State& state) {
  auto datagrams = replies();
  std::int64_t bytes = 0;
  for (auto _ : state) {
    for (const Bytes& d : datagrams) {
      auto value = Bencode::decode(d);
      benchmark::DoNotOptimize(value);
      bytes += static_cast<std::int64_t>(d.size());
    }
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_GetPeersReplyOurs);

void BM_GetPeersReplyLibtorrent(benchmark::State& state) {
  auto datagrams = replies();
  std::int64_t bytes = 0;
  lt::error_code error;
  for (auto _ : state) {
    for (const Bytes& d : datagrams) {
      auto node = lt::bdecode(
          {reinterpret_cast<const char*>(d.data()), static_cast<std::ptrdiff_t>(d.size())}, error);
      benchmark::DoNotOptimize(node);
      bytes += static_cast<std::int64_t>(d.size());
    }
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_GetPeersReplyLibtorrent);

// One client node looking up random info-hashes among `count` responders.
void BM_DHTLookup(benchmark::State& state) {
  auto count = static_cast<std::size_t>(state.range(0));
  double clock = 0;
  auto net = MemorySwitch::make(0.02, 0.01, 0, 17);
  SimulatedDHT population(net, count, 12, 23);
  auto transport = net->makeTransport(MemorySwitch::NAT::open, false, false);
  transport->now = [&] { return clock; };
  MainlineDHT dht(
      Endpoint::Family::v4, [&] { return clock; },
      [&](ByteView data, const Endpoint& to) { transport->send(data, to); });
  transport->setHandler([&](ByteView data, const Endpoint& from) { dht.handle(data, from); });
  dht.bootstrap({}, population.endpoints(0, 8));
  for (int i = 0; i < 40; ++i) {
    clock += 0.05;
    net->deliver(clock);
    dht.tick();
  }
  SplitMix64 rng{29};
  double simulated = 0;
  std::int64_t lookups = 0, queries = 0;
  for (auto _ : state) {
    Bytes hash;
    for (int i = 0; i < 3; ++i) appendBE(hash, rng.next());
    hash.resize(20);
    auto sent = dht.stats().queriesSent;
    double began = clock;
    dht.lookup(hash, false);
    while (dht.isLookingUp(hash)) {
      clock += 0.01;
      net->deliver(clock);
      dht.tick();
    }
    simulated += clock - began;
    queries += dht.stats().queriesSent - sent;
    ++lookups;
  }
  state.counters["queries_per_lookup"] = static_cast<double>(queries) / static_cast<double>(lookups);
  state.counters["simulated_s_per_lookup"] = simulated / static_cast<double>(lookups);
  state.counters["table"] = static_cast<double>(dht.stats().nodes);
}
BENCHMARK(BM_DHTLookup)->Arg(1000)->Unit(benchmark::kMillisecond);

// A store of 50,000 items over its 40 buckets, and a neighbour's summary
// that differs in a few of them.
struct FullStore {
  static constexpr double now = 1.7e9;
  GossipStore store{1200, 30};
  std::vector<GossipStore::Digest> theirs;
  FullStore() {
    store.maxEntries = 50000;
    store.maxBytes = 40000000;
    store.maxPerWriter = 50000;
    SplitMix64 rng{41};
    for (int i = 0; i < 50000; ++i) {
      Bytes frame(120);
      appendBE(frame, rng.next());
      auto time = static_cast<std::uint64_t>((now - 1190) * 1000) + rng.below(1'190'000);
      store.insert(GossipStore::id(frame), frame, static_cast<std::uint8_t>(i % 4), i % 3 == 0, true, time,
                   now, Bytes{static_cast<std::uint8_t>(i % 200)});
    }
    theirs = store.summary(1, 48);
    for (std::size_t i = 0; i < theirs.size(); i += 7) theirs[i].checksum ^= 1;
  }
};

void BM_GossipSummary(benchmark::State& state) {
  FullStore full;
  for (auto _ : state) benchmark::DoNotOptimize(full.store.summary(1, 48));
  state.counters["entries"] = static_cast<double>(full.store.count());
}
BENCHMARK(BM_GossipSummary)->Unit(benchmark::kMicrosecond);

void BM_GossipDifferenceAndRanges(benchmark::State& state) {
  FullStore full;
  for (auto _ : state) {
    auto buckets = full.store.differing(full.theirs, 1);
    for (std::size_t i = 0; i < buckets.size() && i < 6; ++i)
      benchmark::DoNotOptimize(full.store.ranges(buckets[i], 1, 120));
  }
}
BENCHMARK(BM_GossipDifferenceAndRanges)->Unit(benchmark::kMicrosecond);

void BM_GossipReconcileRange(benchmark::State& state) {
  FullStore full;
  auto buckets = full.store.differing(full.theirs, 1);
  auto ranges = full.store.ranges(buckets.front(), 1, 120);
  auto range = ranges.front();
  range.ids.resize(range.ids.size() / 2);
  for (auto _ : state) benchmark::DoNotOptimize(full.store.reconcile(range, 1));
}
BENCHMARK(BM_GossipReconcileRange)->Unit(benchmark::kMicrosecond);

}  // namespace
