#pragma once
// The one address type of the network: an IPv4 or IPv6 address with a UDP
// port. Every address is held as 16 IPv6 bytes; IPv4 addresses in their
// IPv4-mapped form (::ffff:a.b.c.d), so one dual-stack socket serves both.
#include <netinet/in.h>

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

class ByteReader;
class ByteWriter;

struct Endpoint {
  enum class Family : std::uint8_t { v4 = 4, v6 = 6 };
  // The family of a family byte: 4 or 6, nothing for anything else.
  static std::optional<Family> familyFrom(std::uint8_t raw);

  static constexpr std::uint32_t loopback4 = 0x7F000001;

  // Fields in this order give the ordering: high, low, then port.
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  std::uint16_t port = 0;

  static Endpoint v4(std::uint32_t address, std::uint16_t port);
  static Endpoint local(std::uint16_t port) { return v4(loopback4, port); }
  // Exactly 16 address bytes in network order; nothing for any other count.
  static std::optional<Endpoint> fromBytes(ByteView bytes, std::uint16_t port);
  // "a.b.c.d:port" or "[v6]:port"; nothing unless the text matches completely.
  static std::optional<Endpoint> parse(std::string_view text);
  // The compact form: 6 bytes (IPv4) or 18 bytes (IPv6), nothing otherwise.
  static std::optional<Endpoint> fromCompact(ByteView bytes);
  // The byte form (family byte, address, port); what was read stays consumed
  // on failure.
  static std::optional<Endpoint> read(ByteReader& reader);
  // The stored text form; a text that is no address fails with a
  // MapDecodeError "not an address: <text>" at `path`.
  static Endpoint fromJSON(const JSONValue& value, const std::string& path);

  bool isV4() const { return high == 0 && (low >> 32) == 0x0000FFFF; }
  Family family() const { return isV4() ? Family::v4 : Family::v6; }
  std::optional<std::uint32_t> v4() const;
  std::array<std::uint8_t, 16> bytes() const;
  std::string host() const;
  std::string description() const;
  // The group an address is counted under: the IPv4 address, or the IPv6 /64.
  Endpoint site() const;
  bool isLoopback() const;
  bool isPrivate() const;
  bool isUsable() const;
  bool isGlobal() const { return isUsable() && !isPrivate(); }
  Bytes compact() const;
  sockaddr_in6 sockaddr6() const;
  void write(ByteWriter& writer) const;
  JSONValue json() const { return JSONValue::string(description()); }

  friend auto operator<=>(const Endpoint&, const Endpoint&) = default;
  friend bool operator==(const Endpoint&, const Endpoint&) = default;
};

struct EndpointHash {
  std::size_t operator()(const Endpoint& e) const noexcept {
    std::size_t h = std::hash<std::uint64_t>{}(e.high);
    h ^= std::hash<std::uint64_t>{}(e.low) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= std::hash<std::uint32_t>{}(e.port) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
  }
};

// Test output prints the description.
void PrintTo(const Endpoint& endpoint, std::ostream* out);

}  // namespace tavik

template <>
struct std::hash<tavik::Endpoint> : tavik::EndpointHash {};
