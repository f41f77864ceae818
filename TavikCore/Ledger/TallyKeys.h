#pragma once
// The tally trust shared between a tally server, its node's archive policy
// and whoever updates the trusted keys, under a lock of its own. Copies
// share one trust.
#include <memory>
#include <mutex>

#include "TavikCore/Ledger/TallyBook.h"
#include "TavikNet/Archive/ArchivePolicy.h"

namespace tavik {

class TallyKeys {
 public:
  explicit TallyKeys(TallyTrust trust);
  TallyTrust trust() const;
  void setTrust(TallyTrust trust);
  bool trusts(ByteView key) const;
  // The ledger's keep rules with the trusted keys as exempt writers, asked
  // at each call.
  ArchivePolicy policy(int ratingWorkBits) const;

 private:
  struct Shared {
    mutable std::mutex lock;
    TallyTrust trust;
  };
  std::shared_ptr<Shared> shared_;
};

}  // namespace tavik
