#include "TavikCore/BuiltInPacks/BuiltInPacks.h"
#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Courses/RouteDesign.h"
#include "TavikCore/Ledger/CourseLog.h"
#include "TavikCore/Ledger/RiddenMsg.h"
#include "TavikCore/Library/MapLibrary.h"

namespace tavik {

std::pair<std::string, std::string> RiddenMsg::names(const RouteDesign& design) {
  if (auto map = MapLibrary::customMapID(design.id)) return {*map, design.id.substr(0, design.id.find('@'))};
  if (MapLibrary::find(design.id))
    if (auto pack = BuiltInPacks::pack(design)) return {pack->name, design.id};
  return {design.id, design.id};
}

CourseRide::CourseRide(const RouteDesign& design, std::int64_t laps, double metres, RideProof proof,
                       double date)
    : laps(laps), metres(metres), proof(std::move(proof)), date(date) {
  std::tie(map, course) = RiddenMsg::names(design);
  version = MapLap::of(design)->physicsHash();
}

}  // namespace tavik
