#pragma once
// Wahoo's own control for trainers without the fitness machine service: one
// command characteristic that takes commands and answers them. The trainer
// must be unlocked first; commands go one at a time, and ERG targets at most
// every 2 s with the newest waiting target winning.
#include <deque>
#include <optional>

#include "TavikTrainers/Vocabulary/MakerControl.h"

namespace tavik {

class WahooTrainer : public MakerControl {
 public:
  static const BluetoothUUID command;            // written, notifies answers; the trigger
  static const BluetoothUUID advertisedService;  // marks a device as a Wahoo trainer
  static const MakerControlKind& kind();

  static Bytes unlockMessage();
  static Bytes ergMessage(int watts);
  static Bytes simulationMessage(double mass);
  static Bytes gradeMessage(double grade);

  using MakerControl::MakerControl;

  void setMass(double kg) override;
  void start() override;
  void notifying(const BluetoothUUID& characteristic) override;
  void received(ByteView bytes, const BluetoothUUID& characteristic) override;
  void setTargetPower(int watts) override;
  bool setSimulation(double grade) override;
  void release() override;
  void retry() override { unlockIfLocked(); }
  void disconnected() override;

 private:
  void unlockIfLocked();
  void unlock();
  void pump();
  void finish(const Bytes& message, bool ok, bool answered);
  void sendErg(int watts);
  void dropQueued(std::initializer_list<std::uint8_t> codes);

  bool unlocked_ = false;
  bool unlocking_ = false;
  bool started_ = false;
  std::deque<Bytes> queue_;
  std::optional<Bytes> inFlight_;
  ScheduledTask timer_;
  ScheduledTask startDelay_;
  bool inSimulation_ = false;
  double lastErgAt_ = -1e9;
  std::optional<int> heldTarget_;
  ScheduledTask heldTimer_;
};

}  // namespace tavik
