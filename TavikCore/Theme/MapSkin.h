#pragma once
// The body parts a map's rider skin can colour, hide or attach a model to.
#include "TavikCore/Settings/EnumTraits.h"

namespace tavik {

struct MapSkin {
  enum class Part {
    helmet,
    torso,
    shoulderLeft,
    shoulderRight,
    forearmLeft,
    forearmRight,
    thighLeft,
    thighRight,
    shinLeft,
    shinRight
  };
  enum class Hides { rider };
};

template <>
struct EnumTraits<MapSkin::Part> {
  using P = MapSkin::Part;
  static constexpr std::string_view what = "body part";
  static constexpr std::array<EnumCase<P>, 10> cases{{{P::helmet, "helmet"},
                                                      {P::torso, "torso"},
                                                      {P::shoulderLeft, "shoulderLeft"},
                                                      {P::shoulderRight, "shoulderRight"},
                                                      {P::forearmLeft, "forearmLeft"},
                                                      {P::forearmRight, "forearmRight"},
                                                      {P::thighLeft, "thighLeft"},
                                                      {P::thighRight, "thighRight"},
                                                      {P::shinLeft, "shinLeft"},
                                                      {P::shinRight, "shinRight"}}};
};

template <>
struct EnumTraits<MapSkin::Hides> {
  static constexpr std::string_view what = "hidden part";
  static constexpr std::array<EnumCase<MapSkin::Hides>, 1> cases{{{MapSkin::Hides::rider, "rider"}}};
};

}  // namespace tavik
