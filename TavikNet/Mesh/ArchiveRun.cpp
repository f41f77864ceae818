#include "TavikNet/Mesh/ArchiveRun.h"

#include <algorithm>

#include "TavikFoundation/Crypto/Crypto.h"

namespace tavik {

namespace {

TokenBucket fullBucket(double rate, double now) {
  return TokenBucket(rate, std::max(rate, 1.0), now);
}

ArchiveBudgets budgetsOf(const std::optional<ArchivePolicy>& policy) {
  return policy ? policy->budgets : ArchiveBudgets();
}

}  // namespace

ArchiveRun::ArchiveRun(std::optional<ArchivePolicy> policy, bool server, double now)
    : policy(std::move(policy)),
      server(server && this->policy.has_value()),
      budgets(budgetsOf(this->policy)),
      sendBucket(fullBucket(budgets.clientPacketsPerSecond, now)),
      intake(fullBucket(budgets.intakePerSecond, now)),
      intakeLink(budgets.intakePerLink, std::max(budgets.intakePerLink, 1.0), peerTableSize),
      serve(fullBucket(budgets.servePerSecond, now)),
      serveLink(budgets.servePerLink, std::max(budgets.servePerLink, 1.0), peerTableSize),
      lastInventory(now) {
  double burst =
      std::max(1.0, std::min(budgets.catchUpPerSecond, static_cast<double>(budgets.catchUpWindow)));
  sync.rate = TokenBucket(budgets.catchUpPerSecond, burst, now);
  sync.nextRound = now + budgets.firstSync;
}

double ArchiveRun::draw(const ArchiveBudgets::Range& range) {
  // 53 random bits over 2^53 - 1 steps, so that both ends can come up.
  std::uint64_t bits = readBE<std::uint64_t>(crypto::randomBytes(8), 0) >> 11;
  double unit = static_cast<double>(bits) / static_cast<double>((std::uint64_t{1} << 53) - 1);
  return range.lower + (range.upper - range.lower) * unit;
}

void ArchiveRun::noteFresh(const ArchiveStore::Entry& entry, const std::optional<Bytes>& from) {
  auto cap = static_cast<std::size_t>(std::max<std::int64_t>(0, budgets.inventoryPackets * 40 * 2));
  if (fresh.size() >= cap && !fresh.contains(entry.slot)) return;
  fresh[entry.slot] = Fresh{entry.version, from};
}

}  // namespace tavik
