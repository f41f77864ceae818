#pragma once
// The network's health in words for the riding-with-others screens: a short
// headline, one sentence of advice, a line of facts and whether the state is
// worth a warning. Pure functions of the mesh node's health facts, localised.
#include <string>

#include "TavikNet/Mesh/MeshSnapshot.h"

namespace tavik {

struct NetHealthTexts {
  static bool isProblem(const NetHealth& health);
  static std::string headline(const NetHealth& health);
  static std::string advice(const NetHealth& health);
  static std::string facts(const NetHealth& health);
};

}  // namespace tavik
