#include "TavikTrainers/Codecs/FEC.h"

namespace tavik::FEC {

namespace {

Bytes page(std::uint8_t number, std::uint8_t marker) {
  return Bytes{number, marker, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
}

std::uint8_t byteOf(double value) {
  return static_cast<std::uint8_t>(clampRound(value, 0, 255));
}

}  // namespace

Bytes targetPower(int watts, std::uint8_t marker) {
  Bytes bytes = page(0x31, marker);
  auto value = static_cast<std::uint16_t>(clampRound(watts < 0 ? 0.0 : watts * 4.0, 0, 0xFFFF));
  bytes[6] = value & 0xFF;
  bytes[7] = value >> 8;
  return bytes;
}

Bytes trackResistance(double grade, double rollingResistance, std::uint8_t marker) {
  Bytes bytes = page(0x33, marker);
  std::uint16_t value = 0;
  if (grade > -200)
    value = static_cast<std::uint16_t>(clampRound((std::fmin(grade, 200) + 200) / 0.01, 0, 0xFFFF));
  bytes[5] = value & 0xFF;
  bytes[6] = value >> 8;
  bytes[7] = byteOf(rollingResistance / 0.00005);
  return bytes;
}

Bytes windResistance(double coefficient, double windKph, double drafting, std::uint8_t marker) {
  Bytes bytes = page(0x32, marker);
  bytes[5] = byteOf(coefficient / 0.01);
  bytes[6] = static_cast<std::uint8_t>(clampRound(clampRound(windKph, -1000, 1000) + 127.0, 0, 255));
  bytes[7] = byteOf(drafting / 0.01);
  return bytes;
}

Bytes userConfiguration(double riderKg, double bikeKg, double wheelMetres) {
  auto rider = static_cast<std::uint16_t>(clampRound(riderKg * 100, 0, 0xFFFF));
  auto bike = static_cast<std::uint16_t>(clampRound(bikeKg * 20, 0, 4095));
  // A wheel below 0 mm is no wheel at all: both wheel fields are 0.
  std::int64_t millimetres = clampRound(wheelMetres * 1000, 0, 100000);
  auto wheelCm = static_cast<std::uint8_t>(millimetres >= 2560 ? 255 : millimetres / 10);
  auto offset = static_cast<std::uint8_t>(millimetres % 10);
  return Bytes{0x37,
               static_cast<std::uint8_t>(rider & 0xFF),
               static_cast<std::uint8_t>(rider >> 8),
               0xFF,
               static_cast<std::uint8_t>(offset | (bike & 0x0F) << 4),
               static_cast<std::uint8_t>(bike >> 4),
               wheelCm,
               0x00};
}

std::optional<BikeData> reading(ByteView page) {
  if (page.size() < 8) return std::nullopt;
  BikeData sample;
  if (page[0] == 0x10) {
    std::uint16_t speed = *readU16LE(page, 4);
    if (speed != 0xFFFF) sample.speedKph = speed / 1000.0 * 3.6;
    if (page[6] != 0 && page[6] != 0xFF) sample.heartRate = page[6];
  } else if (page[0] == 0x19) {
    if (page[2] != 0xFF) sample.cadence = page[2];
    int power = page[5] + (page[6] & 0x0F) * 256;
    if (power != 0xFFF) sample.power = power;
  }
  if (sample == BikeData{}) return std::nullopt;
  return sample;
}

}  // namespace tavik::FEC
