#pragma once
// FE-C pages over Bluetooth, framed as acknowledged ANT messages, for
// trainers without the fitness machine service.
#include <optional>

#include "TavikTrainers/Vocabulary/MakerControl.h"

namespace tavik {

class TacxFEC : public MakerControl {
 public:
  static const BluetoothUUID service;
  static const BluetoothUUID fromTrainer;  // notifies
  static const BluetoothUUID toTrainer;    // written; the trigger
  static const MakerControlKind& kind();

  // The 13-byte message carrying a page: sync, length, message id, channel,
  // the page and an exclusive-or checksum.
  static Bytes message(ByteView page);
  // The page inside a notification, or nothing when the framing or the
  // checksum is wrong.
  static std::optional<Bytes> page(ByteView notification);

  using MakerControl::MakerControl;

  void setMass(double kg) override;
  void start() override;
  void received(ByteView bytes, const BluetoothUUID& characteristic) override;
  void setTargetPower(int watts) override;
  bool setSimulation(double grade) override;
  void release() override;
  void disconnected() override { ready_ = false; }

 private:
  void send(ByteView page);
  void sendUserConfiguration();

  bool ready_ = false;
  bool inSimulation_ = false;
};

}  // namespace tavik
