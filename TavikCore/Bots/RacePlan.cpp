#include "TavikCore/Bots/RacePlan.h"

#include "TavikCore/Settings/Localizer.h"

namespace tavik {

std::string RaceTactics::title(RaceTactic tactic) {
  switch (tactic) {
    case RaceTactic::sitIn:
      return tr("Sitting in", "race tactic");
    case RaceTactic::pull:
      return tr("On the front", "race tactic");
    case RaceTactic::swingOff:
      return tr("Swinging off", "race tactic");
    case RaceTactic::attack:
      return tr("Attacking", "race tactic");
    case RaceTactic::breakaway:
      return tr("In the break", "race tactic");
    case RaceTactic::cover:
      return tr("Covering", "race tactic");
    case RaceTactic::chase:
      return tr("Chasing", "race tactic");
    case RaceTactic::bridge:
      return tr("Bridging", "race tactic");
    case RaceTactic::sitUp:
      return tr("Sitting up", "race tactic");
    case RaceTactic::cracked:
      return tr("Cracked", "race tactic");
    case RaceTactic::sprint:
      return tr("Sprinting", "race tactic");
    case RaceTactic::defend:
      return tr("Fighting to stay in", "race tactic");
    case RaceTactic::tempo:
      return tr("Riding tempo", "race tactic");
  }
  return {};
}

}  // namespace tavik
