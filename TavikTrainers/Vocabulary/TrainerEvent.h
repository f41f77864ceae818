#pragma once
// What a trainer driver reports through its link besides the samples the
// link's owner decodes itself.
#include <variant>

#include "TavikTrainers/Vocabulary/BikeData.h"

namespace tavik {

struct TrainerEvent {
  // The trainer confirms its gear: changed on its own shifter, or set by us.
  struct Gear {
    int gear = 0;
    bool fromShifter = false;
    bool operator==(const Gear&) const = default;
  };
  // A shift from the trainer's own controls, passed on unchanged.
  struct Shift {
    int value = 0;
    bool operator==(const Shift&) const = default;
  };

  std::variant<Gear, Shift, BikeData> value;

  static TrainerEvent gear(int gear, bool fromShifter) { return {Gear{gear, fromShifter}}; }
  static TrainerEvent shift(int value) { return {Shift{value}}; }
  static TrainerEvent bikeData(const BikeData& data) { return {data}; }

  bool operator==(const TrainerEvent&) const = default;
};

}  // namespace tavik
