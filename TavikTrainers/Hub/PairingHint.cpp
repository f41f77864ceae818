#include "TavikTrainers/Hub/PairingHint.h"

#include <cmath>

namespace tavik {

std::vector<PairingHint> PairingHint::hints(const Situation& situation) {
  std::vector<PairingHint> list;
  switch (situation.bluetooth) {
    case BleCentralState::unsupported:
      if (!situation.demo) list.push_back({Kind::noBluetooth});
      break;
    case BleCentralState::unauthorized:
      list.push_back({Kind::bluetoothDenied});
      break;
    case BleCentralState::poweredOff:
      list.push_back({Kind::bluetoothOff});
      break;
    default:
      break;
  }
  if (situation.localNetworkDenied) list.push_back({Kind::localNetworkDenied});
  if (situation.demo) return list;
  if (situation.trainerConnected) {
    if (situation.control.kind == TrainerControl::Control::Kind::denied)
      list.push_back({Kind::controlElsewhere});
    if (situation.control.kind == TrainerControl::Control::Kind::unsupported)
      list.push_back({Kind::powerOnly});
    if (situation.quietFor) list.push_back(quietFor(static_cast<int>(std::trunc(*situation.quietFor))));
  } else if (situation.lookedAWhile && situation.bluetooth == BleCentralState::poweredOn &&
             situation.trainersFound == 0) {
    list.push_back({Kind::nothingFound});
  }
  for (const auto& name : situation.silentShifters) list.push_back(shifterSilent(name));
  return list;
}

std::string PairingHint::text() const {
  switch (kind) {
    case Kind::bluetoothOff:
      return "Bluetooth is off. Turn it on in the system settings to find your trainer and sensors.";
    case Kind::bluetoothDenied:
      return "Tavik isn't allowed to use Bluetooth. Allow it in the system settings.";
    case Kind::noBluetooth:
      return "This computer has no Bluetooth LE. A trainer on your network still works, or use the demo "
             "bike.";
    case Kind::nothingFound:
      return "No trainer found yet. Pedal for a few seconds to wake it, and close other training apps: a "
             "trainer "
             "connected to another app stops showing up. If it's paired in the system's Bluetooth settings, "
             "forget "
             "it there.";
    case Kind::controlElsewhere:
      return "Another app is controlling the resistance. Close it (only one app can at a time) and Tavik "
             "takes over "
             "by itself.";
    case Kind::powerOnly:
      return "This device only reports power, so Tavik can't set its resistance. You can still ride, without "
             "ERG.";
    case Kind::quiet:
      return "Nothing from the trainer for " + std::to_string(seconds) +
             " s. Check it's on and pedal: in a ride, Tavik reconnects it after a minute.";
    case Kind::localNetworkDenied:
      return "Tavik can't look at your network, so trainers and shifters on Wi-Fi can't be found. Allow it "
             "in the "
             "system's network settings.";
    case Kind::shifterSilent:
      return name +
             " is connected but sends nothing. Some newer controllers only talk to their maker's own app; an "
             "app "
             "that passes them on as OpenBikeControl gets round that.";
  }
  return {};
}

}  // namespace tavik
