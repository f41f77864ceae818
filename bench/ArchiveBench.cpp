// bench-links: TavikNet
// The record archive at scale. Start-up: a server loading a log of 1,000,000
// signed records (read, open, verify every signature, insert in file order)
// beside a bare read of the same file and the bare Ed25519 verify rate of
// OpenSSL on all cores, which bounds any start. Store: one insert and one
// remove in a store that holds 1,000,000 or 20,000,000 records, with the
// memory the store takes per record.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <openssl/evp.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "TavikNet/Archive/ArchiveLog.h"
#include "TavikNet/Mesh/MeshNode.h"
#include "TavikNet/Transport/MemorySwitch.h"

namespace {

using namespace tavik;

constexpr std::uint8_t topic = 7;
constexpr int writerCount = 256;

unsigned cores() {
  return std::max(1u, std::thread::hardware_concurrency());
}

template <class Work>
void onAllCores(std::size_t n, const Work& work) {
  std::vector<std::jthread> pool;
  std::size_t share = (n + cores() - 1) / cores();
  for (unsigned t = 0; t < cores(); ++t)
    pool.emplace_back([&, t] {
      for (std::size_t i = t * share; i < std::min(n, (t + 1) * share); ++i) work(i);
    });
}

ArchivePolicy benchPolicy() {
  ArchivePolicy policy({topic}, [](std::uint8_t, ByteView body, ByteView) {
    return std::optional<Bytes>(Bytes(body.begin(), body.end()));
  });
  policy.limits.perWriter = 1 << 30;
  return policy;
}

Identity writer(int i) {
  Identity::Seed seed{};
  seed.fill(static_cast<std::uint8_t>(i));
  seed[1] = static_cast<std::uint8_t>(i >> 8);
  return Identity(seed, 0);
}

// A network folder holding `count` signed records of 256 writers, made once.
struct LogFixture {
  std::filesystem::path base;
  std::filesystem::path file;
  std::size_t count = 0;

  explicit LogFixture(std::size_t n) : count(n) {
    std::string name = (std::filesystem::temp_directory_path() / "tavik-archive-bench-XXXXXX").string();
    base = mkdtemp(name.data());
    std::vector<Identity> writers;
    for (int w = 0; w < writerCount; ++w) writers.push_back(writer(w));
    std::vector<Bytes> records(n);
    onAllCores(n, [&](std::size_t i) {
      GossipItem item;
      item.topic = topic;
      item.scope.rawValue = GossipItem::Scope::everywhere | GossipItem::Scope::durable;
      item.body = toBytes("result-" + std::to_string(i) + std::string(40, 'x'));
      records[i] =
          Wire::seal(Wire::SignedKind::item, item.encoded(), writers[i % writerCount], 1700000000000 + i);
    });
    ArchiveLog log(base, "bench");
    for (const Bytes& r : records) log.append(r);
    log.close();
    file = ArchiveLog::folder(base, "bench") / "records.log";
  }
  ~LogFixture() { std::filesystem::remove_all(base); }
};

// One fixture at a time: each holds its folder until the next size is asked for.
LogFixture& logFixture(std::size_t n) {
  static std::unique_ptr<LogFixture> fixture;
  if (!fixture || fixture->count != n) {
    fixture.reset();
    fixture = std::make_unique<LogFixture>(n);
  }
  return *fixture;
}

void ArchiveStartServer(benchmark::State& state) {
  LogFixture& fixture = logFixture(static_cast<std::size_t>(state.range(0)));
  auto net = MemorySwitch::make(0, 0, 0, 1);
  Identity self = writer(9999);
  std::size_t loaded = 0;
  for (auto _ : state) {
    MeshConfig config("bench");
    config.autoTick = false;
    config.useDHT = false;
    config.useLAN = false;
    config.archive = benchPolicy();
    config.archives = true;
    config.archiveDirectory = fixture.base;
    NodeCard card{NodeRole::peer, "bench", "bench", 0, {}};
    auto node = MeshNode::make(
        self, card, config, net->makeTransport(MemorySwitch::NAT::open, false, false),
        NodeQueue::inlineQueue(), [] { return 1.0; }, [] { return 1.7e9; });
    node->start();
    state.PauseTiming();
    node->archivedEntries([&](std::vector<ArchiveStore::Entry> e) { loaded = e.size(); });
    node->stop();
    node.reset();
    state.ResumeTiming();
  }
  if (loaded != fixture.count) state.SkipWithError("not every record loaded");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * fixture.count));
}

void RawFileRead(benchmark::State& state) {
  LogFixture& fixture = logFixture(static_cast<std::size_t>(state.range(0)));
  auto size = std::filesystem::file_size(fixture.file);
  for (auto _ : state) {
    Bytes data(size);
    int fd = ::open(fixture.file.c_str(), O_RDONLY);
    std::size_t done = 0;
    while (done < size) {
      ssize_t got = ::read(fd, data.data() + done, size - done);
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    benchmark::DoNotOptimize(data.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * fixture.count));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void ArchiveLogRead(benchmark::State& state) {
  LogFixture& fixture = logFixture(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ArchiveLog::read(fixture.file.parent_path()).records.size());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * fixture.count));
}

void BareEd25519VerifyAllCores(benchmark::State& state) {
  LogFixture& fixture = logFixture(static_cast<std::size_t>(state.range(0)));
  auto records = ArchiveLog::read(fixture.file.parent_path()).records;
  std::vector<Wire::Signed> frames(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) frames[i] = *Wire::peek(records[i]);
  for (auto _ : state) {
    std::atomic<std::size_t> good{0};
    onAllCores(records.size(), [&](std::size_t i) {
      const Bytes& raw = records[i];
      EVP_PKEY* key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, frames[i].sender.data(),
                                                  frames[i].sender.size());
      EVP_MD_CTX* context = EVP_MD_CTX_new();
      EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, key);
      int ok = EVP_DigestVerify(context, raw.data() + raw.size() - 64, 64, raw.data(), raw.size() - 64);
      EVP_MD_CTX_free(context);
      EVP_PKEY_free(key);
      good.fetch_add(ok == 1, std::memory_order_relaxed);
    });
    benchmark::DoNotOptimize(good.load());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * records.size()));
  state.counters["threads"] = cores();
}

// A store of n records of 120 raw bytes by 4096 writers, with the heap bytes
// it took per record.
struct StoreFixture {
  ArchiveStore store;
  std::vector<std::pair<ArchiveSlot, ArchiveStore::Record>> spare;
  double bytesPerRecord = 0;

  explicit StoreFixture(std::size_t n) {
    store.maxPerWriter = 1 << 30;
    std::vector<Bytes> writers;
    for (int w = 0; w < 4096; ++w) writers.push_back(Bytes(32, static_cast<std::uint8_t>(w)));
    for (int w = 0; w < 4096; ++w) writers[w][1] = static_cast<std::uint8_t>(w >> 8);
    std::mt19937_64 rng(5);
    auto make = [&](std::uint64_t i) {
      Bytes raw(120);
      for (std::size_t b = 0; b < raw.size(); b += 8) {
        std::uint64_t v = rng();
        std::memcpy(raw.data() + b, &v, 8);
      }
      return std::pair{ArchiveSlot{rng(), rng()},
                       ArchiveStore::Record(std::move(raw), writers[i % 4096], topic, i)};
    };
    malloc_trim(0);
    auto before = mallinfo2().uordblks;
    for (std::uint64_t i = 0; i < n; ++i) {
      auto [slot, record] = make(i);
      store.insert(std::move(record), slot);
    }
    bytesPerRecord = static_cast<double>(mallinfo2().uordblks - before) / static_cast<double>(n);
    for (std::uint64_t i = 0; i < 4096; ++i) spare.push_back(make(n + i));
  }
};

StoreFixture& storeFixture(std::size_t n) {
  static std::unique_ptr<StoreFixture> fixture;
  static std::size_t size = 0;
  if (size != n) {
    fixture.reset();
    fixture = std::make_unique<StoreFixture>(n);
    size = n;
  }
  return *fixture;
}

void StoreInsertRemove(benchmark::State& state) {
  StoreFixture& f = storeFixture(static_cast<std::size_t>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [slot, record] = f.spare[i++ % f.spare.size()];
    benchmark::DoNotOptimize(f.store.insert(record, slot));
    benchmark::DoNotOptimize(f.store.remove(slot));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.counters["bytesPerRecord"] = f.bytesPerRecord;
  state.counters["records"] = static_cast<double>(f.store.count());
}

// Grouped by size, so that each log is made once.
BENCHMARK(ArchiveStartServer)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ArchiveLogRead)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(RawFileRead)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BareEd25519VerifyAllCores)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(ArchiveStartServer)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ArchiveLogRead)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(RawFileRead)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BareEd25519VerifyAllCores)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(StoreInsertRemove)->Arg(1000000)->Arg(20000000)->Unit(benchmark::kMicrosecond);

}  // namespace
