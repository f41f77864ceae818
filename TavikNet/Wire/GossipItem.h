#pragma once
// The unit of gossip: the payload of a signed item frame.
#include <cstdint>
#include <optional>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct GossipItem {
  // Option bits over one byte; bits other than the named ones travel
  // unchanged. The bit 0x02 is never an option: on the wire it marks `to`.
  struct Scope {
    std::uint8_t rawValue = 0;
    static constexpr std::uint8_t everywhere = 0x01;
    static constexpr std::uint8_t durable = 0x04;
    bool contains(std::uint8_t option) const { return (rawValue & option) == option; }
    friend bool operator==(const Scope&, const Scope&) = default;
  };
  static constexpr std::uint8_t addressedBit = 0x02;

  std::uint8_t topic = 0;
  Scope scope;
  std::uint8_t channel = 0;
  std::optional<Bytes> to;  // the one addressee's key, or everyone
  Bytes body;

  Bytes encoded() const;
  static std::optional<GossipItem> decode(ByteView bytes);

  struct Opened;
  // A whole signed item frame, its signature checked.
  static std::optional<Opened> open(ByteView frame);
  // The same without the signature check.
  static std::optional<Opened> peek(ByteView frame);

  friend bool operator==(const GossipItem&, const GossipItem&) = default;
};

struct GossipItem::Opened {
  Bytes writer;
  std::uint64_t time;
  GossipItem item;
};

}  // namespace tavik
