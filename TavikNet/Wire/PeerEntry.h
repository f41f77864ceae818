#pragma once
// One known peer as passed on in peer exchange, and the counted list form
// that carries several.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "TavikNet/Address/Endpoint.h"
#include "TavikNet/Wire/NodeCard.h"

namespace tavik {

class ByteReader;
class ByteWriter;

struct PeerEntry {
  static constexpr std::size_t maxEndpoints = 3;

  Bytes key;  // 32 bytes; written as it is
  NodeRole role = NodeRole::peer;
  bool relays = false;
  std::uint8_t channel = 0;
  float position = 0;
  std::vector<Endpoint> endpoints;  // at most 3 travel

  void write(ByteWriter& writer) const;
  // Nothing when malformed; unusable endpoints are skipped.
  static std::optional<PeerEntry> read(ByteReader& reader);

  struct Encoded {
    Bytes data;
    int count;
  };
  // A count byte and as many entries, in order, as fit within `limit` bytes
  // (255 at most); stops at the first entry that doesn't fit.
  static Encoded encode(std::span<const PeerEntry> entries, std::int64_t limit);
  // The entries read up to the first bad one.
  static std::vector<PeerEntry> decode(ByteView bytes);

  friend bool operator==(const PeerEntry&, const PeerEntry&) = default;
};

}  // namespace tavik
