#include "TavikNet/Address/Endpoint.h"

#include <arpa/inet.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikNet/Bytes/ByteReader.h"
#include "TavikNet/Bytes/ByteWriter.h"

namespace tavik {

namespace {

constexpr std::uint64_t mappedTag = 0x0000FFFF00000000ULL;

// Digits with an optional leading "+", no more than `max`.
std::optional<std::uint32_t> unsignedNumber(std::string_view text, std::uint32_t max) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > max) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

std::vector<std::string_view> split(std::string_view text, char separator, bool keepEmpty) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find(separator, start);
    std::string_view piece =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (keepEmpty || !piece.empty()) pieces.push_back(piece);
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

std::optional<Endpoint> parseBracketed(std::string_view text) {
  std::size_t close = text.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view after = text.substr(close + 1);
  if (after.size() < 2 || after.front() != ':') return std::nullopt;
  auto port = unsignedNumber(after.substr(1), 65535);
  if (!port) return std::nullopt;
  std::string address(text.substr(1, close - 1));
  std::array<std::uint8_t, 16> bytes;
  if (inet_pton(AF_INET6, address.c_str(), bytes.data()) != 1) return std::nullopt;
  return Endpoint::fromBytes(bytes, static_cast<std::uint16_t>(*port));
}

std::optional<Endpoint> parseDotted(std::string_view text) {
  auto pieces = split(text, ':', false);
  if (pieces.size() != 2) return std::nullopt;
  auto port = unsignedNumber(pieces[1], 65535);
  auto octets = split(pieces[0], '.', true);
  if (!port || octets.size() != 4) return std::nullopt;
  std::uint32_t address = 0;
  for (auto octet : octets) {
    auto value = unsignedNumber(octet, 255);
    if (!value) return std::nullopt;
    address = address << 8 | *value;
  }
  return Endpoint::v4(address, static_cast<std::uint16_t>(*port));
}

bool inV4Range(std::uint32_t address, std::uint32_t network, int bits) {
  std::uint32_t mask = bits == 0 ? 0 : ~std::uint32_t{0} << (32 - bits);
  return (address & mask) == network;
}

}  // namespace

std::optional<Endpoint::Family> Endpoint::familyFrom(std::uint8_t raw) {
  if (raw == 4) return Family::v4;
  if (raw == 6) return Family::v6;
  return std::nullopt;
}

Endpoint Endpoint::v4(std::uint32_t address, std::uint16_t port) {
  return Endpoint{0, mappedTag | address, port};
}

std::optional<Endpoint> Endpoint::fromBytes(ByteView bytes, std::uint16_t port) {
  if (bytes.size() != 16) return std::nullopt;
  return Endpoint{readBE<std::uint64_t>(bytes, 0), readBE<std::uint64_t>(bytes, 8), port};
}

std::optional<Endpoint> Endpoint::parse(std::string_view text) {
  if (!text.empty() && text.front() == '[') return parseBracketed(text);
  return parseDotted(text);
}

std::optional<Endpoint> Endpoint::fromCompact(ByteView bytes) {
  if (bytes.size() == 6) return v4(readBE<std::uint32_t>(bytes, 0), readBE<std::uint16_t>(bytes, 4));
  if (bytes.size() == 18)
    return Endpoint{readBE<std::uint64_t>(bytes, 0), readBE<std::uint64_t>(bytes, 8),
                    readBE<std::uint16_t>(bytes, 16)};
  return std::nullopt;
}

std::optional<Endpoint> Endpoint::read(ByteReader& reader) {
  auto family = reader.u8();
  if (!family) return std::nullopt;
  if (*family == 4) {
    auto address = reader.u32();
    if (!address) return std::nullopt;
    auto port = reader.u16();
    if (!port) return std::nullopt;
    return v4(*address, *port);
  }
  if (*family != 6) return std::nullopt;
  auto high = reader.u64();
  if (!high) return std::nullopt;
  auto low = reader.u64();
  if (!low) return std::nullopt;
  auto port = reader.u16();
  if (!port) return std::nullopt;
  return Endpoint{*high, *low, *port};
}

Endpoint Endpoint::fromJSON(const JSONValue& value, const std::string& path) {
  std::string text = JSONValue::string(value, path);
  auto endpoint = parse(text);
  if (!endpoint) throw MapDecodeError(path, "not an address: " + text);
  return *endpoint;
}

std::optional<std::uint32_t> Endpoint::v4() const {
  if (!isV4()) return std::nullopt;
  return static_cast<std::uint32_t>(low);
}

std::array<std::uint8_t, 16> Endpoint::bytes() const {
  std::array<std::uint8_t, 16> out;
  for (int i = 0; i < 8; ++i) {
    out[i] = static_cast<std::uint8_t>(high >> (56 - 8 * i));
    out[8 + i] = static_cast<std::uint8_t>(low >> (56 - 8 * i));
  }
  return out;
}

std::string Endpoint::host() const {
  if (auto address = v4()) {
    return std::to_string(*address >> 24) + "." + std::to_string(*address >> 16 & 0xFF) + "." +
           std::to_string(*address >> 8 & 0xFF) + "." + std::to_string(*address & 0xFF);
  }
  auto raw = bytes();
  char text[INET6_ADDRSTRLEN] = {};
  if (!inet_ntop(AF_INET6, raw.data(), text, sizeof text)) return "?";
  return text;
}

std::string Endpoint::description() const {
  if (isV4()) return host() + ":" + std::to_string(port);
  return "[" + host() + "]:" + std::to_string(port);
}

Endpoint Endpoint::site() const {
  if (isV4()) return Endpoint{high, low, 0};
  return Endpoint{high, 0, 0};
}

bool Endpoint::isLoopback() const {
  if (auto address = v4()) return (*address >> 24) == 127;
  return high == 0 && low == 1;
}

bool Endpoint::isPrivate() const {
  if (auto address = v4()) {
    std::uint32_t a = *address;
    return inV4Range(a, 0x0A000000, 8) || inV4Range(a, 0x64400000, 10) || inV4Range(a, 0x7F000000, 8) ||
           inV4Range(a, 0xA9FE0000, 16) || inV4Range(a, 0xAC100000, 12) || inV4Range(a, 0xC0A80000, 16);
  }
  if (high == 0) return low == 1;
  std::uint16_t first = static_cast<std::uint16_t>(high >> 48);
  return (first & 0xFFC0) == 0xFE80 || (first & 0xFE00) == 0xFC00;
}

bool Endpoint::isUsable() const {
  if (port == 0) return false;
  if (auto address = v4()) {
    std::uint32_t a = *address;
    return !inV4Range(a, 0, 8) && a != 0xFFFFFFFF && !inV4Range(a, 0xE0000000, 4);
  }
  if (high == 0) return low != 0;
  return (high >> 56) != 0xFF;
}

Bytes Endpoint::compact() const {
  Bytes out;
  out.reserve(18);
  if (auto address = v4()) {
    appendBE(out, *address);
  } else {
    appendBE(out, high);
    appendBE(out, low);
  }
  appendBE(out, port);
  return out;
}

sockaddr_in6 Endpoint::sockaddr6() const {
  sockaddr_in6 address;
  std::memset(&address, 0, sizeof address);
  address.sin6_family = AF_INET6;
  address.sin6_port = htons(port);
  auto raw = bytes();
  std::memcpy(&address.sin6_addr, raw.data(), raw.size());
  return address;
}

void Endpoint::write(ByteWriter& writer) const {
  if (auto address = v4()) {
    writer.u8(4);
    writer.u32(*address);
  } else {
    writer.u8(6);
    writer.u64(high);
    writer.u64(low);
  }
  writer.u16(port);
}

void PrintTo(const Endpoint& endpoint, std::ostream* out) {
  *out << endpoint.description();
}

}  // namespace tavik
