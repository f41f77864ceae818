// The route design a request rides on: the library's design of its map id,
// else the library's automatic pick for its type and seed in any world.
#include "TavikCore/Courses/CourseGenerator.h"

#if __has_include("TavikCore/Courses/MapLibrary.h")
#include "TavikCore/Courses/MapLibrary.h"

namespace tavik {

RouteDesign CourseGenerator::design(const CourseRequest& req) {
  if (auto found = MapLibrary::find(req.mapID)) return *found;
  return MapLibrary::automatic(req.type, WorldChoice::auto_, req.seed);
}

}  // namespace tavik

#else

namespace tavik {

// Builds without the map library ride an unscaled design with no splits:
// generated road, no forks.
RouteDesign CourseGenerator::design(const CourseRequest&) {
  return RouteDesign{};
}

}  // namespace tavik

#endif
