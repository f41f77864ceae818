#pragma once
// A Bluetooth service or characteristic named by its text, so that protocol
// code never depends on a Bluetooth stack's UUID objects.
#include <compare>
#include <functional>
#include <string>
#include <string_view>

namespace tavik {

// The text is stored in upper case and otherwise as given: short forms are
// not expanded and the shape is not checked, so "1826" and its 128-bit form on
// the Bluetooth base are different identifiers.
struct BluetoothUUID {
  std::string uuidString;

  BluetoothUUID() = default;
  explicit BluetoothUUID(std::string_view text);
  BluetoothUUID(const char* text) : BluetoothUUID(std::string_view(text)) {}

  bool operator==(const BluetoothUUID&) const = default;
  auto operator<=>(const BluetoothUUID&) const = default;
};

}  // namespace tavik

template <>
struct std::hash<tavik::BluetoothUUID> {
  std::size_t operator()(const tavik::BluetoothUUID& uuid) const noexcept {
    return std::hash<std::string>()(uuid.uuidString);
  }
};
