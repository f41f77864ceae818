#pragma once
// The tables that choose maker-specific code for a trainer.
#include <optional>
#include <string_view>
#include <vector>

#include "TavikTrainers/Vocabulary/MakerControl.h"
#include "TavikTrainers/Vocabulary/TrainerDriver.h"

namespace tavik {

namespace MakerControls {

// Wahoo, Tacx FE-C, Bkool, in this order.
const std::vector<const MakerControlKind*>& all();
// Services to discover on connection besides the standard ones.
std::vector<BluetoothUUID> services();
bool isTrainer(const std::vector<BluetoothUUID>& advertising);
const MakerControlKind* control(const BluetoothUUID& trigger);

}  // namespace MakerControls

namespace TrainerDrivers {

const std::vector<const TrainerDriverKind*>& all();
bool isNeverConnect(std::optional<std::string_view> name);
bool isTrainerName(std::optional<std::string_view> name);
const TrainerDriverKind* driver(const std::vector<BluetoothUUID>& services);

}  // namespace TrainerDrivers

}  // namespace tavik
