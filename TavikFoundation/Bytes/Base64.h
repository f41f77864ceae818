#pragma once
// Standard Base64 (RFC 4648) with padding, on one line.
#include <string>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

std::string base64(ByteView bytes);

}  // namespace tavik
