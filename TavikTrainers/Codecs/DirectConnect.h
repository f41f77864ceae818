#pragma once
// Direct Connect: GATT operations of a trainer framed over one TCP
// connection. Request builders, reply readers and the framer that cuts frames
// out of the byte stream. Frame lengths are big-endian; values inside are the
// trainer's own (little-endian) bytes.
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "TavikTrainers/Vocabulary/BluetoothUUID.h"
#include "TavikTrainers/Vocabulary/TrainerBytes.h"

namespace tavik::DirectConnect {

// One message; the version byte is not kept.
struct Frame {
  std::uint8_t message = 0;
  std::uint8_t sequence = 0;
  std::uint8_t response = 0;  // 0 in requests; in replies 0 is success
  Bytes body;
  bool operator==(const Frame&) const = default;
};

// Cuts complete frames out of the received stream; keeps the rest for the
// next read and never drops bytes by itself.
struct Framer {
  Bytes pending;
  std::vector<Frame> append(ByteView bytes);
};

// The properties byte of a characteristic, stored unchanged.
struct Properties {
  std::uint8_t rawValue = 0;
  static constexpr std::uint8_t read = 0x01;
  static constexpr std::uint8_t notify = 0x04;
  bool contains(std::uint8_t bit) const { return (rawValue & bit) != 0; }
  bool operator==(const Properties&) const = default;
};

// Requests; the number on the wire is the position plus one. The trainer's
// unasked notification is message 0x06.
enum class Message : std::uint8_t {
  discoverServices = 0x01,
  discoverCharacteristics = 0x02,
  readCharacteristic = 0x03,
  writeCharacteristic = 0x04,
  startNotifications = 0x05,
};
inline constexpr std::uint8_t notification = 0x06;

struct CharacteristicList {
  BluetoothUUID service;
  std::vector<std::pair<BluetoothUUID, Properties>> characteristics;
  bool operator==(const CharacteristicList&) const = default;
};

struct CharacteristicValue {
  BluetoothUUID characteristic;
  Bytes data;
  bool operator==(const CharacteristicValue&) const = default;
};

Bytes request(Message message, std::uint8_t sequence, ByteView body);
Bytes write(ByteView value, const BluetoothUUID& characteristic, std::uint8_t sequence);
Bytes enableNotifications(const BluetoothUUID& characteristic, std::uint8_t sequence);

// A UUID's 16 wire bytes; 16-bit and 32-bit forms go on the Bluetooth base.
Bytes bytes(const BluetoothUUID& uuid);
// The UUID of exactly 16 bytes, in the 16-bit short form when it lies on the
// Bluetooth base.
std::optional<BluetoothUUID> uuid(ByteView bytes);

std::vector<BluetoothUUID> services(ByteView body);
std::optional<CharacteristicList> characteristics(ByteView body);
std::optional<CharacteristicValue> value(ByteView body);

// The services a trainer lists in its "ble-service-uuids" TXT value.
std::vector<BluetoothUUID> advertisedServices(std::optional<std::string_view> text);

// Bytes from pairs of hexadecimal digits (either case); an odd length or a
// pair that is not hexadecimal gives nothing.
std::optional<Bytes> hexPairs(std::string_view text);

}  // namespace tavik::DirectConnect
