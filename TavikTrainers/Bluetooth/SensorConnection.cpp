#include "TavikTrainers/Bluetooth/SensorConnection.h"

#include <chrono>
#include <cmath>
#include <utility>

namespace tavik {

namespace {

// base × 2^count, at most `cap`; the exponent is bounded first so that long
// runs of failures never overflow.
double doubled(double base, std::int64_t count, double cap) {
  int exponent = static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(count, 0), 32));
  return std::min(std::ldexp(base, exponent), cap);
}

double uptime() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

double SensorConnection::ReconnectWatch::lost(double now) {
  connectedAt.reset();
  bool immediate = heardSinceConnected || restarting;
  heardSinceConnected = restarting = false;
  if (immediate) {
    retryAt.reset();
    return 0;
  }
  double wait = doubled(2, tries, 60);
  if (tries < INT64_MAX) ++tries;
  retryAt = now + wait;
  return wait;
}

double SensorConnection::ReconnectWatch::silenceLimit() const {
  return doubled(20, restarts, 300);
}

SensorConnection::ReconnectWatch::Action SensorConnection::ReconnectWatch::check(double now, bool riding) {
  if (retryAt) {
    if (now < *retryAt) return Action::none;
    retryAt.reset();
    return Action::reconnect;
  }
  if (riding && !restarting && connectedAt) {
    double silent = now - std::max(*connectedAt, lastHeardAt);
    if (silent >= silenceLimit()) {
      if (restarts < INT64_MAX) ++restarts;
      restarting = true;
      return Action::restart;
    }
  }
  return Action::none;
}

SensorConnection::SensorConnection(std::string what) : clock(uptime), what_(std::move(what)) {}

void SensorConnection::note(const std::string& text) {
  if (onNote) onNote(text);
}

void SensorConnection::connect(const BleDeviceID& device, const std::optional<std::string>& name) {
  if (id_ && *id_ != device && radio) radio->disconnect(*id_);
  if (name)
    assign(name_, name);
  else if (id_ != device)
    assign(name_, std::optional<std::string>());
  assign(id_, std::optional<BleDeviceID>(device));
  assign(link_, DeviceLink::connecting);
  watch_ = ReconnectWatch{};
  if (radio) radio->connect(device);
}

void SensorConnection::forget() {
  std::optional<BleDeviceID> old = id_;
  assign(id_, std::optional<BleDeviceID>());
  assign(name_, std::optional<std::string>());
  assign(link_, DeviceLink::idle);
  watch_ = ReconnectWatch{};
  if (old && radio) radio->disconnect(*old);
}

void SensorConnection::radioOff() {
  assign(link_, DeviceLink::idle);
  watch_ = ReconnectWatch{};
}

void SensorConnection::connected(const BleDeviceID& device, const std::optional<std::string>& name) {
  if (!follows(device)) return;
  assign(link_, DeviceLink::connected);
  if (name) assign(name_, name);
  watch_.connectedAt = clock();
  watch_.heardSinceConnected = false;
  watch_.retryAt.reset();
}

void SensorConnection::lost(const BleDeviceID& device) {
  if (!follows(device)) return;
  assign(link_, DeviceLink::connecting);
  double wait = watch_.lost(clock());
  if (wait == 0) {
    note("The " + what_ + " dropped: reconnecting");
    if (radio) radio->connect(device);
    return;
  }
  note("The " + what_ + " didn't connect: trying again in " + std::to_string(static_cast<long long>(wait)) +
       " s");
}

void SensorConnection::ready(const BleDeviceID& device) {
  if (id_ == device && link_ == DeviceLink::connected) assign(link_, DeviceLink::ready);
}

void SensorConnection::heard(const BleDeviceID& device) {
  if (!follows(device)) return;
  watch_.lastHeardAt = clock();
  watch_.heardSinceConnected = true;
  watch_.tries = 0;
  watch_.restarts = 0;
}

void SensorConnection::check(bool riding) {
  if (!id_ || link_ == DeviceLink::idle) return;
  double limit = watch_.silenceLimit();
  switch (watch_.check(clock(), riding)) {
    case ReconnectWatch::Action::reconnect:
      if (radio) radio->connect(*id_);
      break;
    case ReconnectWatch::Action::restart:
      note("Nothing from the " + what_ + " for " + std::to_string(static_cast<long long>(limit)) +
           " s: reconnecting");
      if (radio) radio->disconnect(*id_);
      break;
    case ReconnectWatch::Action::none:
      break;
  }
}

}  // namespace tavik
