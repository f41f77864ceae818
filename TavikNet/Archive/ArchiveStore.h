#pragma once
// The in-memory half of an archive: one record per slot, the newest version
// winning, within count, size and per-writer limits. A three-level digest
// tree over the slots (16 top buckets, 256 middle, 4096 leaves) is kept up to
// date on every change, so two archives find their differences by comparing
// a few digests. On a client the store is the outbox of the node's own
// records and also remembers which archive servers took each one.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "TavikNet/Archive/ArchiveSlot.h"
#include "TavikNet/Bytes/BytesHash.h"

namespace tavik {

class ArchiveStore {
 public:
  static constexpr int leafCount = 4096;

  struct Record {
    Bytes raw;     // the whole signed item frame
    Bytes id;      // first 8 bytes of SHA-256 of raw
    Bytes writer;  // the signer's public key
    std::uint8_t topic = 0;
    std::uint64_t time = 0;  // signed wall-clock milliseconds: the version

    Record() = default;
    Record(Bytes raw, Bytes writer, std::uint8_t topic, std::uint64_t time);
    static Bytes idOf(ByteView raw);
    // A later time wins; at equal times the greater id.
    bool isNewer(const Record& other) const;
    friend bool operator==(const Record&, const Record&) = default;
  };

  struct Digest {
    std::uint32_t count = 0;
    std::uint64_t sum = 0;
    friend bool operator==(const Digest&, const Digest&) = default;
  };

  struct Entry {
    ArchiveSlot slot;
    std::uint64_t version = 0;
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  struct Delivery {
    std::map<Bytes, double> takenBy;  // peer key -> wall-clock seconds
    double lastOffered = 0;           // wall-clock seconds, 0 for never
    friend bool operator==(const Delivery&, const Delivery&) = default;
  };

  struct Outcome {
    enum class Kind { stored, held, writerFull, full };
    Kind kind = Kind::held;
    bool replaced = false;
    bool isStored() const { return kind == Kind::stored; }
    friend bool operator==(const Outcome&, const Outcome&) = default;
  };

  struct Page {
    std::vector<Entry> entries;
    bool more = false;
  };

  struct Comparison {
    std::vector<ArchiveSlot> want;
    std::vector<Entry> offer;
  };

  using ExemptRule = std::function<bool(ByteView writer)>;

  std::int64_t maxPerWriter = 5000;
  std::int64_t maxRecords = 20000000;
  ExemptRule exempt;
  std::int64_t maxPerExempt = 2000000;
  std::int64_t maxBytes = 8000000000;
  bool tracksDeliveries = false;

  ArchiveStore();

  // Queries.
  std::int64_t count() const { return static_cast<std::int64_t>(held_.size()); }
  std::int64_t writerCount() const { return static_cast<std::int64_t>(perWriter_.size()); }
  bool isEmpty() const { return held_.empty(); }
  std::int64_t bytes() const { return bytes_; }
  const std::map<std::uint8_t, std::int64_t>& perTopic() const { return perTopic_; }
  const std::unordered_map<Bytes, std::int64_t, BytesHash>& perWriter() const { return perWriter_; }
  const Record* record(const ArchiveSlot& slot) const;
  bool holds(const ArchiveSlot& slot) const { return held_.contains(slot); }
  std::vector<ArchiveSlot> slots() const;
  std::vector<Record> records() const;
  // Calls the visitor with every held slot and record, in no fixed order.
  void forEach(const std::function<void(const ArchiveSlot&, const Record&)>& visit) const;
  std::optional<ArchiveSlot> slot(ByteView id) const;
  Digest root() const;
  std::optional<std::array<Digest, 16>> digests(int level, int node) const;
  std::vector<int> differing(int level, int node, const std::vector<Digest>& theirs) const;
  Page entries(int leaf, const ArchiveSlot& from, int limit) const;
  std::vector<ArchiveSlot> wanted(const std::vector<Entry>& theirs) const;
  Comparison compare(const std::vector<Entry>& theirs, int leaf, const ArchiveSlot& from, bool more) const;
  std::vector<ArchiveSlot> oldest(std::uint8_t topic, std::int64_t beyond) const;
  std::vector<ArchiveSlot> oldest(std::int64_t beyond) const;
  bool isSettled(const ArchiveSlot& slot, double now, int copies, double alone) const;

  // Changes.
  Outcome insert(Record record, const ArchiveSlot& slot);
  std::optional<Record> remove(const ArchiveSlot& slot);

  // Delivery notes, keyed by slot; wall-clock seconds.
  const std::unordered_map<ArchiveSlot, Delivery, ArchiveSlotHash>& deliveries() const { return deliveries_; }
  const Delivery* delivery(const ArchiveSlot& slot) const;
  std::optional<ArchiveSlot> noteTaken(ByteView id, const Bytes& by, double at);
  bool noteHeld(const ArchiveSlot& slot, std::uint64_t version, const Bytes& by, double at);
  void noteOffered(const ArchiveSlot& slot, double at);
  void restore(const Delivery& delivery, const ArchiveSlot& slot, ByteView id);

  static std::uint64_t mark(const ArchiveSlot& slot, std::uint64_t version);

 private:
  struct Held {
    Record record;
    std::uint64_t mark;
  };

  void adjust(int leaf, std::uint64_t mark, bool adding);
  static void count(auto& table, const auto& key, int change);
  std::vector<ArchiveSlot> newestBeyond(std::vector<std::pair<std::uint64_t, ArchiveSlot>> all,
                                        std::int64_t beyond) const;

  std::unordered_map<ArchiveSlot, Held, ArchiveSlotHash> held_;
  std::unordered_map<Bytes, std::int64_t, BytesHash> perWriter_;
  std::map<std::uint8_t, std::int64_t> perTopic_;
  std::int64_t bytes_ = 0;
  std::vector<std::vector<ArchiveSlot>> leaves_;
  std::vector<Digest> leafDigests_;
  std::vector<Digest> midDigests_;
  std::vector<Digest> topDigests_;
  std::unordered_map<Bytes, ArchiveSlot, BytesHash> byID_;
  std::unordered_map<ArchiveSlot, Delivery, ArchiveSlotHash> deliveries_;
};

}  // namespace tavik
