// bench-links: TavikCore
// The ride ledger at a day's scale: tallying a day of 1,000,000 ledger
// records (open and check each, keep the newest of each slot, sum the
// course, map and rider tallies, both Merkle roots) and the Merkle root over
// the same records, beside bare SHA-256 (OpenSSL) of the same bytes, which
// bounds any hashing of them. Records are built unsigned, as the tally
// server reads its own archive without checking signatures.
#include <benchmark/benchmark.h>
#include <openssl/sha.h>

#include <vector>

#include "TavikCore/Ledger/LedgerDay.h"
#include "TavikCore/Ledger/LedgerMerkle.h"
#include "TavikCore/Ledger/LedgerTally.h"
#include "TavikCore/Ledger/RiddenMsg.h"
#include "TavikNet/Identity/NetSimulation.h"
#include "TavikNet/Mesh/MeshNode.h"
#include "TavikWire/Messages/GameTopic.h"
#include "TavikWire/Messages/JSONWire.h"
#include "TavikWire/Messages/ResultMsg.h"

namespace {

using namespace tavik;

constexpr std::int64_t day = 20000;
constexpr int writers = 2000;

Bytes signedItem(const Identity& writer, GameTopic topic, Bytes body, std::uint64_t timeMs) {
  GossipItem item;
  item.topic = GameTopics::raw(topic);
  item.scope.rawValue = GossipItem::Scope::everywhere | GossipItem::Scope::durable;
  item.body = std::move(body);
  return MeshNode::sign(item, writer, timeMs);
}

// Per writer: ridden courses on 50 maps and results of races, 500 records.
const std::vector<Bytes>& dayOfRecords(std::size_t count) {
  static std::vector<Bytes> records;
  if (records.size() == count) return records;
  records.clear();
  NetSimulation::skipCrypto = true;
  const double noon = LedgerDay::start(day) + 43200;
  const std::size_t perWriter = (count + writers - 1) / writers;
  for (int w = 0; w < writers && records.size() < count; ++w) {
    Identity::Seed seed{};
    seed[0] = static_cast<std::uint8_t>(w);
    seed[1] = static_cast<std::uint8_t>(w >> 8);
    const Identity id(seed, 0);
    for (std::size_t k = 0; k < perWriter && records.size() < count; ++k) {
      const auto time = static_cast<std::uint64_t>((noon + static_cast<double>(k)) * 1000);
      if (k % 5 == 4) {
        ResultMsg r;
        r.race = k + 1;
        r.map = "harbour";
        r.mode = "Scratch race";
        r.time = 600.0 + w;
        r.place = w % 40 + 1;
        records.push_back(signedItem(id, GameTopic::result, JSONWire::encode(r), time));
      } else {
        RiddenMsg m{"map-" + std::to_string(k % 50),
                    "course-" + std::to_string(k / 50),
                    "0123456789abcdef",
                    3,
                    7,
                    42000,
                    {day},
                    RideProof{20000, 2400, 2, std::string(64, 'a'), noon},
                    0};
        records.push_back(signedItem(id, GameTopic::ridden, JSONWire::encode(m), time));
      }
    }
  }
  NetSimulation::skipCrypto = false;
  return records;
}

void BM_TallyDay(benchmark::State& state) {
  const auto& records = dayOfRecords(static_cast<std::size_t>(state.range(0)));
  const RatingWitness witness;
  for (auto _ : state) {
    auto result = LedgerTally::tally(records, witness, day, std::nullopt, {}, false, 0);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MerkleRoot(benchmark::State& state) {
  const auto& records = dayOfRecords(static_cast<std::size_t>(state.range(0)));
  std::int64_t bytes = 0;
  for (const Bytes& r : records) bytes += static_cast<std::int64_t>(r.size());
  for (auto _ : state) benchmark::DoNotOptimize(LedgerMerkle::root(records));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_BareSHA256(benchmark::State& state) {
  const auto& records = dayOfRecords(static_cast<std::size_t>(state.range(0)));
  std::int64_t bytes = 0;
  for (const Bytes& r : records) bytes += static_cast<std::int64_t>(r.size());
  unsigned char digest[SHA256_DIGEST_LENGTH];
  for (auto _ : state) {
    for (const Bytes& r : records) SHA256(r.data(), r.size(), digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * bytes);
}

BENCHMARK(BM_TallyDay)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MerkleRoot)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSHA256)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
