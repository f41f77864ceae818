#pragma once
// The seven power zones, easiest first.
namespace tavik {

enum class Zone { z1, z2, z3, z4, z5, z6, z7 };

}  // namespace tavik
