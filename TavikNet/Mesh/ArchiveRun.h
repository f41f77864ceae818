#pragma once
// The state of a node's record archive between the node's start and stop:
// its policy and role, the record store and its log on disk, the budgets
// that pace its traffic, and the tables of offers, wants, fetches and offer
// sessions that the node's archive steps share. One run per node, used only
// on the node queue.
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "TavikNet/Archive/ArchiveLog.h"
#include "TavikNet/Archive/ArchivePolicy.h"
#include "TavikNet/Archive/ArchiveStatus.h"
#include "TavikNet/Archive/ArchiveSync.h"
#include "TavikNet/Bytes/BytesHash.h"
#include "TavikNet/Rate/RateTable.h"

namespace tavik {

struct ArchiveRun {
  static constexpr std::size_t earlyMax = 1000;
  static constexpr std::int64_t peerTableSize = 8192;

  struct Fetch {
    int tries = 0;
    std::optional<Bytes> asked;  // none while waiting to be asked
    double at = 0;
  };

  struct Waiting {
    Bytes from;
    std::vector<ArchiveSlot> slots;
    ArchiveSlotMap<std::uint64_t> versions;
  };

  struct Session {
    double nextOffer = 0;
    double busyUntil = -1e9;
    ArchiveSlotMap<double> offered;
    std::vector<ArchiveSlot> sending;
  };

  struct Fresh {
    std::uint64_t version = 0;
    std::optional<Bytes> from;
  };

  using PeerRates = RateTable<Bytes, BytesHash>;

  std::optional<ArchivePolicy> policy;
  bool server = false;
  ArchiveBudgets budgets;
  bool started = false;
  ArchiveStore store;
  std::unique_ptr<ArchiveLog> log;
  std::vector<Bytes> early;
  std::unordered_map<Bytes, ArchiveSlotMap<double>, BytesHash> awaiting;
  std::unordered_map<Bytes, std::unordered_map<std::uint8_t, double>, BytesHash> busyFrom;
  ArchiveSlotMap<Fetch> fetches;
  TokenBucket sendBucket;
  TokenBucket intake;
  PeerRates intakeLink;
  TokenBucket serve;
  PeerRates serveLink;
  std::vector<Waiting> waiting;
  ArchiveSlotMap<Fresh> fresh;
  double lastInventory = 0;
  ArchiveSlotMap<std::uint64_t> refused;
  ArchiveSlotMap<std::uint64_t> expected;
  ArchiveSync sync;
  std::unordered_map<Bytes, Session, BytesHash> sessions;
  bool acksDirty = false;
  ArchiveStatus stats;
  double lastTidy = 0;
  double lastFlush = 0;

  ArchiveRun(std::optional<ArchivePolicy> policy, bool server, double now);

  // A uniform draw from a closed range, from the secure random source.
  static double draw(const ArchiveBudgets::Range& range);
  // Notes a newly stored record for the next inventory, within its cap.
  void noteFresh(const ArchiveStore::Entry& entry, const std::optional<Bytes>& from);
  std::optional<ArchivePolicy::Opened> open(ByteView raw) const {
    return policy ? policy->open(raw) : std::nullopt;
  }
};

}  // namespace tavik
