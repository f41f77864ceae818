#include <gtest/gtest.h>

#include <limits>

#include "TavikTrainers/Codecs/FTMS.h"
#include "TavikTrainers/tests/Support/FakeLink.h"

namespace tavik {
namespace {

using testing::hex;

TEST(FTMS, CommandBytes) {
  struct Case {
    Bytes bytes;
    const char* expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {FTMS::requestControl, "00"},
      {FTMS::reset, "01"},
      {FTMS::start, "07"},
      {FTMS::setTargetPower(250), "05 FA 00"},
      {FTMS::setTargetPower(-5), "05 FB FF"},
      {FTMS::setTargetPower(40000), "05 FF 7F"},
      {FTMS::setTargetPower(-40000), "05 00 80"},
      {FTMS::setSimulation(2.5), "11 00 00 FA 00 28 33"},
      {FTMS::setSimulation(-1.234), "11 00 00 85 FF 28 33"},
      {FTMS::setSimulation(100), "11 00 00 10 27 28 33"},
      {FTMS::setSimulation(500), "11 00 00 FF 7F 28 33"},
      {FTMS::setSimulation(-0.005), "11 00 00 FF FF 28 33"},  // half away from zero
      // Grades that are no number are a flat road; infinities clamp.
      {FTMS::setSimulation(nan), "11 00 00 00 00 28 33"},
      {FTMS::setSimulation(inf), "11 00 00 FF 7F 28 33"},
      {FTMS::setSimulation(-inf), "11 00 00 00 80 28 33"},
      {FTMS::setSimulation(1e300), "11 00 00 FF 7F 28 33"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.bytes, hex(c.expected)) << c.expected;
}

TEST(FTMS, OpCodesAndResults) {
  EXPECT_EQ(FTMS::opCode(0x11), FTMS::OpCode::setSimulation);
  EXPECT_EQ(FTMS::opCode(0x80), FTMS::OpCode::response);
  EXPECT_EQ(FTMS::opCode(0x02), std::nullopt);
  EXPECT_EQ(FTMS::result(0x00), std::nullopt);
  EXPECT_EQ(FTMS::result(0x05), FTMS::Result::controlNotPermitted);
  EXPECT_EQ(FTMS::result(0x06), std::nullopt);
}

TEST(FTMS, IndoorBikeData) {
  struct Case {
    const char* bytes;
    std::optional<BikeData> expected;
  };
  const Case cases[] = {
      // speed, cadence, power
      {"44 00 64 00 5A 00 C8 00", BikeData{200, 45, 1.0, std::nullopt, std::nullopt}},
      // heart rate flagged but only the speed fits
      {"00 02 E8 03", BikeData{std::nullopt, std::nullopt, 10.0, std::nullopt, std::nullopt}},
      // heart rate 0 is absent
      {"00 02 E8 03 00", BikeData{std::nullopt, std::nullopt, 10.0, std::nullopt, std::nullopt}},
      {"00 02 E8 03 8C", BikeData{std::nullopt, std::nullopt, 10.0, 140, std::nullopt}},
      {"00 00 E8", BikeData{}},
      {"00 00", BikeData{}},
      {"00", std::nullopt},
      {"", std::nullopt},
      // more data: no speed, cadence from byte 2
      {"05 00 B4 00", BikeData{std::nullopt, 90, std::nullopt, std::nullopt, std::nullopt}},
      // every field up to heart rate: speed, avg speed, cadence, avg cadence,
      // distance (24-bit), resistance, power (negative), avg power, energy, heart rate
      {"FE 03 10 27 00 00 B4 00 00 00 01 02 03 00 00 38 FF 00 00 00 00 00 00 00 78",
       BikeData{-200, 90, 100.0, 120, 0x030201}},
      // the distance does not fit: what came before stays
      {"14 00 10 27 B4 00 01 02", BikeData{std::nullopt, 90, 100.0, std::nullopt, std::nullopt}},
      // the energy block does not fit: heart rate is not read
      {"01 03 01 02 03 04 78", BikeData{}},
      // fields past the heart rate (elapsed time and the rest) are not read
      {"00 0E E8 03 5A 00 01 02 03 04 05 06 07 08 09",
       BikeData{std::nullopt, std::nullopt, 10.0, 90, std::nullopt}},
  };
  for (const auto& c : cases) EXPECT_EQ(FTMS::parseIndoorBikeData(hex(c.bytes)), c.expected) << c.bytes;
}

TEST(FTMS, CyclingPowerCadenceFromCrankRevolutions) {
  FTMS::CrankState crank;
  // flags 0x20: crank data; power 150 W; revolutions 10 at 1024/1024 s
  auto first = FTMS::parseCyclingPower(hex("20 00 96 00 0A 00 00 04"), crank, 10);
  EXPECT_EQ(first, (BikeData{150, 0.0}));
  EXPECT_EQ(crank.revs, 10);
  // one more revolution one second later: 60 rpm
  auto second = FTMS::parseCyclingPower(hex("20 00 96 00 0B 00 00 08"), crank, 11);
  EXPECT_EQ(second->cadence, 60.0);
  EXPECT_EQ(crank.lastChange, 11);
  // 25 more revolutions is a counter reset: cadence kept within 2.5 s
  auto jump = FTMS::parseCyclingPower(hex("20 00 96 00 24 00 00 0C"), crank, 12);
  EXPECT_EQ(jump->cadence, 60.0);
  // the same revolutions 3 s after the last change: stopped
  auto still = FTMS::parseCyclingPower(hex("20 00 96 00 24 00 00 10"), crank, 14);
  EXPECT_EQ(still->cadence, 0.0);
  EXPECT_EQ(crank.lastChange, 11);
}

TEST(FTMS, CyclingPowerCountersWrap) {
  FTMS::CrankState crank{0xFFFF, 0xFC00, 0, 0};
  // revolutions 65535 -> 1 (2 revolutions), time 0xFC00 -> 0x0400 (2 s): 60 rpm
  auto sample = FTMS::parseCyclingPower(hex("20 00 64 00 01 00 00 04"), crank, 5);
  EXPECT_EQ(sample->cadence, 60.0);
}

TEST(FTMS, CyclingPowerWithoutUsableCrankData) {
  FTMS::CrankState crank{5, 100, 80, 3};
  const FTMS::CrankState before = crank;
  struct Case {
    const char* bytes;
    std::optional<BikeData> expected;
  };
  const Case cases[] = {
      {"01 00 C8 00", BikeData{200}},                       // balance flagged, missing
      {"00 00 C8 00", BikeData{200}},                       // no crank data
      {"20 00 C8 00 06 00 00", BikeData{200}},              // crank data cut short
      {"30 00 C8 00 01 02 03 04 05 06 07", BikeData{200}},  // wheel data, crank cut
      {"00 00 C8", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FTMS::parseCyclingPower(hex(c.bytes), crank, 9), c.expected) << c.bytes;
    EXPECT_EQ(crank, before) << c.bytes;
  }
  // balance, torque and wheel data skipped before the crank data
  auto full = FTMS::parseCyclingPower(hex("35 00 C8 00 32 00 00 01 02 03 04 05 06 06 00 64 00"), crank, 9);
  EXPECT_EQ(full->power, 200);
  EXPECT_EQ(crank.revs, 6);
}

TEST(FTMS, HeartRate) {
  EXPECT_EQ(FTMS::parseHeartRate(hex("00 48")), 72);
  EXPECT_EQ(FTMS::parseHeartRate(hex("01 48")), std::nullopt);
  EXPECT_EQ(FTMS::parseHeartRate(hex("01 48 00")), 72);
  EXPECT_EQ(FTMS::parseHeartRate(hex("00 00")), 0);
  EXPECT_EQ(FTMS::parseHeartRate(hex("00")), std::nullopt);
  EXPECT_EQ(FTMS::parseHeartRate(hex("")), std::nullopt);
  EXPECT_EQ(FTMS::parseHeartRate(hex("16 48 01 02 03 04")), 72);  // RR intervals not read
}

TEST(FTMS, ControlResponse) {
  EXPECT_EQ(FTMS::parseControlResponse(hex("80 05 01")), (FTMS::ControlResponse{0x05, 0x01}));
  EXPECT_EQ(FTMS::parseControlResponse(hex("80 00 05 99")), (FTMS::ControlResponse{0x00, 0x05}));
  EXPECT_EQ(FTMS::parseControlResponse(hex("80 05")), std::nullopt);
  EXPECT_EQ(FTMS::parseControlResponse(hex("81 05 01")), std::nullopt);
}

TEST(FTMS, Status) {
  using S = FTMS::StatusEvent;
  EXPECT_EQ(FTMS::parseStatus(hex("08")), (S{S::Other{0x08}}));
  EXPECT_EQ(FTMS::parseStatus(hex("08 2C")), (S{S::Other{0x08}}));
  EXPECT_EQ(FTMS::parseStatus(hex("08 2C 01")), (S{S::TargetPower{300}}));
  EXPECT_EQ(FTMS::parseStatus(hex("08 38 FF")), (S{S::TargetPower{-200}}));
  EXPECT_EQ(FTMS::parseStatus(hex("01")), (S{S::Reset{}}));
  EXPECT_EQ(FTMS::parseStatus(hex("02 01")), (S{S::Stopped{}}));
  EXPECT_EQ(FTMS::parseStatus(hex("04")), (S{S::Started{}}));
  EXPECT_EQ(FTMS::parseStatus(hex("FF")), (S{S::ControlLost{}}));
  EXPECT_EQ(FTMS::parseStatus(hex("12 01")), (S{S::Other{0x12}}));
  EXPECT_EQ(FTMS::parseStatus(hex("")), std::nullopt);
}

TEST(FTMS, PowerRange) {
  EXPECT_EQ(FTMS::parsePowerRange(hex("00 00 E8 03")), (PowerRange{0, 1000}));
  EXPECT_EQ(FTMS::parsePowerRange(hex("F6 FF D0 07 01 00")), (PowerRange{-10, 2000}));
  EXPECT_EQ(FTMS::parsePowerRange(hex("64 00 64 00")), std::nullopt);
  EXPECT_EQ(FTMS::parsePowerRange(hex("E8 03 00 00")), std::nullopt);
  EXPECT_EQ(FTMS::parsePowerRange(hex("00 00 E8")), std::nullopt);
}

}  // namespace
}  // namespace tavik
