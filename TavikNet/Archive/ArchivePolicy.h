#pragma once
// What an archive keeps and the numbers that bound it. The policy is the one
// gate through which raw record bytes enter the archive's logic: `open`
// classifies a signed item and names its slot. Its rules are plain values,
// copied with the policy and called on the node's queue (and, while an
// archive loads, on helper threads), so they must depend on their arguments
// alone.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "TavikNet/Archive/ArchiveStore.h"
#include "TavikNet/Wire/GossipItem.h"

namespace tavik {

struct ArchiveLimits {
  std::int64_t maxRecord = 1100;
  double maxAhead = 600.0;
  std::int64_t perWriter = 5000;
  std::int64_t perExempt = 2000000;
  std::int64_t maxRecords = 20000000;
  std::int64_t maxBytes = 8000000000;
  std::int64_t outboxMax = 10000;
  std::map<std::uint8_t, std::int64_t> outboxPerTopic;
  friend bool operator==(const ArchiveLimits&, const ArchiveLimits&) = default;
};

struct ArchiveBudgets {
  // A closed range of seconds (or factors) from which waits are drawn.
  struct Range {
    double lower = 0;
    double upper = 0;
    friend bool operator==(const Range&, const Range&) = default;
  };

  double intakePerSecond = 200.0;
  double intakePerLink = 20.0;
  std::int64_t maxWaitingOffers = 64;
  double servePerSecond = 100.0;
  double servePerLink = 20.0;
  std::int64_t offerSize = 40;
  double clientPacketsPerSecond = 5.0;
  Range offerWait{10.0, 90.0};
  Range busyStretch{1.0, 1.5};
  double offerGap = 5.0;
  double reofferAfter = 120.0;
  std::int64_t settleCopies = 2;
  double settleAlone = 604800.0;
  double fetchTimeout = 10.0;
  double inventoryEvery = 5.0;
  std::int64_t inventoryPackets = 25;
  double antiEntropyEvery = 60.0;
  double firstSync = 5.0;
  std::int64_t catchUpWindow = 4;
  double catchUpPerSecond = 20.0;
  std::int64_t catchUpSources = 3;
  std::int64_t getSize = 16;
  double requestTimeout = 5.0;
  double awaitFor = 120.0;
  friend bool operator==(const ArchiveBudgets&, const ArchiveBudgets&) = default;
};

struct ArchivePolicy {
  // Names what a record is about; nothing refuses the record.
  using SubjectRule = std::function<std::optional<Bytes>(std::uint8_t topic, ByteView body, ByteView writer)>;

  struct Opened {
    ArchiveStore::Record record;
    ArchiveSlot slot;
    GossipItem item;
  };

  std::set<std::uint8_t> topics;
  SubjectRule subject;
  ArchiveStore::ExemptRule exempt;  // empty: no writer is exempt
  ArchiveLimits limits;
  ArchiveBudgets budgets;

  ArchivePolicy(std::set<std::uint8_t> topics, SubjectRule subject)
      : topics(std::move(topics)), subject(std::move(subject)) {}

  // The record, its slot and item of a raw signed item, or nothing. The
  // signature is not checked here: that is the receiver's duty.
  std::optional<Opened> open(ByteView raw) const;
  // `open` of each record whose signature also verifies and, when `writer`
  // is given, whose writer it is; nothing in the place of any other. The
  // work is shared among the machine's cores, and the answer keeps the
  // input's order.
  std::vector<std::optional<Opened>> openVerified(const std::vector<Bytes>& raws,
                                                  const std::optional<Bytes>& writer) const;
};

}  // namespace tavik
