#pragma once
// The jerseys the game offers, in catalogue order.
#include <vector>

#include "TavikCore/Racing/JerseyDesign.h"

namespace tavik {

struct JerseyCatalogue {
  std::vector<JerseyDesign> designs;  // possibly empty

  // Loaded once on first use and unchanged afterwards. No catalogue ships
  // with the core yet, so it is empty and callers fall back to the built-in
  // patterns.
  static const JerseyCatalogue& shared();
};

}  // namespace tavik
