#include "Tavik_Zaza/Wizards/GPXLaunchFlags.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "Tavik_Zaza/OSM/OSMBridge.h"
#include "Tavik_Zaza/Wizards/WizardFlag.h"

namespace tavik {
namespace {

constexpr auto pollEvery = std::chrono::milliseconds(100);

// Polls `waiting` every 0.1 s, at most `rounds` times, then runs `then`.
void pollThen(MainQueue& main, int rounds, std::function<bool()> waiting, std::function<void()> then) {
  if (rounds <= 0 || !waiting()) {
    then();
    return;
  }
  main.postAfter(pollEvery, [&main, rounds, waiting = std::move(waiting), then = std::move(then)]() mutable {
    pollThen(main, rounds - 1, std::move(waiting), std::move(then));
  });
}

}  // namespace

std::set<std::string> GPXLaunchFlags::layers(const std::string& text) {
  std::set<std::string> out;
  if (text == "all") {
    for (const auto& row : OSMBridge::layers()) out.insert(std::string(row.identifier));
    return out;
  }
  if (text == "none") return out;
  std::size_t start = 0;
  while (start <= text.size()) {
    auto comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    if (comma > start) out.insert(text.substr(start, comma - start));
    start = comma + 1;
  }
  return out;
}

void GPXLaunchFlags::setChoices(GPXWizardModel& wizard, const UserDefaults& defaults) {
  if (auto text = defaults.string("zaza-gpx-back"))
    if (auto way = WayBackText::wayBack(*text)) wizard.setWayBack(*way);
  if (auto text = defaults.string("zaza-gpx-heights"))
    if (auto source = MapMaker::heightSource(*text)) wizard.heights.set(*source);
  if (auto text = defaults.string("zaza-gpx-look"))
    if (auto preset = LookPreset::named(*text)) wizard.setLook(*preset);
  if (auto text = defaults.string("zaza-gpx-time")) wizard.time.set(*text);
  if (auto text = defaults.string("zaza-gpx-name")) wizard.name.set(*text);
  if (auto text = defaults.string("zaza-gpx-osm")) wizard.layers.set(layers(*text));
  if (defaults.value("zaza-gpx-names")) wizard.nameRoads.set(WizardFlag::on(defaults, "zaza-gpx-names"));
}

bool GPXLaunchFlags::apply(std::shared_ptr<GPXWizardModel> wizard, std::shared_ptr<UserDefaults> defaults,
                           MainQueue& main, Make make) {
  auto open = defaults->string("zaza-open");
  if (!open) return false;
  std::string lower = *open;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".gpx") != 0) return false;

  auto trackPending = [wizard] { return wizard->phase->kind != GPXWizardModel::Phase::Kind::options; };
  auto roadsPending = [wizard] {
    return *wizard->wayBack == WayBack::byRoads &&
           wizard->roadsState->kind == GPXWizardModel::RoadsState::Kind::finding;
  };
  main.post([&main, wizard, defaults, make, trackPending, roadsPending] {
    pollThen(main, trackRounds, trackPending, [&main, wizard, defaults, make, roadsPending] {
      setChoices(*wizard, *defaults);
      if (!WizardFlag::on(*defaults, "zaza-gpx-make")) return;
      pollThen(main, roadsRounds, roadsPending, [wizard, make] {
        if (make) make(*wizard);
      });
    });
  });
  return true;
}

}  // namespace tavik
