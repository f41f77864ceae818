#pragma once
// The payload of a hello or welcome: who the sender is, what it offers for
// the link, where it stands in the game and how it can be reached.
#include <cstdint>
#include <optional>
#include <vector>

#include "TavikNet/Address/Endpoint.h"
#include "TavikNet/Wire/NodeCard.h"

namespace tavik {

struct Handshake {
  static constexpr std::size_t maxAddresses = 4;

  NodeCard card;
  Bytes exchange;  // the sender's 32-byte X25519 public key for this link
  std::uint32_t linkSalt = 0;
  std::uint8_t channel = 0;
  std::optional<float> position;
  bool relays = false;
  std::vector<Endpoint> addresses;  // at most 4 travel
  std::uint64_t echo = 0;
  std::optional<Endpoint> seen;
  std::optional<Bytes> cookie;  // 16 bytes
  bool withheld = false;        // the profile was left out (sent empty)
  bool archives = false;
  bool ledgerClient = false;

  Bytes encoded() const;
  // Nothing when malformed; unusable addresses are dropped, padding after
  // the last field ignored.
  static std::optional<Handshake> decode(ByteView bytes);

  // The id that names the sender's link with the receiver inside link frames.
  static std::uint32_t linkID(std::uint32_t salt, ByteView receiver, ByteView sender);

  friend bool operator==(const Handshake&, const Handshake&) = default;
};

}  // namespace tavik
