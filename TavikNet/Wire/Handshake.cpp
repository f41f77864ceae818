#include "TavikNet/Wire/Handshake.h"

#include <algorithm>
#include <bit>

#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikNet/Bytes/ByteReader.h"
#include "TavikNet/Bytes/ByteWriter.h"

namespace tavik {

namespace {

enum Flag : std::uint8_t {
  hasPosition = 0x01,
  relaysFlag = 0x02,
  hasSeen = 0x04,
  hasCookie = 0x08,
  withheldFlag = 0x10,
  archivesFlag = 0x20,
  ledgerClientFlag = 0x40,
};

std::uint8_t flagsOf(const Handshake& h) {
  std::uint8_t flags = 0;
  if (h.position) flags |= hasPosition;
  if (h.relays) flags |= relaysFlag;
  if (h.seen) flags |= hasSeen;
  if (h.cookie) flags |= hasCookie;
  if (h.withheld) flags |= withheldFlag;
  if (h.archives) flags |= archivesFlag;
  if (h.ledgerClient) flags |= ledgerClientFlag;
  return flags;
}

// Everything of the decode after the card, so each step can bail out early.
bool readBody(ByteReader& r, Handshake& h) {
  auto exchange = r.bytes(32);
  auto salt = exchange ? r.u32() : std::nullopt;
  auto channel = salt ? r.u8() : std::nullopt;
  auto flags = channel ? r.u8() : std::nullopt;
  auto position = flags ? r.float32() : std::nullopt;
  auto count = position ? r.u8() : std::nullopt;
  if (!count || *count > Handshake::maxAddresses) return false;
  h.exchange = std::move(*exchange);
  h.linkSalt = *salt;
  h.channel = *channel;
  if (*flags & hasPosition) h.position = *position;
  h.relays = *flags & relaysFlag;
  h.withheld = *flags & withheldFlag;
  h.archives = *flags & archivesFlag;
  h.ledgerClient = *flags & ledgerClientFlag;
  for (int i = 0; i < *count; ++i) {
    auto address = Endpoint::read(r);
    if (!address) return false;
    if (address->isUsable()) h.addresses.push_back(*address);
  }
  auto echo = r.u64();
  if (!echo) return false;
  h.echo = *echo;
  if (*flags & hasSeen) {
    h.seen = Endpoint::read(r);
    if (!h.seen) return false;
  }
  auto profile = r.blob();
  if (!profile) return false;
  h.card.profile = std::move(*profile);
  if (*flags & hasCookie) {
    h.cookie = r.bytes(16);
    if (!h.cookie) return false;
  }
  return true;
}

}  // namespace

Bytes Handshake::encoded() const {
  ByteWriter w(card.profile.size() + 160);
  w.u8(static_cast<std::uint8_t>(card.role));
  w.u64(card.pow);
  w.string(card.network);
  w.string(card.app);
  w.bytes(exchange.size() == 32 ? exchange : Bytes(32, 0));
  w.u32(linkSalt);
  w.u8(channel);
  w.u8(flagsOf(*this));
  if (position)
    w.float32(*position);
  else
    w.u32(0);
  std::size_t k = std::min(addresses.size(), maxAddresses);
  w.u8(static_cast<std::uint8_t>(k));
  for (std::size_t i = 0; i < k; ++i) addresses[i].write(w);
  w.u64(echo);
  if (seen) seen->write(w);
  w.blob(withheld ? Bytes() : card.profile);
  if (cookie) w.bytes(ByteView(*cookie).first(std::min<std::size_t>(cookie->size(), 16)));
  return std::move(w).take();
}

std::optional<Handshake> Handshake::decode(ByteView bytes) {
  ByteReader r(bytes);
  Handshake h;
  auto roleByte = r.u8();
  auto role = roleByte ? nodeRoleFrom(*roleByte) : std::nullopt;
  auto pow = role ? r.u64() : std::nullopt;
  auto network = pow ? r.string() : std::nullopt;
  auto app = network ? r.string() : std::nullopt;
  if (!app) return std::nullopt;
  h.card.role = *role;
  h.card.pow = *pow;
  h.card.network = std::move(*network);
  h.card.app = std::move(*app);
  if (!readBody(r, h)) return std::nullopt;
  return h;
}

std::uint32_t Handshake::linkID(std::uint32_t salt, ByteView receiver, ByteView sender) {
  Bytes input;
  input.reserve(4 + receiver.size() + sender.size());
  appendBE(input, salt);
  input.insert(input.end(), receiver.begin(), receiver.end());
  input.insert(input.end(), sender.begin(), sender.end());
  return readBE<std::uint32_t>(crypto::sha256(input), 0);
}

}  // namespace tavik
