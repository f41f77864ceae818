#pragma once
// A node's memory of gossip items: the ids it has seen lately, the durable
// items it keeps for a while in time buckets within count, byte and
// per-writer limits, and the summaries, id ranges and wants with which
// neighbours find and mend the gaps between their stores. A plain value with
// no clock of its own: callers pass the wall-clock time in seconds.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikNet/Bytes/BytesHash.h"

namespace tavik {

class GossipStore {
 public:
  static constexpr std::size_t idSize = 8;
  using ID = Bytes;  // 8 bytes; compared as unsigned byte strings
  static const ID& firstID();
  static const ID& lastID();

  struct Entry {
    Bytes raw;
    std::uint8_t channel = 0;
    bool everywhere = false;
    std::uint64_t time = 0;
    Bytes writer;
  };
  struct Digest {
    std::uint32_t bucket = 0;
    std::uint16_t count = 0;
    std::uint64_t checksum = 0;
    friend bool operator==(const Digest&, const Digest&) = default;
  };
  struct IDRange {
    std::uint32_t bucket = 0;
    ID from;
    ID upTo;
    std::vector<ID> ids;
    bool covers(const ID& id) const;
    friend bool operator==(const IDRange&, const IDRange&) = default;
  };
  struct Summary {
    std::uint8_t channel = 0;
    std::vector<Digest> digests;
    friend bool operator==(const Summary&, const Summary&) = default;
  };
  struct Range {
    std::uint8_t channel = 0;
    IDRange range;
    friend bool operator==(const Range&, const Range&) = default;
  };
  struct Reconciled {
    std::vector<ID> send;
    std::vector<ID> want;
  };

  GossipStore(double keep, double bucketSeconds) : keep(keep), bucketSeconds(bucketSeconds) {}

  double keep;
  double bucketSeconds;
  double maxAhead = 120;
  std::int64_t maxEntries = 5000;
  std::int64_t maxPerWriter = 100;
  std::int64_t maxBytes = 4000000;

  static ID id(ByteView frame);

  // False only when the id was seen before; a new item refused by a limit is
  // still remembered as seen.
  bool insert(const ID& id, ByteView raw, std::uint8_t channel, bool everywhere, bool durable,
              std::uint64_t time, double now, const Bytes& writer);
  bool contains(const ID& id) const { return seen_.contains(id); }
  std::optional<Bytes> raw(const ID& id) const;
  std::int64_t count() const { return static_cast<std::int64_t>(entries_.size()); }
  std::int64_t bytes() const { return bytes_; }
  void prune(double now);

  std::vector<Digest> summary(std::uint8_t channel, std::size_t limit) const;
  std::vector<std::uint32_t> differing(const std::vector<Digest>& theirs, std::uint8_t channel) const;
  std::vector<ID> ids(std::uint32_t bucket, std::uint8_t channel) const;
  std::vector<IDRange> ranges(std::uint32_t bucket, std::uint8_t channel, std::size_t size) const;
  Reconciled reconcile(const IDRange& theirs, std::uint8_t channel) const;

  // The three reconciliation messages.
  static constexpr std::size_t maxSummaryDigests = 80;
  static Bytes encode(const std::vector<Digest>& summary, std::uint8_t channel);
  static std::optional<Summary> decodeSummary(ByteView bytes);
  static Bytes encode(const IDRange& range, std::uint8_t channel);
  static std::optional<Range> decodeRange(ByteView bytes);
  static Bytes encodeWanted(const std::vector<ID>& ids, std::size_t limit);
  static std::vector<ID> decodeWanted(ByteView bytes);

 private:
  // What a bucket's summaries and ranges need of each entry, kept beside
  // its id so they walk a bucket without looking every entry up.
  struct Visibility {
    std::uint8_t channel;
    bool everywhere;
  };
  std::uint32_t bucketOf(std::uint64_t time) const;
  static bool isVisible(const Visibility& v, std::uint8_t channel) {
    return v.everywhere || v.channel == channel;
  }
  void remove(const ID& id);

  std::unordered_map<Bytes, std::int64_t, BytesHash> perWriter_;
  std::int64_t bytes_ = 0;
  std::unordered_map<ID, double, BytesHash> seen_;
  std::unordered_map<ID, Entry, BytesHash> entries_;
  std::map<std::uint32_t, std::map<ID, Visibility>> buckets_;
};

}  // namespace tavik
