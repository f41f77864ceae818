// bench-links: TavikNet
// A simulated mesh on the in-memory switch: N nodes, each greeting three
// earlier open nodes, a quarter behind restricted NATs. Reports the simulated
// seconds until every seed link is up on both sides, the datagrams that took,
// the wall time of the run, and the heap each node holds once linked.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <set>

#include "TavikNet/Mesh/MeshNode.h"
#include "TavikNet/Transport/MemorySwitch.h"

namespace {

using namespace tavik;

struct ScaleRun {
  double clock = 0;
  std::shared_ptr<MemorySwitch> net = MemorySwitch::make(0.02, 0.005, 0, 11);
  std::shared_ptr<NodeQueue> queue = NodeQueue::inlineQueue();
  std::vector<std::shared_ptr<MeshNode>> nodes;
  std::vector<std::shared_ptr<MemoryTransport>> transports;
  std::vector<std::vector<std::size_t>> seeds;

  explicit ScaleRun(std::size_t count) {
    MeshConfig config("scale");
    config.useDHT = false;  // no public bootstrap hosts and no DNS-SD here
    config.useLAN = false;
    config.autoTick = false;
    config.powBits = 4;
    SplitMix64 rng{5};
    for (std::size_t i = 0; i < count; ++i) {
      auto transport = net->makeTransport(
          i % 4 == 3 ? MemorySwitch::NAT::restricted : MemorySwitch::NAT::open, false, false);
      transport->now = [this] { return clock; };
      Identity id = Identity::generate(4);
      auto node = MeshNode::make(
          id, NodeCard{NodeRole::peer, "scale", "bench", id.nonce(), {}}, config, transport, queue,
          [this] { return clock; }, [this] { return 1.7e9 + clock; });
      node->start();
      std::set<std::size_t> chosen;
      std::size_t eligible = i - i / 4;
      while (chosen.size() < std::min<std::size_t>(3, eligible)) {
        std::size_t j = rng.below(i);
        if (j % 4 != 3) chosen.insert(j);
      }
      std::vector<Endpoint> endpoints;
      for (std::size_t j : chosen) endpoints.push_back(transports[j]->endpoint());
      node->connect(endpoints);
      nodes.push_back(node);
      transports.push_back(transport);
      seeds.emplace_back(chosen.begin(), chosen.end());
    }
  }

  bool converged() const {
    for (std::size_t i = 0; i < nodes.size(); ++i)
      for (std::size_t j : seeds[i]) {
        auto there = nodes[i]->peer(nodes[j]->identity().publicKey());
        auto back = nodes[j]->peer(nodes[i]->identity().publicKey());
        if (!there || !there->linked || !back || !back->linked) return false;
      }
    return true;
  }

  double runUntilConverged(double limit) {
    while (clock < limit) {
      clock += 0.05;
      net->deliver(clock);
      for (auto& node : nodes) node->tick();
      if (converged()) return clock;
    }
    return -1;
  }
};

void MeshConvergence(benchmark::State& state) {
  auto count = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    std::size_t before = mallinfo2().uordblks;
    ScaleRun run(count);
    double seconds = run.runUntilConverged(60);
    std::size_t after = mallinfo2().uordblks;
    state.counters["sim_seconds"] = seconds;
    state.counters["datagrams"] = static_cast<double>(run.net->stats().delivered);
    state.counters["datagrams_per_node"] = static_cast<double>(run.net->stats().delivered) / count;
    state.counters["heap_KiB_per_node"] = static_cast<double>(after - before) / 1024.0 / count;
  }
}

BENCHMARK(MeshConvergence)->Arg(100)->Arg(300)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
