// bench-links: TavikNet
// Packets per second through a mesh node's receive path on one core: greetings
// (admission, signature check, key agreement, a signed welcome back) and link
// frames (code check, replay window, allowance, a pong back), beside the bare
// Ed25519 verification of the same hellos, the floor of greeting work.
#include <benchmark/benchmark.h>

#include "TavikNet/Mesh/MeshNode.h"
#include "TavikNet/Transport/MemorySwitch.h"

namespace {

using namespace tavik;

class CaptureTransport : public PacketTransport {
 public:
  Handler handler;
  std::uint16_t port() const override { return 6881; }
  NetworkReach reach() const override { return {}; }
  std::vector<Endpoint> localEndpoints() override { return {}; }
  void setHandler(Handler h) override { handler = std::move(h); }
  void setReachHandler(ReachHandler) override {}
  void start() override {}
  bool send(ByteView, const Endpoint&) override { return true; }
  void close() override {}
};

constexpr int benchBits = 4;

struct Greeters {
  std::vector<Identity> ids;
  std::vector<Bytes> hellos;
  Greeters() {
    for (int i = 0; i < 64; ++i) {
      Identity id = Identity::generate(benchBits);
      Handshake h;
      h.card = NodeCard{NodeRole::peer, "bench", "bench", id.nonce(), {}};
      h.exchange = LinkExchange().publicKey();
      h.linkSalt = 1;
      Bytes payload = h.encoded();
      payload.resize(400, 0);
      hellos.push_back(Wire::seal(Wire::SignedKind::hello, payload, id, 1000 + i));
      ids.push_back(id);
    }
  }
};

void GreetingDispatch(benchmark::State& state) {
  Greeters greeters;
  double clock = 0;
  auto transport = std::make_shared<CaptureTransport>();
  MeshConfig config("bench");
  config.useDHT = false;  // no public bootstrap hosts and no DNS-SD here
  config.useLAN = false;
  config.autoTick = false;
  config.powBits = benchBits;
  Identity id = Identity::generate(benchBits);
  auto node = MeshNode::make(
      id, NodeCard{NodeRole::peer, "bench", "bench", id.nonce(), {}}, config, transport,
      NodeQueue::inlineQueue(), [&] { return clock; }, [] { return 1.7e9; });
  node->start();
  std::size_t i = 0;
  for (auto _ : state) {
    clock += 1;  // every budget refills between greetings: this measures work, not refusals
    transport->handler(greeters.hellos[i % greeters.hellos.size()],
                       Endpoint::v4(0xC6336400 + static_cast<std::uint32_t>(i % 200), 4000));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["answered"] = static_cast<double>(node->defences().stats.greetingsAnswered);
}

void BareVerifyOfTheSameHellos(benchmark::State& state) {
  Greeters greeters;
  std::size_t i = 0;
  for (auto _ : state) {
    const Bytes& frame = greeters.hellos[i++ % greeters.hellos.size()];
    ByteView view(frame);
    benchmark::DoNotOptimize(Identity::verify(view.subspan(frame.size() - 64), view.first(frame.size() - 64),
                                              view.subspan(4, 32)));
  }
  state.SetItemsProcessed(state.iterations());
}

void LinkFrameDispatch(benchmark::State& state) {
  double clock = 1000;
  auto net = MemorySwitch::make(0.001, 0, 0, 1);
  auto queue = NodeQueue::inlineQueue();
  MeshConfig config("bench");
  config.useDHT = false;  // no public bootstrap hosts and no DNS-SD here
  config.useLAN = false;
  config.autoTick = false;
  config.powBits = benchBits;
  auto make = [&] {
    auto transport = net->makeTransport(MemorySwitch::NAT::open, false, false);
    transport->now = [&] { return clock; };
    Identity id = Identity::generate(benchBits);
    auto node = MeshNode::make(
        id, NodeCard{NodeRole::peer, "bench", "bench", id.nonce(), {}}, config, transport, queue,
        [&] { return clock; }, [&] { return 1.7e9 + clock; });
    node->start();
    return std::pair{node, transport};
  };
  auto [a, aTransport] = make();
  auto [b, bTransport] = make();
  a->connect({bTransport->endpoint()});
  for (int i = 0; i < 40; ++i) {
    clock += 0.05;
    net->deliver(clock);
    a->tick();
    b->tick();
  }
  if (!a->peer(b->identity().publicKey()) || !a->peer(b->identity().publicKey())->linked) {
    state.SkipWithError("the nodes did not link");
    return;
  }
  Bytes payload(8, 0);
  for (auto _ : state) {
    clock += 0.01;  // within the 200-a-second allowance
    a->sendLink(Wire::LinkKind::ping, payload, b->identity().publicKey());
    net->deliver(clock);  // b checks the ping and answers
    clock += 0.01;
    net->deliver(clock);  // a checks the pong
  }
  state.SetItemsProcessed(state.iterations() * 2);
  state.SetLabel("2 frames a ping: ping and pong");
}

BENCHMARK(GreetingDispatch);
BENCHMARK(BareVerifyOfTheSameHellos);
BENCHMARK(LinkFrameDispatch);

}  // namespace
