#include "TavikTrainers/Makers/WahooTrainer.h"

#include <algorithm>
#include <utility>

#include "TavikTrainers/Codecs/HexBytes.h"

namespace tavik {

namespace {

constexpr std::uint8_t unlockCode = 0x20;
constexpr std::uint8_t ergCode = 0x42;
constexpr std::uint8_t simulationCode = 0x43;
constexpr std::uint8_t gradeCode = 0x46;

}  // namespace

const BluetoothUUID WahooTrainer::command{"A026E005-0A7D-4AB3-97FA-F1500F9FEB8B"};
const BluetoothUUID WahooTrainer::advertisedService{"A026EE0B-0A7D-4AB3-97FA-F1500F9FEB8B"};

const MakerControlKind& WahooTrainer::kind() {
  static const MakerControlKind kind{
      "Wahoo's own control", command, {}, {command}, {advertisedService}, [](TrainerLink& link) {
        return std::make_unique<WahooTrainer>(link);
      }};
  return kind;
}

Bytes WahooTrainer::unlockMessage() {
  return Bytes{unlockCode, 0xEE, 0xFC};
}

Bytes WahooTrainer::ergMessage(int watts) {
  Bytes bytes{ergCode};
  appendLE(bytes, static_cast<std::uint16_t>(clampRound(watts, -32768, 32767)));
  return bytes;
}

Bytes WahooTrainer::simulationMessage(double mass) {
  Bytes bytes{simulationCode};
  appendLE(bytes, static_cast<std::uint16_t>(clampRound(mass * 100, -32768, 32767)));
  appendLE(bytes, 40);   // rolling resistance 0.004
  appendLE(bytes, 510);  // wind resistance 0.51
  return bytes;
}

Bytes WahooTrainer::gradeMessage(double grade) {
  // A grade that is not a number is a flat road.
  if (std::isnan(grade)) grade = 0;
  std::int64_t value =
      grade <= -100 ? 0 : clampRound((std::fmin(grade, 100) / 100 + 1) * 65535 * 0.5, 0, 65535);
  Bytes bytes{gradeCode};
  appendLE(bytes, static_cast<std::uint16_t>(value));
  return bytes;
}

void WahooTrainer::setMass(double kg) {
  if (kg != mass_) inSimulation_ = false;
  mass_ = kg;
}

void WahooTrainer::start() {
  started_ = true;
  startDelay_ = link_.sleep(1.5, [this] { unlockIfLocked(); });
}

void WahooTrainer::notifying(const BluetoothUUID& characteristic) {
  if (characteristic == command) unlockIfLocked();
}

void WahooTrainer::unlockIfLocked() {
  if (started_ && !unlocked_ && !unlocking_) unlock();
}

void WahooTrainer::unlock() {
  unlocking_ = true;
  queue_.clear();
  queue_.push_back(unlockMessage());
  pump();
}

void WahooTrainer::pump() {
  if (inFlight_ || queue_.empty()) return;
  Bytes message = std::move(queue_.front());
  queue_.pop_front();
  inFlight_ = message;
  double wait = message[0] == unlockCode ? 10 : 0.8;
  // The time-out is armed before the write, so a link that answers at once
  // finds it to cancel.
  timer_ = link_.sleep(wait, [this, message] { finish(message, false, false); });
  link_.write(message, command, true);
}

void WahooTrainer::received(ByteView bytes, const BluetoothUUID& characteristic) {
  if (characteristic != command || !inFlight_) return;
  Bytes message = *inFlight_;
  finish(message, !bytes.empty() && bytes[0] == 0x01, true);
}

void WahooTrainer::finish(const Bytes& message, bool ok, bool answered) {
  if (!inFlight_ || *inFlight_ != message) return;
  inFlight_.reset();
  timer_.cancel();
  std::uint8_t code = message.empty() ? 0 : message[0];
  if (code == unlockCode) {
    unlocking_ = false;
    if (ok) {
      unlocked_ = true;
      events_.note("Unlocked");
      events_.ready();
    } else {
      events_.refused(answered ? "The trainer refused" : "No reply from the trainer");
    }
  } else if (!answered) {
    events_.note("No reply to 0x" + hexByte(code));
  } else if (!ok && code == simulationCode) {
    inSimulation_ = false;
  }
  pump();
}

void WahooTrainer::dropQueued(std::initializer_list<std::uint8_t> codes) {
  std::erase_if(queue_, [&](const Bytes& message) {
    return std::find(codes.begin(), codes.end(), message[0]) != codes.end();
  });
}

void WahooTrainer::setTargetPower(int watts) {
  if (!unlocked_) return;
  inSimulation_ = false;
  dropQueued({ergCode, gradeCode, simulationCode});
  double wait = lastErgAt_ + 2 - link_.now();
  if (wait > 0) {
    heldTarget_ = watts;
    if (!heldTimer_.pending()) {
      heldTimer_ = link_.sleep(wait, [this] {
        heldTimer_ = ScheduledTask();
        if (auto held = std::exchange(heldTarget_, std::nullopt)) sendErg(*held);
      });
    }
    return;
  }
  heldTarget_.reset();
  heldTimer_.cancel();
  sendErg(watts);
}

void WahooTrainer::sendErg(int watts) {
  lastErgAt_ = link_.now();
  queue_.push_back(ergMessage(watts));
  pump();
  events_.sentTarget(watts);
}

bool WahooTrainer::setSimulation(double grade) {
  if (!unlocked_) return false;
  heldTarget_.reset();
  heldTimer_.cancel();
  dropQueued({ergCode, gradeCode});
  if (!inSimulation_) {
    inSimulation_ = true;
    queue_.push_back(simulationMessage(mass_));
    pump();
  }
  queue_.push_back(gradeMessage(grade));
  pump();
  return true;
}

void WahooTrainer::release() {
  if (unlocked_) setSimulation(0);
}

void WahooTrainer::disconnected() {
  started_ = unlocked_ = unlocking_ = inSimulation_ = false;
  queue_.clear();
  inFlight_.reset();
  timer_.cancel();
  heldTimer_.cancel();
  heldTarget_.reset();
  lastErgAt_ = -1e9;
}

}  // namespace tavik
