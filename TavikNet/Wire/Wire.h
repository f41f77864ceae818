#pragma once
// The three datagram frames of the mesh, told apart by their first two bytes:
// signed frames (hello, welcome, gossip item) end in an Ed25519 signature;
// link frames name a link, carry a counter and end in a 12-byte link code;
// cookie frames are the short answer of a node under load. Parsers accept
// frames of up to 65,536 bytes and never throw; senders keep to maxPacket.
#include <cstdint>
#include <optional>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikNet/Identity/Identity.h"
#include "TavikNet/Link/LinkSecret.h"

namespace tavik::Wire {

inline constexpr std::uint8_t version = 2;
inline constexpr std::int64_t maxPacket = 1200;
inline constexpr std::size_t maxFrame = 65536;
inline constexpr std::size_t signedOverhead = 108;
inline constexpr std::size_t linkOverhead = 23;
inline constexpr std::size_t cookieFrameSize = 27;
inline constexpr std::size_t cookieSize = 16;

enum class SignedKind : std::uint8_t { hello = 1, welcome = 2, item = 3 };

enum class LinkKind : std::uint8_t {
  ping = 1,
  pong,
  presence,
  peers,
  getPeers,
  introduce,
  introduced,
  relay,
  relayed,
  relayFailed,
  gossip,
  summary,
  ids,
  want,
  bye,
  relayRequest,
  relayGrant,
  relayDenied,
  ledgerOffer,
  ledgerWant,
  ledgerRecords,
  ledgerAck,
  ledgerDigests,
  ledgerEntries,
  ledgerBusy,
};

std::optional<SignedKind> signedKindFrom(std::uint8_t raw);
std::optional<LinkKind> linkKindFrom(std::uint8_t raw);
inline bool isLedger(LinkKind kind) {
  return kind >= LinkKind::ledgerOffer && kind <= LinkKind::ledgerBusy;
}

struct Signed {
  SignedKind kind;
  Bytes sender;  // the signer's 32-byte public key as carried
  std::uint64_t time;
  Bytes payload;
  Bytes raw;  // the whole frame, signature included
};

struct LinkFrame {
  LinkKind kind;
  std::uint32_t link;
  std::uint32_t counter;
  Bytes payload;
  Bytes covered;  // every byte but the trailing code
  Bytes code;

  bool isGenuine(const LinkSecret& secret) const { return secret.verify(code, covered); }
};

struct Cookie {
  Bytes cookie;
  std::uint64_t echo;
};

Bytes seal(SignedKind kind, ByteView payload, const Identity& identity, std::uint64_t time);
std::optional<Signed> peek(ByteView bytes);
bool verify(const Signed& frame);
std::optional<Signed> open(ByteView bytes);

Bytes seal(LinkKind kind, ByteView payload, std::uint32_t link, std::uint32_t counter,
           const LinkSecret& secret);
std::optional<LinkFrame> frame(ByteView bytes);

Bytes cookie(ByteView cookie, std::uint64_t echo);
std::optional<Cookie> readCookie(ByteView bytes);

bool isSigned(ByteView bytes);
bool isLink(ByteView bytes);
bool isCookie(ByteView bytes);

}  // namespace tavik::Wire
