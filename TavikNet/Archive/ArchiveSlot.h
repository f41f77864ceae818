#pragma once
// The 128-bit place of an archived record: one record per slot, named by its
// writer, topic and subject. The slot function is fixed byte for byte, since
// peers and the game's own books compute the same slots independently.
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct ArchiveSlot {
  static constexpr std::size_t size = 16;
  static constexpr int leafBits = 12;

  std::uint64_t hi = 0;
  std::uint64_t lo = 0;

  // SHA-256 of "tavik-slot", the writer key, the topic byte and the subject,
  // nothing between them; the first 16 digest bytes make the slot.
  static ArchiveSlot of(ByteView writer, std::uint8_t topic, ByteView subject);
  // Exactly 16 bytes, `hi` then `lo` big-endian; nothing for any other length.
  static std::optional<ArchiveSlot> from(ByteView data);

  Bytes data() const;
  std::string description() const;
  // The top 12 bits: 0 to 4095.
  int leaf() const { return static_cast<int>(hi >> (64 - leafBits)); }
  // The slot plus one as a 128-bit number; nothing after the largest slot.
  std::optional<ArchiveSlot> next() const;

  friend auto operator<=>(const ArchiveSlot&, const ArchiveSlot&) = default;
  friend bool operator==(const ArchiveSlot&, const ArchiveSlot&) = default;
};

inline constexpr ArchiveSlot archiveSlotZero{};

struct ArchiveSlotHash {
  std::size_t operator()(const ArchiveSlot& s) const noexcept {
    // Slots are digest bits already: mixing the halves is enough.
    return static_cast<std::size_t>(s.hi ^ (s.lo * 0x9E3779B97F4A7C15ULL));
  }
};

template <class Value>
using ArchiveSlotMap = std::unordered_map<ArchiveSlot, Value, ArchiveSlotHash>;

}  // namespace tavik
