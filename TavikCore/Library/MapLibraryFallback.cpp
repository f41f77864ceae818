// The design compiled into the program: ridden when the built-in packs hold
// none, and the design the shipped "meadow" pack was exported from.
#include "TavikCore/Library/MapLibrary.h"

namespace tavik {

RouteDesign MapLibrary::fallback() {
  RouteDesign d;
  d.id = "meadow-loop";
  d.index = 1;
  d.name = "Meadow Loop";
  d.blurb = "Farm lanes round a hay meadow, with one short climb and a sprint into the village.";
  d.isLoop = true;
  d.suits = {CourseType::flat,      CourseType::rolling,   CourseType::hilly, CourseType::mountain,
             CourseType::intervals, CourseType::timeTrial, CourseType::crit,  CourseType::hillRepeats,
             CourseType::granFondo, CourseType::recovery};
  d.points = {{0.5, 0.2},  {0.66, 0.23}, {0.78, 0.32}, {0.82, 0.46}, {0.78, 0.6},  {0.7, 0.72}, {0.56, 0.8},
              {0.4, 0.79}, {0.27, 0.72}, {0.2, 0.6},   {0.19, 0.45}, {0.24, 0.33}, {0.35, 0.24}};
  d.legs = {Leg::flat(1200, 0),
            Leg::up(700, 4.5, "Mill Hill"),
            Leg::flat(500, 0),
            Leg{700, -4.5, std::nullopt, Leg::Kind::road},
            Leg::sprint(300, "Village Sprint"),
            Leg::flat(1600, 0)};
  d.metresPerUnit = 2600;
  d.streets = {{0, "Meadow Lane"}, {0.4, "Mill Road"}, {0.75, "Church Street"}};
  return d;
}

}  // namespace tavik
