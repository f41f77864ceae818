// fuzz-links: TavikTrainers
// Values a trainer, power meter or strap notifies: every decoder of device
// bytes on each value, and the control state machine fed the same values on
// a fake clock, for a trainer chosen by the first byte (fitness machine,
// Wattbike Atom, Tacx FE-C or Wahoo). The rest is a list of values: a
// characteristic byte, a length byte, the bytes, and a byte of clock ticks.
#include <cstdint>
#include <vector>

#include "TavikTrainers/Codecs/FEC.h"
#include "TavikTrainers/Codecs/FTMS.h"
#include "TavikTrainers/Control/TrainerControl.h"
#include "TavikTrainers/Makers/TacxFEC.h"
#include "TavikTrainers/Makers/WahooTrainer.h"
#include "TavikTrainers/Makers/WattbikeAtom.h"
#include "TavikTrainers/Vocabulary/StandardGATT.h"
#include "TavikTrainers/tests/Support/ManualScheduler.h"

namespace {

using namespace tavik;

class QuietLink : public TrainerLink {
 public:
  void write(ByteView, const BluetoothUUID&, bool) override {}
  void report(const TrainerEvent&) override {}
  void log(const std::function<std::string()>& text) override { text(); }
  double now() override { return clock.now(); }
  ScheduledTask sleep(double seconds, std::function<void()> then) override {
    return clock.sleep(seconds, std::move(then));
  }
  testing::ManualScheduler clock;
};

const BluetoothUUID& characteristic(std::uint8_t selector) {
  static const std::vector<BluetoothUUID> all{
      StandardGATT::indoorBikeData, StandardGATT::powerMeasurement, StandardGATT::controlPoint,
      StandardGATT::machineStatus,  StandardGATT::powerRange,       StandardGATT::hrMeasurement,
      TacxFEC::fromTrainer,         WahooTrainer::command,          WattbikeAtom::fromBike};
  return all[selector % all.size()];
}

void connect(TrainerControl& control, std::uint8_t kind) {
  switch (kind % 4) {
    case 0:
    case 1:
      control.servicesFound(kind % 4 == 0
                                ? std::vector<BluetoothUUID>{StandardGATT::ftms}
                                : std::vector<BluetoothUUID>{StandardGATT::ftms, WattbikeAtom::service});
      control.found(StandardGATT::controlPoint);
      control.found(WattbikeAtom::toBike);
      control.serviceFound(StandardGATT::ftms);
      control.notifying(StandardGATT::controlPoint);
      break;
    case 2:
      control.servicesFound({TacxFEC::service});
      control.found(TacxFEC::toTrainer);
      break;
    default:
      control.servicesFound({});
      control.found(WahooTrainer::command);
      control.notifying(WahooTrainer::command);
      break;
  }
}

void decodeAlone(ByteView value) {
  FTMS::CrankState crank;
  FTMS::parseIndoorBikeData(value);
  FTMS::parseCyclingPower(value, crank, 0);
  FTMS::parseHeartRate(value);
  FTMS::parseControlResponse(value);
  FTMS::parseStatus(value);
  FTMS::parsePowerRange(value);
  FEC::reading(value);
  if (auto page = TacxFEC::page(value)) FEC::reading(*page);
  WattbikeAtom::gearReport(value);
  WattbikeAtom::resistanceLevel(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  QuietLink link;
  TrainerControl control(link);
  connect(control, data[0]);
  std::size_t at = 1;
  int step = 0;
  while (at + 2 <= size) {
    const BluetoothUUID& target = characteristic(data[at]);
    std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
    ByteView value(data + at + 2, length);
    at += 2 + length;
    decodeAlone(value);
    control.received(value, target);
    if (at < size) link.clock.advance(data[at++] * 0.05);
    // Now and then the ride asks for something.
    switch (step++ % 5) {
      case 1:
        control.setTargetPower(static_cast<int>(length) * 10);
        break;
      case 3:
        control.setSimulation(static_cast<double>(length) - 10);
        break;
      default:
        break;
    }
  }
  link.clock.advance(30);
  return 0;
}
