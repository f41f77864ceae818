#pragma once
// A launch that drives the GPX wizard from start to finish: once the track
// named by "zaza-open" is read, the "zaza-gpx-…" flags set the wizard's
// choices and "zaza-gpx-make" makes the map. The waits are polls every
// 0.1 s on the main queue's clock, so tests drive them with a fake clock.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "TavikFoundation/Defaults/UserDefaults.h"
#include "TavikFoundation/Runtime/MainQueue.h"
#include "Tavik_Zaza/Wizards/GPXWizardModel.h"

namespace tavik {

class GPXLaunchFlags {
 public:
  // Calls `make` (the sheet's make with its library, author and completion)
  // when "zaza-gpx-make" says so.
  using Make = std::function<void(GPXWizardModel& wizard)>;

  static constexpr int trackRounds = 100;
  static constexpr int roadsRounds = 300;

  // Starts the run when "zaza-open" names a GPX file; returns whether it did.
  // The run holds the wizard and the defaults until it ends.
  static bool apply(std::shared_ptr<GPXWizardModel> wizard, std::shared_ptr<UserDefaults> defaults,
                    MainQueue& main, Make make);

  // "all", "none" or comma-separated ids; empty parts dropped, nothing trimmed.
  static std::set<std::string> layers(const std::string& text);
  // The choices, set on the wizard in the flags' order.
  static void setChoices(GPXWizardModel& wizard, const UserDefaults& defaults);
};

}  // namespace tavik
