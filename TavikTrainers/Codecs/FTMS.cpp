#include "TavikTrainers/Codecs/FTMS.h"

namespace tavik::FTMS {

namespace {

// Reads little-endian fields one after another; a field that does not fit
// gives nothing and leaves the position where it was.
class ByteReader {
 public:
  explicit ByteReader(ByteView bytes, std::size_t position = 0) : bytes_(bytes), position_(position) {}

  bool skip(std::size_t count) {
    if (remaining() < count) return false;
    position_ += count;
    return true;
  }
  std::optional<std::uint8_t> u8() {
    if (remaining() < 1) return std::nullopt;
    return bytes_[position_++];
  }
  std::optional<std::uint16_t> u16() {
    auto value = readU16LE(bytes_, position_);
    if (value) position_ += 2;
    return value;
  }
  std::optional<std::int16_t> s16() {
    auto value = readS16LE(bytes_, position_);
    if (value) position_ += 2;
    return value;
  }
  std::optional<std::uint32_t> u24() {
    if (remaining() < 3) return std::nullopt;
    std::uint32_t value = bytes_[position_] | bytes_[position_ + 1] << 8 | bytes_[position_ + 2] << 16;
    position_ += 3;
    return value;
  }

 private:
  std::size_t remaining() const { return bytes_.size() - position_; }

  ByteView bytes_;
  std::size_t position_;
};

}  // namespace

std::optional<OpCode> opCode(std::uint8_t raw) {
  switch (raw) {
    case 0x00:
    case 0x01:
    case 0x05:
    case 0x11:
    case 0x07:
    case 0x08:
    case 0x80:
      return static_cast<OpCode>(raw);
    default:
      return std::nullopt;
  }
}

std::optional<Result> result(std::uint8_t raw) {
  if (raw < 0x01 || raw > 0x05) return std::nullopt;
  return static_cast<Result>(raw);
}

const Bytes requestControl{0x00};
const Bytes reset{0x01};
const Bytes start{0x07};

Bytes setTargetPower(int watts) {
  Bytes bytes{0x05};
  appendLE(bytes, static_cast<std::uint16_t>(clampRound(watts, -32768, 32767)));
  return bytes;
}

Bytes setSimulation(double grade) {
  Bytes bytes{0x11, 0x00, 0x00};
  appendLE(bytes, static_cast<std::uint16_t>(clampRound(grade * 100, -32768, 32767)));
  bytes.push_back(0x28);  // rolling resistance 0.0040
  bytes.push_back(0x33);  // wind resistance 0.51 kg/m
  return bytes;
}

std::optional<BikeData> parseIndoorBikeData(ByteView bytes) {
  ByteReader reader(bytes);
  auto flags = reader.u16();
  if (!flags) return std::nullopt;
  auto bit = [&](int n) { return (*flags >> n & 1) != 0; };
  BikeData sample;
  // Fields follow in flag order; the first one that does not fit ends the
  // sample with what was read before it.
  if (!bit(0)) {
    auto speed = reader.u16();
    if (!speed) return sample;
    sample.speedKph = *speed / 100.0;
  }
  if (bit(1) && !reader.skip(2)) return sample;
  if (bit(2)) {
    auto cadence = reader.u16();
    if (!cadence) return sample;
    sample.cadence = *cadence * 0.5;
  }
  if (bit(3) && !reader.skip(2)) return sample;
  if (bit(4)) {
    auto distance = reader.u24();
    if (!distance) return sample;
    sample.distance = *distance;
  }
  if (bit(5) && !reader.skip(2)) return sample;
  if (bit(6)) {
    auto power = reader.s16();
    if (!power) return sample;
    sample.power = *power;
  }
  if (bit(7) && !reader.skip(2)) return sample;
  if (bit(8) && !reader.skip(5)) return sample;
  if (bit(9)) {
    auto heartRate = reader.u8();
    if (!heartRate) return sample;
    if (*heartRate != 0) sample.heartRate = *heartRate;
  }
  return sample;
}

std::optional<BikeData> parseCyclingPower(ByteView bytes, CrankState& crank, double now) {
  if (bytes.size() < 4) return std::nullopt;
  std::uint8_t flags = bytes[0];
  BikeData sample;
  sample.power = *readS16LE(bytes, 2);
  ByteReader reader(bytes, 4);
  if ((flags & 0x01) && !reader.skip(1)) return sample;
  if ((flags & 0x04) && !reader.skip(2)) return sample;
  if ((flags & 0x10) && !reader.skip(6)) return sample;
  if (!(flags & 0x20)) return sample;
  auto revs = reader.u16();
  auto eventTime = reader.u16();
  if (!revs || !eventTime) return sample;

  if (crank.revs && crank.eventTime) {
    std::uint16_t revolutions = static_cast<std::uint16_t>(*revs - *crank.revs);
    std::uint16_t ticks = static_cast<std::uint16_t>(*eventTime - *crank.eventTime);
    // More than 19 revolutions between two measurements is a counter reset.
    if (*eventTime != *crank.eventTime && *revs != *crank.revs && revolutions <= 19) {
      crank.cadence = revolutions / (ticks / 1024.0) * 60;
      crank.lastChange = now;
    } else if (now - crank.lastChange > 2.5) {
      crank.cadence = 0;
    }
  }
  crank.revs = revs;
  crank.eventTime = eventTime;
  sample.cadence = crank.cadence;
  return sample;
}

std::optional<int> parseHeartRate(ByteView bytes) {
  if (bytes.empty()) return std::nullopt;
  if (!(bytes[0] & 0x01)) {
    if (bytes.size() < 2) return std::nullopt;
    return bytes[1];
  }
  auto value = readU16LE(bytes, 1);
  if (!value) return std::nullopt;
  return *value;
}

std::optional<ControlResponse> parseControlResponse(ByteView bytes) {
  if (bytes.size() < 3 || bytes[0] != 0x80) return std::nullopt;
  return ControlResponse{bytes[1], bytes[2]};
}

std::optional<StatusEvent> parseStatus(ByteView bytes) {
  if (bytes.empty()) return std::nullopt;
  switch (bytes[0]) {
    case 0x01:
      return StatusEvent{StatusEvent::Reset{}};
    case 0x02:
      return StatusEvent{StatusEvent::Stopped{}};
    case 0x04:
      return StatusEvent{StatusEvent::Started{}};
    case 0x08:
      if (bytes.size() >= 3) return StatusEvent{StatusEvent::TargetPower{*readS16LE(bytes, 1)}};
      return StatusEvent{StatusEvent::Other{0x08}};
    case 0xFF:
      return StatusEvent{StatusEvent::ControlLost{}};
    default:
      return StatusEvent{StatusEvent::Other{bytes[0]}};
  }
}

std::optional<PowerRange> parsePowerRange(ByteView bytes) {
  if (bytes.size() < 4) return std::nullopt;
  int lower = *readS16LE(bytes, 0);
  int upper = *readS16LE(bytes, 2);
  if (lower >= upper) return std::nullopt;
  return PowerRange{lower, upper};
}

}  // namespace tavik::FTMS
