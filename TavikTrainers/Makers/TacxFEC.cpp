#include "TavikTrainers/Makers/TacxFEC.h"

#include <algorithm>

#include "TavikTrainers/Codecs/FEC.h"

namespace tavik {

namespace {

constexpr std::uint8_t marker = 0xFF;

}  // namespace

const BluetoothUUID TacxFEC::service{"6E40FEC1-B5A3-F393-E0A9-E50E24DCCA9E"};
const BluetoothUUID TacxFEC::fromTrainer{"6E40FEC2-B5A3-F393-E0A9-E50E24DCCA9E"};
const BluetoothUUID TacxFEC::toTrainer{"6E40FEC3-B5A3-F393-E0A9-E50E24DCCA9E"};

const MakerControlKind& TacxFEC::kind() {
  static const MakerControlKind kind{
      "Tacx FE-C",   toTrainer, {service},
      {fromTrainer}, {service}, [](TrainerLink& link) { return std::make_unique<TacxFEC>(link); }};
  return kind;
}

Bytes TacxFEC::message(ByteView page) {
  Bytes bytes{0xA4, 0x09, 0x4F, 0x05};
  bytes.insert(bytes.end(), page.begin(), page.end());
  std::uint8_t checksum = 0;
  for (std::uint8_t byte : bytes) checksum ^= byte;
  bytes.push_back(checksum);
  return bytes;
}

std::optional<Bytes> TacxFEC::page(ByteView notification) {
  if (notification.size() < 13 || notification[0] != 0xA4 || notification[1] != 0x09) return std::nullopt;
  std::uint8_t checksum = 0;
  for (std::size_t i = 0; i < 13; ++i) checksum ^= notification[i];
  if (checksum != 0) return std::nullopt;
  return Bytes(notification.begin() + 4, notification.begin() + 12);
}

void TacxFEC::send(ByteView page) {
  link_.write(message(page), toTrainer, false);
}

void TacxFEC::sendUserConfiguration() {
  send(FEC::userConfiguration(std::max(mass_ - 8, 20.0), 8, 0.7));
}

void TacxFEC::setMass(double kg) {
  bool changed = kg != mass_;
  mass_ = kg;
  if (changed && ready_) sendUserConfiguration();
}

void TacxFEC::start() {
  ready_ = true;
  sendUserConfiguration();
  send(FEC::trackResistance(0, 0.004, marker));
  events_.ready();
}

void TacxFEC::received(ByteView bytes, const BluetoothUUID& characteristic) {
  if (characteristic != fromTrainer) return;
  auto inner = page(bytes);
  if (!inner) return;
  if (auto sample = FEC::reading(*inner)) events_.data(*sample);
}

void TacxFEC::setTargetPower(int watts) {
  if (!ready_) return;
  inSimulation_ = false;
  send(FEC::targetPower(watts, marker));
  events_.sentTarget(watts);
}

bool TacxFEC::setSimulation(double grade) {
  if (!ready_) return false;
  if (!inSimulation_) {
    inSimulation_ = true;
    send(FEC::windResistance(0.51, 0, 1.0, marker));
  }
  send(FEC::trackResistance(grade, 0.004, marker));
  return true;
}

void TacxFEC::release() {
  if (ready_) setSimulation(0);
}

}  // namespace tavik
