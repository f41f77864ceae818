#include "TavikNet/Wire/PeerEntry.h"

#include <algorithm>

#include "TavikNet/Bytes/ByteReader.h"
#include "TavikNet/Bytes/ByteWriter.h"

namespace tavik {

void PeerEntry::write(ByteWriter& writer) const {
  writer.bytes(key);
  writer.u8(static_cast<std::uint8_t>((relays ? 0x80 : 0) | static_cast<std::uint8_t>(role)));
  writer.u8(channel);
  writer.float32(position);
  std::size_t n = std::min(endpoints.size(), maxEndpoints);
  writer.u8(static_cast<std::uint8_t>(n));
  for (std::size_t i = 0; i < n; ++i) endpoints[i].write(writer);
}

std::optional<PeerEntry> PeerEntry::read(ByteReader& reader) {
  PeerEntry entry;
  auto key = reader.bytes(32);
  auto roleByte = key ? reader.u8() : std::nullopt;
  if (!roleByte) return std::nullopt;
  auto role = nodeRoleFrom(*roleByte & 0x7F);
  auto channel = role ? reader.u8() : std::nullopt;
  auto position = channel ? reader.float32() : std::nullopt;
  auto count = position ? reader.u8() : std::nullopt;
  if (!count || *count > maxEndpoints) return std::nullopt;
  entry.key = std::move(*key);
  entry.role = *role;
  entry.relays = (*roleByte & 0x80) != 0;
  entry.channel = *channel;
  entry.position = *position;
  for (int i = 0; i < *count; ++i) {
    auto endpoint = Endpoint::read(reader);
    if (!endpoint) return std::nullopt;
    if (endpoint->isUsable()) entry.endpoints.push_back(*endpoint);
  }
  return entry;
}

PeerEntry::Encoded PeerEntry::encode(std::span<const PeerEntry> entries, std::int64_t limit) {
  ByteWriter out(512);
  out.u8(0);
  int count = 0;
  for (const PeerEntry& entry : entries) {
    if (count == 255) break;
    ByteWriter scratch(64);
    entry.write(scratch);
    if (static_cast<std::int64_t>(out.data().size() + scratch.data().size()) > limit) break;
    out.bytes(scratch.data());
    ++count;
  }
  Bytes data = std::move(out).take();
  data[0] = static_cast<std::uint8_t>(count);
  return {std::move(data), count};
}

std::vector<PeerEntry> PeerEntry::decode(ByteView bytes) {
  std::vector<PeerEntry> entries;
  ByteReader reader(bytes);
  auto count = reader.u8();
  if (!count) return entries;
  for (int i = 0; i < *count; ++i) {
    auto entry = read(reader);
    if (!entry) break;
    entries.push_back(std::move(*entry));
  }
  return entries;
}

}  // namespace tavik
