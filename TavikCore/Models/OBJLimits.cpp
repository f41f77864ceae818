#include "TavikCore/Models/OBJLimits.h"

namespace tavik {

const OBJLimits OBJLimits::model{};
const OBJLimits OBJLimits::far{.triangles = 5'000};

OBJLimits OBJLimits::checking(MapWad::ModelLevel level) {
  using Level = MapWad::ModelLevel;
  return level == Level::near || level == Level::hi ? model : far;
}

OBJLimits OBJLimits::loading(MapWad::ModelLevel level) {
  using Level = MapWad::ModelLevel;
  return level == Level::far || level == Level::distant ? far : model;
}

}  // namespace tavik
