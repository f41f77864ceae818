#include "TavikTrainers/Vocabulary/TrainerLaunchFlags.h"

namespace tavik {

TrainerLaunchFlags TrainerLaunchFlags::fromArguments(const std::vector<std::string>& arguments) {
  TrainerLaunchFlags flags;
  for (const auto& argument : arguments) {
    if (argument == "-tavik-blelog") flags.bleLog = true;
    if (argument == "-tavik-blelog-shifter") flags.bleLogShifter = true;
    if (argument == "-tavik-wb-nosetup") flags.wattbikeNoSetup = true;
  }
  return flags;
}

}  // namespace tavik
