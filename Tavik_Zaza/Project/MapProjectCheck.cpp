// The re-check: a burst of changes leads to one check, 0.35 s after the last
// of them, run on the background queue over a copy of the files; only the
// check of the latest request publishes.
#include "TavikCore/Check/MapValidation.h"
#include "TavikCore/Container/MapLimits.h"
#include "Tavik_Zaza/Project/MapProject.h"

namespace tavik {

void MapProject::recheck(bool now) {
  checkTask_.cancel();
  checkTimer_.cancel();
  checking.set(true);
  auto token = Cancellable::make();
  checkTask_ = token;
  auto start = [weak = weak_from_this(), copy = *files, token, runtime = environment_.runtime,
                keys = environment_.maintainerKeys] {
    if (token.isCancelled()) return;
    runtime.background->async([weak, copy, token, runtime, keys] {
      // A request that has been overtaken before its check starts is
      // skipped: its report could never be published.
      if (token.isCancelled()) return;
      MapWad wad{MapFiles::plain(copy)};
      auto result = std::make_shared<const MapReport>(
          MapValidation::check(wad, MapLimits::standard, MapWadLimits::standard, keys));
      runtime.main->post([weak, token, result] {
        auto project = weak.lock();
        if (!project || token.isCancelled()) return;
        project->report.publish(result);
        project->checking.set(false);
      });
    });
  };
  if (now)
    start();
  else
    checkTimer_ = main().postAfter(checkDelay, start);
}

}  // namespace tavik
