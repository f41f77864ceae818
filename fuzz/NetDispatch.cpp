// fuzz-links: TavikNet
// A mesh node's whole receive path over any datagram: classification, frame
// parsing, handshake decoding, greeting admission and link-frame checks must
// take anything without crashing or growing without bound.
#include <memory>

#include "TavikNet/Mesh/MeshNode.h"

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

struct Target {
  double clock = 0;
  std::shared_ptr<CaptureTransport> transport = std::make_shared<CaptureTransport>();
  std::shared_ptr<MeshNode> node;
  Target() {
    MeshConfig config("fuzz");
    config.useDHT = false;  // no public bootstrap hosts and no DNS-SD here
    config.useLAN = false;
    config.autoTick = false;
    config.powBits = 0;  // let greetings reach the deeper steps
    Identity::Seed seed{};
    seed.fill(1);
    node = MeshNode::make(
        Identity(seed, 0), NodeCard{NodeRole::peer, "fuzz", "fuzz", 0, {}}, config, transport,
        NodeQueue::inlineQueue(), [this] { return clock; }, [] { return 1.7e9; });
    node->start();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Target target;
  target.clock += 0.01;
  ByteView bytes(data, size);
  Endpoint from = Endpoint::v4(0xC6336400 + (size % 7), 4000);
  target.transport->handler(bytes, from);
  target.node->tick();
  return 0;
}
