#include "TavikTrainers/Bluetooth/PeripheralLink.h"

namespace tavik {

void PeripheralLink::write(ByteView bytes, const BluetoothUUID& characteristic, bool withResponse) {
  auto found = characteristics.find(characteristic);
  if (!peripheral || !central || found == characteristics.end()) return;
  central->write(*peripheral, found->second, bytes, withResponse);
}

}  // namespace tavik
