#include "TavikCore/Ledger/TallyKeys.h"

#include "TavikCore/Ledger/LedgerRules.h"

namespace tavik {

TallyKeys::TallyKeys(TallyTrust trust) : shared_(std::make_shared<Shared>()) {
  shared_->trust = std::move(trust);
}

TallyTrust TallyKeys::trust() const {
  std::lock_guard guard(shared_->lock);
  return shared_->trust;
}

void TallyKeys::setTrust(TallyTrust trust) {
  std::lock_guard guard(shared_->lock);
  shared_->trust = std::move(trust);
}

bool TallyKeys::trusts(ByteView key) const {
  std::lock_guard guard(shared_->lock);
  return shared_->trust.holds(key);
}

ArchivePolicy TallyKeys::policy(int ratingWorkBits) const {
  return LedgerRules::policy(ratingWorkBits, [shared = shared_](ByteView writer) {
    std::lock_guard guard(shared->lock);
    return shared->trust.holds(writer);
  });
}

}  // namespace tavik
