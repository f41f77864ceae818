#include "TavikTrainers/Makers/BkoolTrainer.h"

#include <algorithm>

#include "TavikTrainers/Codecs/FEC.h"

namespace tavik {

namespace {

constexpr std::uint8_t marker = 0x25;

}  // namespace

const BluetoothUUID BkoolTrainer::service{"F03EEE01-4910-473C-BE46-960948C2F59C"};
const BluetoothUUID BkoolTrainer::control{"F03EE002-4910-473C-BE46-960948C2F59C"};

const MakerControlKind& BkoolTrainer::kind() {
  static const MakerControlKind kind{
      "Bkool's own control", control, {service}, {}, {}, [](TrainerLink& link) {
        return std::make_unique<BkoolTrainer>(link);
      }};
  return kind;
}

void BkoolTrainer::start() {
  ready_ = true;
  send(FEC::userConfiguration(std::max(mass_ - 8, 20.0), 8, 0.7));
  events_.ready();
}

void BkoolTrainer::setTargetPower(int watts) {
  if (!ready_) return;
  send(FEC::targetPower(watts, marker));
  events_.sentTarget(watts);
}

bool BkoolTrainer::setSimulation(double grade) {
  if (!ready_) return false;
  send(FEC::trackResistance(grade, 0.004, marker));
  return true;
}

void BkoolTrainer::release() {
  if (ready_) send(FEC::trackResistance(0, 0.004, marker));
}

}  // namespace tavik
