#pragma once
// One node's store of signed map ratings: the exact record bytes beside the
// decoded message, at most one per rider and map, capped per rider and in
// all, a year deep.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TavikCore/Community/RideProof.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct RatingBook {
  struct Entry {
    Bytes key;           // the writer's public key
    double signed_ = 0;  // seconds since 1970
    RatingMsg rating;
    Bytes raw;  // the whole signed record
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  static constexpr double maxAge = 31'536'000;
  static constexpr double maxAhead = 600;
  static constexpr double maxProofAge = 2'592'000;
  static constexpr std::size_t maxRaw = 1200;
  static constexpr int defaultWorkBits = 20;

  std::int64_t maxEntries = 4000;
  std::int64_t maxPerRider = 200;
  int workBits = defaultWorkBits;

  RatingBook() = default;
  RatingBook(std::int64_t maxEntries, int workBits) : maxEntries(maxEntries), workBits(workBits) {}

  std::size_t count() const { return slots_.size(); }
  std::vector<Entry> entries() const;
  std::set<std::string> zaza() const;
  std::int64_t heldBy(const Bytes& key) const;

  static std::optional<Entry> open(ByteView raw);
  static bool admits(const RatingMsg& rating, ByteView writer, double signedAt, ByteView raw, double now,
                     int workBits);
  bool take(const Entry& entry, double now);
  bool take(ByteView raw, double now);
  void prune(double now);

  std::vector<Entry> ratings(const std::string& map) const;  // oldest first
  std::vector<Entry> ratingsBy(const Bytes& key) const;      // newest first
  std::optional<Entry> rating(const Bytes& key, const std::string& map) const;

  template <class Generator>
  std::vector<Entry> picks(std::int64_t count, double within, double now,
                           const std::optional<Bytes>& excluding, Generator& generator) const {
    if (count < 1) return {};
    std::vector<Entry> candidates;
    for (const auto& [slot, e] : slots_)
      if (e.signed_ > now - within && (!excluding || e.key != *excluding)) candidates.push_back(e);
    std::sort(candidates.begin(), candidates.end(), older);
    std::shuffle(candidates.begin(), candidates.end(), generator);
    if (candidates.size() > static_cast<std::size_t>(count))
      candidates.resize(static_cast<std::size_t>(count));
    return candidates;
  }

  // "format" 1 and the raw records in age order, as Base64.
  JSONValue json() const;
  // Trusts its own file: the records are placed again without their checks.
  static RatingBook read(const JSONValue& json);

  friend bool operator==(const RatingBook& a, const RatingBook& b) {
    return a.maxEntries == b.maxEntries && a.maxPerRider == b.maxPerRider && a.workBits == b.workBits &&
           a.slots_ == b.slots_ && a.perRider_ == b.perRider_;
  }

  // Age order: signing time, then key bytes, then map.
  static bool older(const Entry& a, const Entry& b);

 private:
  using Slot = std::pair<Bytes, std::string>;
  std::map<Slot, Entry> slots_;
  std::map<Bytes, std::int64_t> perRider_;

  bool place(const Entry& entry);
  void remove(const Slot& slot);
  std::optional<Slot> oldest(const std::optional<Bytes>& of) const;
};

}  // namespace tavik
