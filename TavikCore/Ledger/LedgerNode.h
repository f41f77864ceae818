#pragma once
// The few operations of a running node that a tally server uses: its key,
// its archive's records, recording a signed item in that archive, and
// whether the calling thread is the node's queue.
#include <functional>
#include <memory>
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikNet/Wire/GossipItem.h"

namespace tavik {

class PeerNode;

class LedgerNode {
 public:
  virtual ~LedgerNode() = default;
  virtual const Bytes& publicKey() const = 0;
  // Every archived record, handed to `done` on the node's queue.
  virtual void archivedRecords(std::function<void(std::vector<Bytes>)> done) = 0;
  // Signs the item with the node's identity and keeps it; false when refused.
  virtual bool record(const GossipItem& item) = 0;
  virtual bool onNodeQueue() const = 0;

  // The game's peer node: records go through it, the archive is its mesh node's.
  static std::shared_ptr<LedgerNode> over(std::shared_ptr<PeerNode> peer);
};

}  // namespace tavik
