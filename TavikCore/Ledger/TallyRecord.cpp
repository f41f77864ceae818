#include "TavikCore/Ledger/TallyRecord.h"

#include "TavikNet/Gossip/GossipStore.h"

namespace tavik {

Bytes TallyRecord::id() const {
  return GossipStore::id(raw);
}

}  // namespace tavik
