#pragma once
// The standard Bluetooth SIG services and characteristics the trainer code uses.
#include "TavikTrainers/Vocabulary/BluetoothUUID.h"

namespace tavik::StandardGATT {

inline const BluetoothUUID ftms{"1826"};
inline const BluetoothUUID cyclingPower{"1818"};
inline const BluetoothUUID heartRate{"180D"};
inline const BluetoothUUID indoorBikeData{"2AD2"};
inline const BluetoothUUID controlPoint{"2AD9"};
inline const BluetoothUUID machineStatus{"2ADA"};
inline const BluetoothUUID machineFeature{"2ACC"};
inline const BluetoothUUID powerRange{"2AD8"};
inline const BluetoothUUID powerMeasurement{"2A63"};
inline const BluetoothUUID hrMeasurement{"2A37"};

}  // namespace tavik::StandardGATT
