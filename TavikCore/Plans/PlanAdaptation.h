#pragma once
// One change the plan schedule made to a session on the rider's behalf; the
// plan pages turn each into a sentence for the rider.
#include <cstdint>
#include <optional>
#include <variant>

#include "TavikCore/Plans/Calendar.h"
#include "TavikCore/Plans/TrainingPlan.h"

namespace tavik {

struct PlanAdaptation {
  enum class MoveReason { missed, tired, rider };

  // The session came to this day from the day of `from`.
  struct Moved {
    Date from;
    MoveReason why = MoveReason::missed;
    friend bool operator==(const Moved&, const Moved&) = default;
  };
  // Every target eased by 5 % for low form.
  struct EasedForForm {
    double form = 0;
    friend bool operator==(const EasedForForm&, const EasedForForm&) = default;
  };
  // A hard session replaced by an easy ride for very low form.
  struct RestForForm {
    double form = 0;
    PlanKind was = PlanKind::endurance;
    std::optional<Date> movedTo;
    friend bool operator==(const RestForForm&, const RestForForm&) = default;
  };
  // Eased and shortened after `days` days without riding.
  struct BackFromBreak {
    std::int64_t days = 0;
    PlanKind was = PlanKind::endurance;
    friend bool operator==(const BackFromBreak&, const BackFromBreak&) = default;
  };
  // A planned test replaced because the threshold was set recently.
  struct TestNotNeeded {
    Date ftpSetOn;
    friend bool operator==(const TestNotNeeded&, const TestNotNeeded&) = default;
  };
  // A test added `days` days after the threshold was last set.
  struct RetestAdded {
    std::int64_t days = 0;
    std::optional<PlanKind> was;
    friend bool operator==(const RetestAdded&, const RetestAdded&) = default;
  };

  std::variant<Moved, EasedForForm, RestForForm, BackFromBreak, TestNotNeeded, RetestAdded> change;

  friend bool operator==(const PlanAdaptation&, const PlanAdaptation&) = default;
};

}  // namespace tavik
