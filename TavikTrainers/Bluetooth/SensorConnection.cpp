#include "TavikTrainers/Bluetooth/SensorConnection.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavik {

double SensorConnection::ReconnectWatch::nextWait(double now) {
  if (heardSinceConnected || restarting) {
    // One immediate attempt per drop: a device that then fails to come back
    // backs off instead of being asked again at once, forever.
    heardSinceConnected = restarting = false;
    return 0;
  }
  // 2^tries × 2 reaches 60 at 5 tries; the exponent is capped so the
  // counter can grow without the wait overflowing.
  double wait = std::min(std::ldexp(2.0, std::min(tries, 16)), 60.0);
  if (tries < 1'000'000) ++tries;
  retryAt = now + wait;
  return wait;
}

void SensorConnection::setLink(DeviceLink link) {
  if (link_ == link) return;
  link_ = link;
  if (onChange) onChange();
}

void SensorConnection::note(const std::string& text) {
  if (onNote) onNote(text);
}

void SensorConnection::connect(const BleDeviceID& device, const std::optional<std::string>& name) {
  if (id_ && *id_ != device && radio) radio->disconnect(*id_);
  if (name)
    name_ = name;
  else if (id_ != device)
    name_.reset();
  id_ = device;
  setLink(DeviceLink::connecting);
  watch_ = ReconnectWatch{};
  if (radio) radio->connect(device);
}

void SensorConnection::forget() {
  std::optional<BleDeviceID> old = std::exchange(id_, std::nullopt);
  name_.reset();
  setLink(DeviceLink::idle);
  watch_ = ReconnectWatch{};
  if (old && radio) radio->disconnect(*old);
}

void SensorConnection::radioOff() {
  setLink(DeviceLink::idle);
  watch_ = ReconnectWatch{};
}

void SensorConnection::connected(const BleDeviceID& device, const std::optional<std::string>& name) {
  if (!follows(device)) return;
  setLink(DeviceLink::connected);
  if (name) name_ = name;
  watch_.connectedAt = clock();
  watch_.retryAt.reset();
  watch_.heardSinceConnected = false;
}

void SensorConnection::lost(const BleDeviceID& device) {
  if (!follows(device)) return;
  setLink(DeviceLink::connecting);
  double wait = watch_.nextWait(clock());
  if (wait == 0) {
    note("The " + what_ + " dropped: reconnecting");
    if (radio) radio->connect(device);
    return;
  }
  note("The " + what_ + " didn't connect: trying again in " + std::to_string(static_cast<long>(wait)) + " s");
}

void SensorConnection::ready(const BleDeviceID& device) {
  if (id_ == device && link_ == DeviceLink::connected) setLink(DeviceLink::ready);
}

void SensorConnection::heard(const BleDeviceID& device) {
  if (!follows(device)) return;
  watch_.lastHeardAt = clock();
  watch_.heardSinceConnected = true;
  watch_.tries = 0;
  watch_.restarts = 0;
}

void SensorConnection::check() {
  if (!id_ || link_ != DeviceLink::connecting || !watch_.retryAt || clock() < *watch_.retryAt) return;
  watch_.retryAt.reset();
  if (radio) radio->connect(*id_);
}

}  // namespace tavik
