#include "TavikNet/Archive/ArchiveWire.h"

#include <algorithm>

#include "TavikNet/Bytes/ByteWriter.h"

namespace tavik::ArchiveWire {

namespace {

constexpr std::size_t entryBytes = 24;
constexpr std::size_t digestBytes = 12;
constexpr std::size_t idBytes = 8;
constexpr std::size_t fanOut = 16;

void writeSlot(ByteWriter& w, const ArchiveSlot& slot) {
  w.u64(slot.hi);
  w.u64(slot.lo);
}

std::optional<ArchiveSlot> readSlot(ByteReader& r) {
  auto bytes = r.bytes(ArchiveSlot::size);
  if (!bytes) return std::nullopt;
  return ArchiveSlot::from(*bytes);
}

void writeEntries(ByteWriter& w, const std::vector<ArchiveStore::Entry>& entries, std::size_t most) {
  std::size_t n = std::min(entries.size(), most);
  w.u8(static_cast<std::uint8_t>(n));
  for (std::size_t i = 0; i < n; ++i) {
    writeSlot(w, entries[i].slot);
    w.u64(entries[i].version);
  }
}

bool validNode(int level, int node) {
  return (level == 0 && node == 0) || (level == 1 && node < 16) || (level == 2 && node < 256);
}

}  // namespace

Bytes offer(const std::vector<ArchiveStore::Entry>& entries) {
  ByteWriter w(1 + maxOffer * entryBytes);
  writeEntries(w, entries, maxOffer);
  return std::move(w).take();
}

Bytes want(const std::vector<ArchiveSlot>& slots) {
  std::size_t n = std::min(slots.size(), maxWant);
  ByteWriter w(1 + n * ArchiveSlot::size);
  w.u8(static_cast<std::uint8_t>(n));
  for (std::size_t i = 0; i < n; ++i) writeSlot(w, slots[i]);
  return std::move(w).take();
}

Packed records(const std::vector<ByteView>& raws) {
  Packed out;
  out.data.push_back(0);
  std::size_t written = 0;
  while (out.count < raws.size() && written < maxRecords) {
    std::size_t length = raws[out.count].size();
    if (length + 3 > room) {
      ++out.count;  // can never travel in one packet
      continue;
    }
    if (out.data.size() + 2 + length > room) break;
    appendBE(out.data, static_cast<std::uint16_t>(length));
    out.data.insert(out.data.end(), raws[out.count].begin(), raws[out.count].end());
    ++written;
    ++out.count;
  }
  out.data[0] = static_cast<std::uint8_t>(written);
  return out;
}

Bytes ack(const std::vector<Bytes>& ids) {
  Bytes out{0};
  std::size_t n = 0;
  for (const Bytes& id : ids) {
    if (id.size() != idBytes) continue;
    if (n == maxAck) break;
    out.insert(out.end(), id.begin(), id.end());
    ++n;
  }
  out[0] = static_cast<std::uint8_t>(n);
  return out;
}

Bytes digests(const Digests& message) {
  ByteWriter w(4 + fanOut * digestBytes);
  w.u8(message.isAnswer ? 1 : 0);
  w.u8(message.level);
  w.u16(message.node);
  if (message.isAnswer) {
    for (std::size_t i = 0; i < fanOut; ++i) {
      ArchiveStore::Digest d = i < message.digests.size() ? message.digests[i] : ArchiveStore::Digest{};
      w.u32(d.count);
      w.u64(d.sum);
    }
  }
  return std::move(w).take();
}

Bytes entries(const Entries& message) {
  ByteWriter w(21 + maxEntries * entryBytes);
  w.u8(message.isAnswer ? 1 : 0);
  w.u16(message.leaf);
  writeSlot(w, message.cursor);
  if (message.isAnswer) {
    w.u8(message.more ? 1 : 0);
    writeEntries(w, message.entries, maxEntries);
  }
  return std::move(w).take();
}

Bytes busy(Wire::LinkKind answering, std::uint16_t seconds) {
  Bytes out{static_cast<std::uint8_t>(answering)};
  appendBE(out, std::max<std::uint16_t>(seconds, 1));
  return out;
}

std::optional<std::vector<ArchiveStore::Entry>> readEntries(std::size_t count, ByteReader& reader) {
  std::vector<ArchiveStore::Entry> out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    auto slot = readSlot(reader);
    auto version = reader.u64();
    if (!slot || !version) return std::nullopt;
    out.push_back({*slot, *version});
  }
  return out;
}

std::optional<std::vector<ArchiveStore::Entry>> readOffer(ByteView payload) {
  ByteReader r(payload);
  auto n = r.u8();
  if (!n || *n > maxOffer) return std::nullopt;
  return readEntries(*n, r);
}

std::optional<std::vector<ArchiveSlot>> readWant(ByteView payload) {
  ByteReader r(payload);
  auto n = r.u8();
  if (!n || *n > maxWant) return std::nullopt;
  std::vector<ArchiveSlot> out;
  for (int i = 0; i < *n; ++i) {
    auto slot = readSlot(r);
    if (!slot) return std::nullopt;
    out.push_back(*slot);
  }
  return out;
}

std::optional<std::vector<Bytes>> readRecords(ByteView payload) {
  ByteReader r(payload);
  auto n = r.u8();
  if (!n) return std::nullopt;
  std::vector<Bytes> out;
  for (int i = 0; i < *n; ++i) {
    auto length = r.u16();
    if (!length || *length == 0) return std::nullopt;
    auto raw = r.bytes(*length);
    if (!raw) return std::nullopt;
    out.push_back(std::move(*raw));
  }
  return out;
}

std::optional<std::vector<Bytes>> readAck(ByteView payload) {
  ByteReader r(payload);
  auto n = r.u8();
  if (!n || *n > maxAck) return std::nullopt;
  std::vector<Bytes> out;
  for (int i = 0; i < *n; ++i) {
    auto id = r.bytes(idBytes);
    if (!id) return std::nullopt;
    out.push_back(std::move(*id));
  }
  return out;
}

std::optional<Digests> readDigests(ByteView payload) {
  ByteReader r(payload);
  auto form = r.u8();
  if (!form || *form > 1) return std::nullopt;
  auto level = r.u8();
  auto node = r.u16();
  if (!level || !node || !validNode(*level, *node)) return std::nullopt;
  if (*form == 0) return Digests::ask(*level, *node);
  std::vector<ArchiveStore::Digest> list;
  for (std::size_t i = 0; i < fanOut; ++i) {
    auto count = r.u32();
    auto sum = r.u64();
    if (!count || !sum) return std::nullopt;
    list.push_back({*count, *sum});
  }
  return Digests::answer(*level, *node, std::move(list));
}

std::optional<Entries> readEntries(ByteView payload) {
  ByteReader r(payload);
  auto form = r.u8();
  if (!form || *form > 1) return std::nullopt;
  auto leaf = r.u16();
  if (!leaf || *leaf >= ArchiveStore::leafCount) return std::nullopt;
  auto cursor = readSlot(r);
  if (!cursor) return std::nullopt;
  if (*form == 0) return Entries::ask(*leaf, *cursor);
  auto more = r.u8();
  if (!more || *more > 1) return std::nullopt;
  auto n = r.u8();
  if (!n || *n > maxEntries) return std::nullopt;
  auto list = readEntries(*n, r);
  if (!list) return std::nullopt;
  return Entries::answer(*leaf, *cursor, *more == 1, std::move(*list));
}

std::optional<Busy> readBusy(ByteView payload) {
  if (payload.size() < 3) return std::nullopt;
  return Busy{payload[0], readBE<std::uint16_t>(payload, 1)};
}

}  // namespace tavik::ArchiveWire
