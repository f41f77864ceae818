#include "TavikTrainers/Makers/WattbikeAtom.h"

#include <string>

#include "TavikTrainers/Codecs/HexBytes.h"

namespace tavik {

namespace {

Bytes gearCommand(int gear) {
  return Bytes{0x03, 0xB5, static_cast<std::uint8_t>(std::clamp(gear, 0, 255))};
}

}  // namespace

const BluetoothUUID WattbikeAtom::service{"B4CC1223-BC02-4CAE-ADB9-1217AD2860D1"};
const BluetoothUUID WattbikeAtom::fromBike{"B4CC1224-BC02-4CAE-ADB9-1217AD2860D1"};
const BluetoothUUID WattbikeAtom::toBike{"B4CC1225-BC02-4CAE-ADB9-1217AD2860D1"};

const TrainerDriverKind& WattbikeAtom::kind() {
  static const TrainerDriverKind kind{"Wattbike Atom",
                                      {"wattbike", "atom"},
                                      {"atomshifter"},
                                      service,
                                      {fromBike},
                                      false,
                                      [](TrainerLink& link, const TrainerLaunchFlags& flags) {
                                        return std::make_unique<WattbikeAtom>(link, !flags.wattbikeNoSetup);
                                      }};
  return kind;
}

Bytes WattbikeAtom::setGear(int gear, std::uint8_t seq) {
  Bytes bytes{seq};
  Bytes command = gearCommand(gear);
  bytes.insert(bytes.end(), command.begin(), command.end());
  return bytes;
}

std::optional<WattbikeAtom::GearReport> WattbikeAtom::gearReport(ByteView bytes) {
  if (bytes.size() < 5 || bytes[1] != 0x03 || bytes[2] != 0xB6) return std::nullopt;
  return GearReport{bytes[3], bytes[4] == 0};
}

std::optional<int> WattbikeAtom::resistanceLevel(ByteView bytes) {
  if (bytes.size() < 5 || bytes[1] != 0x03 || bytes[2] != 0xBA || bytes[3] != 0x02) return std::nullopt;
  return bytes[4];
}

void WattbikeAtom::write(ByteView command) {
  if (!canWrite_) return;
  ++seq_;
  Bytes message{seq_};
  message.insert(message.end(), command.begin(), command.end());
  link_.log([&] { return "write Wattbike " + hexBytes(ByteView(message)); });
  link_.write(message, toBike, true);
}

void WattbikeAtom::found(const BluetoothUUID& characteristic) {
  if (characteristic != toBike) return;
  canWrite_ = true;
  if (!sendSetup_) return;
  const Bytes first{0x03, 0xC1, 0x0F, 0x00};
  const Bytes second{0x03, 0x39, 0x03, 0x01, 0x00};
  write(first);
  write(second);
}

void WattbikeAtom::received(ByteView bytes, const BluetoothUUID& characteristic) {
  if (characteristic != fromBike) return;
  if (auto report = gearReport(bytes)) {
    link_.log([&] {
      return "Wattbike gear " + std::to_string(report->gear) +
             (report->fromShifter ? " from its shifter" : " confirmed");
    });
    link_.report(TrainerEvent::gear(report->gear, report->fromShifter));
  } else if (auto level = resistanceLevel(bytes)) {
    link_.log([&] { return "Wattbike resistance level " + std::to_string(*level); });
  }
}

void WattbikeAtom::disconnected() {
  canWrite_ = false;
  enteringGears_.cancel();
}

void WattbikeAtom::setGear(int gear) {
  wantedGear_ = gear;
  write(gearCommand(gear));
}

void WattbikeAtom::rideOwnGears(int gear, bool afterFTMSReset) {
  wantedGear_ = gear;
  enteringGears_.cancel();
  // After a reset the bike needs a moment before it takes a gear; a gear set
  // during the wait is the one sent when it ends.
  enteringGears_ =
      link_.sleep(afterFTMSReset ? 0.7 : 0, [this, gear] { setGear(wantedGear_.value_or(gear)); });
}

}  // namespace tavik
