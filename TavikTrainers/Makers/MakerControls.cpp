#include "TavikTrainers/Makers/MakerControls.h"

#include <algorithm>
#include <string>

#include "TavikTrainers/Makers/BkoolTrainer.h"
#include "TavikTrainers/Makers/TacxFEC.h"
#include "TavikTrainers/Makers/WahooTrainer.h"
#include "TavikTrainers/Makers/WattbikeAtom.h"

namespace tavik {

namespace {

bool contains(const std::vector<BluetoothUUID>& list, const BluetoothUUID& uuid) {
  return std::find(list.begin(), list.end(), uuid) != list.end();
}

std::string lower(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

bool containsAny(const std::string& name, const std::vector<std::string>& parts) {
  return std::any_of(parts.begin(), parts.end(),
                     [&](const std::string& part) { return name.find(part) != std::string::npos; });
}

}  // namespace

const std::vector<const MakerControlKind*>& MakerControls::all() {
  static const std::vector<const MakerControlKind*> kinds{&WahooTrainer::kind(), &TacxFEC::kind(),
                                                          &BkoolTrainer::kind()};
  return kinds;
}

std::vector<BluetoothUUID> MakerControls::services() {
  std::vector<BluetoothUUID> result;
  for (const auto* kind : all()) result.insert(result.end(), kind->services.begin(), kind->services.end());
  return result;
}

bool MakerControls::isTrainer(const std::vector<BluetoothUUID>& advertising) {
  return std::any_of(all().begin(), all().end(), [&](const MakerControlKind* kind) {
    return std::any_of(advertising.begin(), advertising.end(),
                       [&](const BluetoothUUID& uuid) { return contains(kind->advertisedServices, uuid); });
  });
}

const MakerControlKind* MakerControls::control(const BluetoothUUID& trigger) {
  for (const auto* kind : all())
    if (kind->trigger == trigger) return kind;
  return nullptr;
}

const std::vector<const TrainerDriverKind*>& TrainerDrivers::all() {
  static const std::vector<const TrainerDriverKind*> kinds{&WattbikeAtom::kind()};
  return kinds;
}

bool TrainerDrivers::isNeverConnect(std::optional<std::string_view> name) {
  if (!name) return false;
  std::string lowered = lower(*name);
  return std::any_of(all().begin(), all().end(),
                     [&](const TrainerDriverKind* kind) { return containsAny(lowered, kind->neverConnect); });
}

bool TrainerDrivers::isTrainerName(std::optional<std::string_view> name) {
  if (!name || isNeverConnect(name)) return false;
  std::string lowered = lower(*name);
  return std::any_of(all().begin(), all().end(), [&](const TrainerDriverKind* kind) {
    return containsAny(lowered, kind->advertisedNames);
  });
}

const TrainerDriverKind* TrainerDrivers::driver(const std::vector<BluetoothUUID>& services) {
  for (const auto* kind : all())
    if (contains(services, kind->service)) return kind;
  return nullptr;
}

}  // namespace tavik
