#pragma once
#include <optional>
#include <string>

#include "TavikTrainers/Vocabulary/TrainerBytes.h"

namespace tavik {

// Lower-case two-digit hexadecimal bytes separated by single spaces, "-" when
// there are none or they are empty; for diagnostics.
std::string hexBytes(std::optional<ByteView> bytes);

// Two upper-case hexadecimal digits, as in notes such as "No reply to 0x05".
std::string hexByte(std::uint8_t byte);

}  // namespace tavik
