#include "TavikTrainers/Vocabulary/BluetoothUUID.h"

namespace tavik {

BluetoothUUID::BluetoothUUID(std::string_view text) : uuidString(text) {
  for (char& c : uuidString)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

}  // namespace tavik
