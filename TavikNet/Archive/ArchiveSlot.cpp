#include "TavikNet/Archive/ArchiveSlot.h"

#include <limits>

#include "TavikFoundation/Crypto/Crypto.h"

namespace tavik {

ArchiveSlot ArchiveSlot::of(ByteView writer, std::uint8_t topic, ByteView subject) {
  Bytes input = toBytes("tavik-slot");
  input.reserve(input.size() + writer.size() + 1 + subject.size());
  input.insert(input.end(), writer.begin(), writer.end());
  input.push_back(topic);
  input.insert(input.end(), subject.begin(), subject.end());
  auto digest = crypto::sha256(input);
  return {readBE<std::uint64_t>(digest, 0), readBE<std::uint64_t>(digest, 8)};
}

std::optional<ArchiveSlot> ArchiveSlot::from(ByteView data) {
  if (data.size() != size) return std::nullopt;
  return ArchiveSlot{readBE<std::uint64_t>(data, 0), readBE<std::uint64_t>(data, 8)};
}

Bytes ArchiveSlot::data() const {
  Bytes out;
  out.reserve(size);
  appendBE(out, hi);
  appendBE(out, lo);
  return out;
}

std::string ArchiveSlot::description() const {
  return hex(data());
}

std::optional<ArchiveSlot> ArchiveSlot::next() const {
  constexpr auto top = std::numeric_limits<std::uint64_t>::max();
  if (lo != top) return ArchiveSlot{hi, lo + 1};
  if (hi != top) return ArchiveSlot{hi + 1, 0};
  return std::nullopt;
}

}  // namespace tavik
