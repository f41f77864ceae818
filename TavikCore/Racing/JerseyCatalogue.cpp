#include "TavikCore/Racing/JerseyCatalogue.h"

namespace tavik {

const JerseyCatalogue& JerseyCatalogue::shared() {
  static const JerseyCatalogue catalogue;
  return catalogue;
}

}  // namespace tavik
