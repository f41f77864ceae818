#include "TavikCore/Race/PrivateCode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "TavikCore/Events/CustomMapNet.h"
#include "TavikCore/Library/MapLibrary.h"

namespace tavik {

namespace {

constexpr int shortLetters = 11;

// The value of each byte in the alphabet, -1 outside it.
const std::array<int, 256>& symbolValues() {
  static const std::array<int, 256> table = [] {
    std::array<int, 256> t{};
    t.fill(-1);
    for (std::size_t i = 0; i < PrivateCode::codeAlphabet.size(); ++i)
      t[static_cast<unsigned char>(PrivateCode::codeAlphabet[i])] = static_cast<int>(i);
    return t;
  }();
  return table;
}

int valueOf(char symbol) {
  return symbolValues()[static_cast<unsigned char>(symbol)];
}

std::uint64_t startMinute(double start) {
  const double minutes = std::trunc((start - PrivateCode::epoch) / 60);
  if (!(minutes > 0)) return 0;
  return static_cast<std::uint64_t>(std::fmod(minutes, 8388608.0));  // low 23 bits
}

// The eleven letters, grouped 4, 4 and 3.
std::string shortCode(RideMode mode, std::int64_t mapIndex, std::int64_t laps, double start,
                      std::uint16_t nonce, std::optional<std::int64_t> waitFor) {
  const std::uint64_t header = (waitFor ? 1u << 15 : 0u) | ((RideModes::raw(mode) & 0xFu) << 11) |
                               ((static_cast<std::uint64_t>(mapIndex) & 0x1Fu) << 6) |
                               static_cast<std::uint64_t>(std::clamp<std::int64_t>(laps, 0, 63));
  std::uint64_t nonceWord = nonce;
  if (waitFor)
    nonceWord =
        (nonceWord & ~0x3Full) | static_cast<std::uint64_t>(std::clamp<std::int64_t>(*waitFor, 0, 63));
  std::uint64_t value = header << 39 | startMinute(start) << 16 | nonceWord;
  std::string symbols(shortLetters, '0');
  for (int i = shortLetters - 1; i >= 0; --i, value >>= 5)
    symbols[static_cast<std::size_t>(i)] = PrivateCode::codeAlphabet[value & 31];
  return symbols.substr(0, 4) + "-" + symbols.substr(4, 4) + "-" + symbols.substr(8);
}

std::uint64_t valueOfLetters(std::string_view letters) {
  std::uint64_t value = 0;
  for (char c : letters.substr(0, shortLetters)) value = value << 5 | static_cast<std::uint64_t>(valueOf(c));
  return value;
}

int version(std::string_view letters) {
  return letters.size() <= shortLetters ? 0 : valueOf(letters[shortLetters]) >> 1;
}

struct Fields {
  std::optional<RideMode> mode;
  std::int64_t map;
  std::int64_t laps;
  double start;
  std::uint32_t nonce;
  std::optional<std::int64_t> waitFor;
};

Fields fieldsOf(std::uint64_t value) {
  Fields f;
  f.mode = RideModes::fromRaw(static_cast<std::int64_t>((value >> 50) & 0xF));
  f.map = static_cast<std::int64_t>((value >> 45) & 0x1F);
  f.laps = static_cast<std::int64_t>((value >> 39) & 0x3F);
  f.start = PrivateCode::epoch + static_cast<double>((value >> 16) & 0x7FFFFF) * 60;
  f.nonce = static_cast<std::uint32_t>(value & 0xFFFF);
  if ((value >> 54) & 1) f.waitFor = static_cast<std::int64_t>(value & 0x3F);
  return f;
}

RaceInvite inviteOf(const Fields& f, RaceInvite::Map map) {
  RaceInvite invite;
  invite.map = std::move(map);
  invite.mode = *f.mode;
  invite.laps = f.laps;
  invite.start = f.start;
  invite.nonce = f.nonce;
  invite.waitFor = f.waitFor;
  return invite;
}

// The twenty letters after the short code: a 4-bit version and 12 bytes.
std::string customTail(ByteView prefix) {
  std::vector<bool> bits;
  for (int i = 3; i >= 0; --i) bits.push_back((PrivateCode::customVersion >> i) & 1);
  for (std::uint8_t byte : prefix)
    for (int i = 7; i >= 0; --i) bits.push_back((byte >> i) & 1);
  std::string out;
  for (std::size_t i = 0; i < bits.size(); i += 5) {
    int symbol = 0;
    for (std::size_t j = i; j < i + 5; ++j) symbol = symbol << 1 | bits[j];
    if (i > 0 && i % 25 == 0) out += '-';
    out += PrivateCode::codeAlphabet[static_cast<std::size_t>(symbol)];
  }
  return out;
}

Bytes prefixOf(std::string_view tail) {
  std::vector<bool> bits;
  for (char c : tail)
    for (int i = 4; i >= 0; --i) bits.push_back((valueOf(c) >> i) & 1);
  Bytes prefix;
  for (std::size_t i = 4; i + 8 <= bits.size(); i += 8) {
    std::uint8_t byte = 0;
    for (std::size_t j = i; j < i + 8; ++j) byte = static_cast<std::uint8_t>(byte << 1 | bits[j]);
    prefix.push_back(byte);
  }
  return prefix;
}

PrivateCode::Reading fromInvite(const RaceInvite& invite) {
  if (auto event = invite.event()) return PrivateCode::Race{*event};
  if (invite.isCustom() && invite.linkMatchesCode()) return PrivateCode::NeedsMap{invite};
  return PrivateCode::Invalid{};
}

}  // namespace

std::string PrivateCode::make(RideMode mode, std::int64_t mapIndex, std::int64_t laps, double start,
                              std::uint16_t nonce, std::optional<std::int64_t> waitFor) {
  return shortCode(mode, mapIndex, laps, start, nonce, waitFor);
}

std::uint16_t PrivateCode::organiserTag(ByteView key) {
  if (key.size() < 2) return 0;
  return static_cast<std::uint16_t>(key[0] << 2 | key[1] >> 6);
}

std::string PrivateCode::makeOrganiserStarts(RideMode mode, std::int64_t mapIndex, std::int64_t laps,
                                             double made, ByteView organiserKey) {
  return make(mode, mapIndex, laps, made, static_cast<std::uint16_t>(organiserTag(organiserKey) << 6), 1);
}

std::optional<std::string> PrivateCode::makeCustom(RideMode mode, std::string_view mapID, std::int64_t route,
                                                   std::int64_t laps, double start, std::uint16_t nonce,
                                                   std::optional<std::int64_t> waitFor) {
  if (!CustomMapNet::isMapID(mapID) || route < 0 || route > 31) return std::nullopt;
  const auto identity = bytesFromHex(mapID);
  return shortCode(mode, route, laps, start, nonce, waitFor) + "-" +
         customTail(ByteView(identity->data(), 12));
}

std::optional<std::string> PrivateCode::makeCustomOrganiserStarts(RideMode mode, std::string_view mapID,
                                                                  std::int64_t route, std::int64_t laps,
                                                                  double made, ByteView organiserKey) {
  return makeCustom(mode, mapID, route, laps, made,
                    static_cast<std::uint16_t>(organiserTag(organiserKey) << 6), 1);
}

std::string PrivateCode::letters(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    char upper = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (upper == 'O') upper = '0';
    if (upper == 'I' || upper == 'L') upper = '1';
    if (valueOf(upper) >= 0) out += upper;
  }
  return out;
}

bool PrivateCode::isComplete(std::string_view text) {
  const std::size_t count = letters(text).size();
  return count == 11 || count == 12 || count >= static_cast<std::size_t>(customLetters);
}

std::optional<EventSpec> PrivateCode::decode(std::string_view text) {
  std::string code = letters(text);
  if (code.size() == 12) {
    const char last = code.back();
    if (last < 'A' || last > 'D') return std::nullopt;
    code.pop_back();
  }
  if (code.size() != shortLetters) return std::nullopt;
  const Fields f = fieldsOf(valueOfLetters(code));
  if (!f.mode) return std::nullopt;
  return inviteOf(f, RaceInvite::Tavik{f.map}).event();
}

std::optional<RaceInvite> PrivateCode::invite(std::string_view text) {
  const std::string code = letters(text);
  if (code.size() == 11 || code.size() == 12) {
    const auto event = decode(code);
    if (!event) return std::nullopt;
    const auto design = event->design();
    if (!design) return std::nullopt;
    const Fields f = fieldsOf(valueOfLetters(letters(code)));
    return inviteOf(f, RaceInvite::Tavik{design->index});
  }
  if (code.size() != static_cast<std::size_t>(customLetters) || version(code) != customVersion)
    return std::nullopt;
  const Fields f = fieldsOf(valueOfLetters(code));
  if (!f.mode) return std::nullopt;
  return inviteOf(f, RaceInvite::Custom{prefixOf(std::string_view(code).substr(shortLetters)), f.map});
}

PrivateCode::Reading PrivateCode::read(std::string_view text) {
  const std::string code = letters(text);
  if (code.size() > 12) {
    const int v = version(code);
    if (v != customVersion) return v == 0 ? Reading(Invalid{}) : Reading(NeedsNewerApp{});
    const auto found = invite(code);
    if (!found) return Invalid{};
    return fromInvite(*found);
  }
  if (auto event = decode(code)) return Race{*event};
  return Invalid{};
}

PrivateCode::Reading PrivateCode::read(const RaceLink::Parts& link) {
  if (letters(link.code).size() > 12) {
    if (auto found = invite(link.code)) {
      found->mapID = link.mapID;
      found->download = link.download;
      return fromInvite(*found);
    }
  }
  return read(link.code);
}

}  // namespace tavik
