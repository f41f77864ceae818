#pragma once
// Bkool's own control: bare FE-C pages written to a characteristic of its own
// service. Its samples come through the standard services only.
#include "TavikTrainers/Vocabulary/MakerControl.h"

namespace tavik {

class BkoolTrainer : public MakerControl {
 public:
  static const BluetoothUUID service;
  static const BluetoothUUID control;  // written; the trigger
  static const MakerControlKind& kind();

  using MakerControl::MakerControl;

  void start() override;
  void setTargetPower(int watts) override;
  bool setSimulation(double grade) override;
  void release() override;
  void disconnected() override { ready_ = false; }

 private:
  void send(ByteView page) { link_.write(page, control, false); }

  bool ready_ = false;
};

}  // namespace tavik
