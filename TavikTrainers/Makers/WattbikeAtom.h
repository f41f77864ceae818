#pragma once
// The Wattbike Atom: ERG and simulation through the fitness machine service,
// and its own gears through a service of its own.
#include <optional>

#include "TavikTrainers/Vocabulary/TrainerDriver.h"

namespace tavik {

class WattbikeAtom : public TrainerDriver {
 public:
  static const BluetoothUUID service;
  static const BluetoothUUID fromBike;  // notifications from the bike
  static const BluetoothUUID toBike;    // commands, written with response
  static const TrainerDriverKind& kind();

  struct GearReport {
    int gear = 0;
    bool fromShifter = false;  // changed on the bike's own shifter
    bool operator==(const GearReport&) const = default;
  };

  static Bytes setGear(int gear, std::uint8_t seq);
  static std::optional<GearReport> gearReport(ByteView bytes);
  static std::optional<int> resistanceLevel(ByteView bytes);

  explicit WattbikeAtom(TrainerLink& link, bool sendSetup = true)
      : TrainerDriver(link), sendSetup_(sendSetup) {}

  void found(const BluetoothUUID& characteristic) override;
  void received(ByteView bytes, const BluetoothUUID& characteristic) override;
  void disconnected() override;
  bool hasOwnGears() const override { return canWrite_; }
  void setGear(int gear) override;
  void rideOwnGears(int gear, bool afterFTMSReset) override;
  void leaveOwnGears() override { enteringGears_.cancel(); }

  std::optional<int> wantedGear() const { return wantedGear_; }

 private:
  void write(ByteView command);

  bool sendSetup_;
  bool canWrite_ = false;
  std::uint8_t seq_ = 64;  // the first message is numbered 65
  std::optional<int> wantedGear_;
  ScheduledTask enteringGears_;
};

}  // namespace tavik
