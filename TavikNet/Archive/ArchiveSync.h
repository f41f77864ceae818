#pragma once
// The anti-entropy state of an archive server: rounds that compare the digest
// tree with one peer (the primary) top-down, share differing top buckets with
// up to a few more peers, page through differing leaves and ask for the
// records whose version is missing. It sends nothing itself: the node asks it
// for the next ask to send and feeds it the answers, arrivals, busy notices
// and departures. Asks are paced by a token bucket and a window of asks in
// flight; an ask lost in transit is sent again twice at most.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "TavikNet/Archive/ArchiveStore.h"
#include "TavikNet/Rate/TokenBucket.h"

namespace tavik {

class ArchiveSync {
 public:
  struct Ask {
    enum class Kind { digests, entries, get };
    Kind kind = Kind::digests;
    std::uint8_t level = 0;          // digests
    std::uint16_t node = 0;          // digests
    std::uint16_t leaf = 0;          // entries
    ArchiveSlot cursor;              // entries
    std::vector<ArchiveSlot> slots;  // get

    static Ask digests(std::uint8_t level, std::uint16_t node) {
      return {Kind::digests, level, node, 0, {}, {}};
    }
    static Ask entries(std::uint16_t leaf, ArchiveSlot cursor) {
      return {Kind::entries, 0, 0, leaf, cursor, {}};
    }
    static Ask get(std::vector<ArchiveSlot> slots) { return {Kind::get, 0, 0, 0, {}, std::move(slots)}; }
    // The raw link kind that carries this ask (its busy notices name it).
    std::uint8_t linkKind() const;
    friend bool operator==(const Ask&, const Ask&) = default;
  };

  struct Pending {
    Ask ask;
    int tries = 0;
    friend bool operator==(const Pending&, const Pending&) = default;
  };

  struct Source {
    std::vector<Pending> gets;  // each queue is a stack: the last is taken first
    std::vector<Pending> entries;
    std::vector<Pending> digests;
    std::vector<ArchiveSlot> gather;
    double busyUntil = -1e9;
    bool hasWork() const { return !gets.empty() || !entries.empty() || !digests.empty() || !gather.empty(); }
  };

  struct Flight {
    Bytes peer;
    Ask ask;
    double at = 0;
    std::set<ArchiveSlot> waiting;  // gets only
    int tries = 0;
  };

  struct Send {
    Bytes peer;
    Ask ask;
  };

  std::map<Bytes, Source> sources;
  std::vector<Bytes> order;
  int turn = 0;
  std::vector<Flight> flights;
  bool running = false;
  std::optional<Bytes> primary;
  bool differed = false;
  std::int64_t pulled = 0;
  std::int64_t totalPulled = 0;
  std::int64_t rounds = 0;
  std::int64_t mostInFlight = 0;
  double nextRound = 0;
  TokenBucket rate{20, 4, 0};

  std::int64_t queued() const;

  void begin(const Bytes& primary);
  void add(const Bytes& key);
  std::optional<Send> next(double now, std::int64_t window, TokenBucket& intake);
  bool answered(std::uint8_t level, std::uint16_t node, const std::vector<ArchiveStore::Digest>& digests,
                const Bytes& from, const ArchiveStore& store, const std::vector<Bytes>& helpers,
                std::int64_t maxSources);
  std::optional<std::vector<ArchiveStore::Entry>> answered(std::uint16_t leaf, const ArchiveSlot& cursor,
                                                           bool more,
                                                           const std::vector<ArchiveStore::Entry>& entries,
                                                           const Bytes& from, const ArchiveStore& store,
                                                           std::int64_t getSize,
                                                           const ArchiveSlotMap<std::uint64_t>& refused);
  bool arrived(const ArchiveSlot& slot, const Bytes& from, double now, bool stored);
  void busy(std::uint8_t kind, const Bytes& from, double until);
  void expire(double now, double timeout);
  void drop(const Bytes& key);
  bool finishIfDone(double now, double every);

 private:
  // Puts a flight's ask back on its peer's queue, a get with only the slots
  // still awaited; false when nothing is left to ask.
  void requeue(const Flight& flight, int tries);
};

}  // namespace tavik
