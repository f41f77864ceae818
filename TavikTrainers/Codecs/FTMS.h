#pragma once
// The fitness machine, cycling power and heart rate byte formats: the control
// point commands we send and the values trainers, power meters and straps
// send back. Pure functions; short or malformed input gives nothing.
#include <cstdint>
#include <optional>
#include <variant>

#include "TavikTrainers/Vocabulary/BikeData.h"
#include "TavikTrainers/Vocabulary/TrainerBytes.h"

namespace tavik::FTMS {

enum class OpCode : std::uint8_t {
  requestControl = 0x00,
  reset = 0x01,
  setTargetPower = 0x05,
  setSimulation = 0x11,
  start = 0x07,
  stop = 0x08,
  response = 0x80,
};
std::optional<OpCode> opCode(std::uint8_t raw);

enum class Result : std::uint8_t {
  success = 0x01,
  notSupported = 0x02,
  invalidParameter = 0x03,
  failed = 0x04,
  controlNotPermitted = 0x05,
};
std::optional<Result> result(std::uint8_t raw);

// A control point reply, both codes raw.
struct ControlResponse {
  std::uint8_t requestOpCode = 0;
  std::uint8_t resultCode = 0;
  bool operator==(const ControlResponse&) const = default;
};

// One fitness machine status notification.
struct StatusEvent {
  struct TargetPower {
    int watts = 0;
    bool operator==(const TargetPower&) const = default;
  };
  struct Other {
    std::uint8_t opCode = 0;
    bool operator==(const Other&) const = default;
  };
  struct Reset {
    bool operator==(const Reset&) const = default;
  };
  struct Stopped {
    bool operator==(const Stopped&) const = default;
  };
  struct Started {
    bool operator==(const Started&) const = default;
  };
  struct ControlLost {
    bool operator==(const ControlLost&) const = default;
  };

  std::variant<TargetPower, Other, Reset, Stopped, Started, ControlLost> value;
  bool operator==(const StatusEvent&) const = default;
};

// What the cycling power parser remembers of one device to turn crank
// revolutions into cadence; owned by the caller.
struct CrankState {
  std::optional<std::uint16_t> revs;
  std::optional<std::uint16_t> eventTime;  // 1/1024 s
  double cadence = 0;                      // rpm
  double lastChange = 0;                   // caller's seconds when cadence last came from new revolutions
  bool operator==(const CrankState&) const = default;
};

extern const Bytes requestControl;
extern const Bytes reset;
extern const Bytes start;

Bytes setTargetPower(int watts);
// The grade in percent; a grade that is not a number counts as a flat road and
// infinite grades are clamped like any other.
Bytes setSimulation(double grade);

std::optional<BikeData> parseIndoorBikeData(ByteView bytes);
std::optional<BikeData> parseCyclingPower(ByteView bytes, CrankState& crank, double now);
std::optional<int> parseHeartRate(ByteView bytes);
std::optional<ControlResponse> parseControlResponse(ByteView bytes);
std::optional<StatusEvent> parseStatus(ByteView bytes);
std::optional<PowerRange> parsePowerRange(ByteView bytes);

}  // namespace tavik::FTMS
