#include "TavikCore/Models/OBJLimits.h"

namespace tavik {

const OBJLimits OBJLimits::model{};
const OBJLimits OBJLimits::far{.triangles = 5'000};

OBJLimits OBJLimits::checking(ModelLevel level) {
  return level == ModelLevel::near || level == ModelLevel::hi ? model : far;
}

OBJLimits OBJLimits::loading(ModelLevel level) {
  return level == ModelLevel::far || level == ModelLevel::distant ? far : model;
}

}  // namespace tavik
