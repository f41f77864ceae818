#pragma once
// The archive's news for the world outside the node: the counters carried in
// every mesh snapshot, and the events handed to the node's archive hook.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "TavikNet/Wire/GossipItem.h"

namespace tavik {

struct ArchiveStatus {
  bool enabled = false;
  bool server = false;
  std::int64_t stored = 0;
  std::int64_t bytes = 0;
  std::int64_t outboxPending = 0;
  std::int64_t outboxDelivered = 0;
  std::int64_t archivePeers = 0;
  std::int64_t waitingOffers = 0;
  std::int64_t received = 0;
  std::int64_t refused = 0;
  std::int64_t wanted = 0;
  std::int64_t served = 0;
  bool syncing = false;
  std::int64_t syncSources = 0;
  std::int64_t syncQueued = 0;
  std::int64_t syncInFlight = 0;
  std::int64_t syncPulled = 0;
  std::int64_t syncRounds = 0;
  std::int64_t syncMostInFlight = 0;
  std::int64_t busySent = 0;
  std::int64_t busyReceived = 0;
  bool diskError = false;
  std::int64_t diskBytes = 0;
  std::map<std::uint8_t, std::int64_t> byTopic;
  std::int64_t writers = 0;
  friend bool operator==(const ArchiveStatus&, const ArchiveStatus&) = default;
};

struct ArchiveEvent {
  enum class Kind { archived, delivered };
  Kind kind = Kind::archived;
  // archived: a record reached the owner through the archive.
  Bytes raw;
  std::optional<GossipItem> item;
  Bytes writer;
  std::uint64_t time = 0;
  // delivered: an archive server newly acknowledged own records.
  std::vector<Bytes> ids;
  Bytes by;

  static ArchiveEvent archived(Bytes raw, GossipItem item, Bytes writer, std::uint64_t time) {
    ArchiveEvent e;
    e.raw = std::move(raw);
    e.item = std::move(item);
    e.writer = std::move(writer);
    e.time = time;
    return e;
  }
  static ArchiveEvent delivered(std::vector<Bytes> ids, Bytes by) {
    ArchiveEvent e;
    e.kind = Kind::delivered;
    e.ids = std::move(ids);
    e.by = std::move(by);
    return e;
  }
};

}  // namespace tavik
