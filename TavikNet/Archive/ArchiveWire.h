#pragma once
// The payloads of the seven archive link kinds: offers, wants, records,
// acknowledgements, digests, leaf entries and busy notices. The link kind
// tells which decoder applies. Encoders never fail (lists are cut to what one
// packet carries); decoders answer nothing for a malformed payload and ignore
// bytes after the last field they read.
#include <cstdint>
#include <optional>
#include <vector>

#include "TavikNet/Archive/ArchiveStore.h"
#include "TavikNet/Bytes/ByteReader.h"
#include "TavikNet/Wire/Wire.h"

namespace tavik::ArchiveWire {

inline constexpr std::size_t room = Wire::maxPacket - Wire::linkOverhead;  // 1177
inline constexpr std::size_t maxOffer = 40;
inline constexpr std::size_t maxWant = 70;
inline constexpr std::size_t maxAck = 140;
inline constexpr std::size_t maxEntries = 40;
inline constexpr std::size_t maxRecords = 255;

struct Digests {
  bool isAnswer = false;
  std::uint8_t level = 0;
  std::uint16_t node = 0;
  std::vector<ArchiveStore::Digest> digests;  // answers only

  static Digests ask(std::uint8_t level, std::uint16_t node) { return {false, level, node, {}}; }
  static Digests answer(std::uint8_t level, std::uint16_t node, std::vector<ArchiveStore::Digest> digests) {
    return {true, level, node, std::move(digests)};
  }
  friend bool operator==(const Digests&, const Digests&) = default;
};

struct Entries {
  bool isAnswer = false;
  std::uint16_t leaf = 0;
  ArchiveSlot cursor;
  bool more = false;                         // answers only
  std::vector<ArchiveStore::Entry> entries;  // answers only

  static Entries ask(std::uint16_t leaf, ArchiveSlot cursor) { return {false, leaf, cursor, false, {}}; }
  static Entries answer(std::uint16_t leaf, ArchiveSlot cursor, bool more,
                        std::vector<ArchiveStore::Entry> entries) {
    return {true, leaf, cursor, more, std::move(entries)};
  }
  friend bool operator==(const Entries&, const Entries&) = default;
};

struct Packed {
  Bytes data;
  std::size_t count = 0;  // inputs consumed, written or skipped
};

struct Busy {
  std::uint8_t kind = 0;
  std::uint16_t seconds = 0;
  friend bool operator==(const Busy&, const Busy&) = default;
};

Bytes offer(const std::vector<ArchiveStore::Entry>& entries);
Bytes want(const std::vector<ArchiveSlot>& slots);
Packed records(const std::vector<ByteView>& raws);
Bytes ack(const std::vector<Bytes>& ids);
Bytes digests(const Digests& message);
Bytes entries(const Entries& message);
Bytes busy(Wire::LinkKind answering, std::uint16_t seconds);

std::optional<std::vector<ArchiveStore::Entry>> readOffer(ByteView payload);
std::optional<std::vector<ArchiveSlot>> readWant(ByteView payload);
std::optional<std::vector<Bytes>> readRecords(ByteView payload);
std::optional<std::vector<Bytes>> readAck(ByteView payload);
std::optional<Digests> readDigests(ByteView payload);
std::optional<Entries> readEntries(ByteView payload);
std::optional<Busy> readBusy(ByteView payload);
// n entries of 24 bytes at the reader's position.
std::optional<std::vector<ArchiveStore::Entry>> readEntries(std::size_t count, ByteReader& reader);

}  // namespace tavik::ArchiveWire
