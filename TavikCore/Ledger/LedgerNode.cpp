#include "TavikCore/Ledger/LedgerNode.h"

#include "TavikCore/Peer/PeerNode.h"

namespace tavik {
namespace {

class PeerLedgerNode final : public LedgerNode {
 public:
  explicit PeerLedgerNode(std::shared_ptr<PeerNode> peer) : peer_(std::move(peer)) {}
  const Bytes& publicKey() const override { return peer_->identity().publicKey(); }
  void archivedRecords(std::function<void(std::vector<Bytes>)> done) override {
    peer_->mesh().archivedRecords(std::move(done));
  }
  bool record(const GossipItem& item) override { return peer_->record(item).has_value(); }
  bool onNodeQueue() const override { return peer_->queue()->isCurrent(); }

 private:
  std::shared_ptr<PeerNode> peer_;
};

}  // namespace

std::shared_ptr<LedgerNode> LedgerNode::over(std::shared_ptr<PeerNode> peer) {
  return std::make_shared<PeerLedgerNode>(std::move(peer));
}

}  // namespace tavik
