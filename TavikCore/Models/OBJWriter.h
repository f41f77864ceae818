#pragma once
// Writes a model back as OBJ text in the dialect its reader accepts.
#include <string>
#include <vector>

#include "TavikCore/Models/OBJModel.h"

namespace tavik {

struct OBJWriter {
  // How positions and pivots (and, when exact, texture coordinates) are written.
  struct Precision {
    enum class Kind { decimals, exact };
    Kind kind = Kind::exact;
    int count = 0;  // digits after the point for `decimals`, 0 to 18
    static Precision decimals(int count) { return {Kind::decimals, count}; }
    static Precision exact() { return {Kind::exact, 0}; }
  };

  // Never fails. Header texts become "# " comment lines; a line break inside
  // one is written as a space so that it can't start a statement.
  static std::string write(const OBJModel& model, const std::vector<std::string>& header,
                           Precision precision);
  // The value rounded half away from zero to `decimals` places, without trailing zeros.
  static std::string fixed(float value, int decimals);
  // A linear-light colour in sRGB, each channel 0 to 1.
  static Vec3f srgb(Vec3f linear);
  // "#rrggbb" of the sRGB form.
  static std::string hex(Vec3f linear);
};

}  // namespace tavik
