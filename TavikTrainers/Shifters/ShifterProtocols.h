#pragma once
// What shifter controllers send: the identifiers of Zwift controllers and
// OpenBikeControl devices, recognising a Zwift controller by its
// advertisement, the greeting it needs, and the kinds of shifter.
#include <optional>
#include <string>
#include <vector>

#include "TavikTrainers/Vocabulary/BluetoothUUID.h"
#include "TavikTrainers/Vocabulary/TrainerBytes.h"

namespace tavik {

enum class ShifterKind { zwiftClick, zwiftClickV2, zwiftPlay, zwiftRide, openBikeControl };

std::string rawValue(ShifterKind kind);
std::optional<ShifterKind> shifterKind(std::string_view raw);
// Kinds that may refuse to report to anyone but their maker's own app.
bool mayBeLocked(ShifterKind kind);

namespace ZwiftShifters {

inline constexpr std::uint16_t companyID = 0x094A;
inline const BluetoothUUID service{"00000001-19CA-4651-86E5-FA29DCDD09D1"};
inline const BluetoothUUID shortService{"FC82"};
inline const BluetoothUUID buttons{"00000002-19CA-4651-86E5-FA29DCDD09D1"};
inline const BluetoothUUID commands{"00000003-19CA-4651-86E5-FA29DCDD09D1"};
inline const BluetoothUUID answers{"00000004-19CA-4651-86E5-FA29DCDD09D1"};
// The greeting written to `commands` once `answers` notifies: "RideOn".
inline const Bytes rideOn{0x52, 0x69, 0x64, 0x65, 0x4F, 0x6E};

std::optional<ShifterKind> kind(const std::optional<Bytes>& manufacturerData);

}  // namespace ZwiftShifters

namespace OpenBikeControl {

inline const BluetoothUUID service{"D273F680-D548-419D-B9D1-FA0472345229"};
inline const BluetoothUUID buttons{"D273F681-D548-419D-B9D1-FA0472345229"};
inline constexpr const char* serviceType = "_openbikecontrol._tcp";

// The button messages in one chunk of the local-network stream; each chunk is
// split on its own, 3-byte messages skipped, an unknown byte ending it.
std::vector<Bytes> messages(ByteView chunk);

}  // namespace OpenBikeControl

}  // namespace tavik
