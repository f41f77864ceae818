#include "TavikCore/Ledger/LedgerNode.h"

#include "TavikNet/Mesh/MeshNode.h"

namespace tavik {
namespace {

class MeshLedgerNode final : public LedgerNode {
 public:
  explicit MeshLedgerNode(std::shared_ptr<MeshNode> mesh) : mesh_(std::move(mesh)) {}
  const Bytes& publicKey() const override { return mesh_->identity().publicKey(); }
  void archivedRecords(std::function<void(std::vector<Bytes>)> done) override {
    mesh_->archivedRecords(std::move(done));
  }
  bool record(const GossipItem& item) override { return mesh_->record(item).has_value(); }
  bool onNodeQueue() const override { return mesh_->queue()->isCurrent(); }

 private:
  std::shared_ptr<MeshNode> mesh_;
};

}  // namespace

std::shared_ptr<LedgerNode> LedgerNode::over(std::shared_ptr<MeshNode> mesh) {
  return std::make_shared<MeshLedgerNode>(std::move(mesh));
}

}  // namespace tavik
