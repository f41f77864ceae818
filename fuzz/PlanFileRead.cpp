// fuzz-links: TavikCore
// Any bytes either fail with one problem message or give a plan that passes
// the plan rules again and has one to 24 weeks of one to seven sessions.
#include <cstdlib>

#include "TavikCore/Plans/PlanFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  try {
    const TrainingPlan plan = PlanFile::decode(ByteView(data, size), TrainingPlan::Origin::imported);
    PlanFile::check(plan);
    if (plan.weeks.empty() || plan.weeks.size() > PlanFile::mostWeeks) std::abort();
    for (const auto& week : plan.weeks)
      if (week.sessions.empty() || week.sessions.size() > 7) std::abort();
    plan.testWeeks();
    plan.week(1000);
  } catch (const PlanFile::Problem& problem) {
    if (problem.message().empty()) std::abort();
  }
  return 0;
}
