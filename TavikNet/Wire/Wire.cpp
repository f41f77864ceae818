#include "TavikNet/Wire/Wire.h"

#include <algorithm>

#include "TavikNet/Bytes/ByteWriter.h"
#include "TavikNet/Identity/NetSimulation.h"

namespace tavik::Wire {

namespace {

constexpr std::uint8_t magicFirst = 0xB1;
constexpr std::uint8_t signedMagic = 0x4B;  // "K"
constexpr std::uint8_t linkMagic = 0x4C;    // "L"
constexpr std::uint8_t cookieMagic = 0x43;  // "C"
constexpr std::size_t signatureSize = 64;

bool hasMagic(ByteView bytes, std::uint8_t second) {
  return bytes.size() >= 3 && bytes[0] == magicFirst && bytes[1] == second;
}

Bytes copy(ByteView bytes) {
  return Bytes(bytes.begin(), bytes.end());
}

}  // namespace

std::optional<SignedKind> signedKindFrom(std::uint8_t raw) {
  if (raw < 1 || raw > 3) return std::nullopt;
  return static_cast<SignedKind>(raw);
}

std::optional<LinkKind> linkKindFrom(std::uint8_t raw) {
  if (raw < 1 || raw > static_cast<std::uint8_t>(LinkKind::ledgerBusy)) return std::nullopt;
  return static_cast<LinkKind>(raw);
}

bool isSigned(ByteView bytes) {
  return hasMagic(bytes, signedMagic);
}
bool isLink(ByteView bytes) {
  return hasMagic(bytes, linkMagic);
}
bool isCookie(ByteView bytes) {
  return hasMagic(bytes, cookieMagic);
}

Bytes seal(SignedKind kind, ByteView payload, const Identity& identity, std::uint64_t time) {
  ByteWriter w(payload.size() + signedOverhead);
  w.u8(magicFirst);
  w.u8(signedMagic);
  w.u8(version);
  w.u8(static_cast<std::uint8_t>(kind));
  w.bytes(identity.publicKey());
  w.u64(time);
  w.bytes(payload);
  if (NetSimulation::skipCrypto)
    w.bytes(Bytes(signatureSize, 0));
  else
    w.bytes(identity.sign(w.data()));
  return std::move(w).take();
}

std::optional<Signed> peek(ByteView bytes) {
  if (!isSigned(bytes)) return std::nullopt;
  if (bytes.size() < signedOverhead || bytes.size() > maxFrame) return std::nullopt;
  if (bytes[2] != version) return std::nullopt;
  auto kind = signedKindFrom(bytes[3]);
  if (!kind) return std::nullopt;
  return Signed{*kind, copy(bytes.subspan(4, 32)), readBE<std::uint64_t>(bytes, 36),
                copy(bytes.subspan(44, bytes.size() - signedOverhead)), copy(bytes)};
}

bool verify(const Signed& frame) {
  if (NetSimulation::skipCrypto) return true;
  if (frame.raw.size() < signatureSize) return false;
  ByteView raw(frame.raw);
  std::size_t signedLength = raw.size() - signatureSize;
  return Identity::verify(raw.subspan(signedLength), raw.first(signedLength), frame.sender);
}

std::optional<Signed> open(ByteView bytes) {
  auto frame = peek(bytes);
  if (!frame || !verify(*frame)) return std::nullopt;
  return frame;
}

Bytes seal(LinkKind kind, ByteView payload, std::uint32_t link, std::uint32_t counter,
           const LinkSecret& secret) {
  ByteWriter w(payload.size() + linkOverhead);
  w.u8(magicFirst);
  w.u8(linkMagic);
  w.u8(static_cast<std::uint8_t>(kind));
  w.u32(link);
  w.u32(counter);
  w.bytes(payload);
  auto code = secret.code(w.data());
  w.bytes(code);
  return std::move(w).take();
}

std::optional<LinkFrame> frame(ByteView bytes) {
  if (!isLink(bytes)) return std::nullopt;
  if (bytes.size() < linkOverhead || bytes.size() > maxFrame) return std::nullopt;
  auto kind = linkKindFrom(bytes[2]);
  if (!kind) return std::nullopt;
  std::size_t coveredLength = bytes.size() - LinkSecret::codeSize;
  return LinkFrame{*kind,
                   readBE<std::uint32_t>(bytes, 3),
                   readBE<std::uint32_t>(bytes, 7),
                   copy(bytes.subspan(11, coveredLength - 11)),
                   copy(bytes.first(coveredLength)),
                   copy(bytes.subspan(coveredLength))};
}

Bytes cookie(ByteView cookie, std::uint64_t echo) {
  ByteWriter w(cookieFrameSize);
  w.u8(magicFirst);
  w.u8(cookieMagic);
  w.u8(version);
  w.bytes(cookie.first(std::min(cookie.size(), cookieSize)));
  w.u64(echo);
  return std::move(w).take();
}

std::optional<Cookie> readCookie(ByteView bytes) {
  if (!isCookie(bytes) || bytes.size() != cookieFrameSize || bytes[2] != version) return std::nullopt;
  return Cookie{copy(bytes.subspan(3, cookieSize)), readBE<std::uint64_t>(bytes, 19)};
}

}  // namespace tavik::Wire
