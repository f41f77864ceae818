#pragma once
// The rider's racing facts as the progress store last published them, for
// the network card, the session and the championship look, which read them
// without holding the store. Guarded by a lock: readers may sit on other
// threads.
#include <map>
#include <string>

#include "TavikCore/Plans/Calendar.h"
#include "TavikCore/Race/RaceRivals.h"
#include "TavikCore/Racing/RacingRecord.h"

namespace tavik {

struct RacingBook {
  struct Facts {
    RacingRecord record;
    std::map<std::string, HeadToHead> rivals;  // ids beginning "race:"
    std::map<std::string, Date> worldTitles;   // title code → won
  };

  static Facts current();
  static RacingRecord record() { return current().record; }
  static std::map<std::string, Date> worldTitles() { return current().worldTitles; }
  // Only the progress store publishes.
  static void publish(Facts facts);
};

}  // namespace tavik
