#include <gtest/gtest.h>

#include <limits>

#include "TavikTrainers/Codecs/FEC.h"
#include "TavikTrainers/Makers/TacxFEC.h"
#include "TavikTrainers/tests/Support/FakeLink.h"

namespace tavik {
namespace {

using testing::hex;

TEST(FEC, PagesWeWrite) {
  struct Case {
    Bytes bytes;
    const char* expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {FEC::targetPower(250, 0xFF), "31 FF FF FF FF FF E8 03"},
      {FEC::targetPower(-10, 0xFF), "31 FF FF FF FF FF 00 00"},
      {FEC::targetPower(20000, 0x25), "31 25 FF FF FF FF FF FF"},
      {FEC::trackResistance(5, 0.004, 0xFF), "33 FF FF FF FF 14 50 50"},
      {FEC::trackResistance(0, 0.004, 0x25), "33 25 FF FF FF 20 4E 50"},
      {FEC::trackResistance(-250, 0.004, 0xFF), "33 FF FF FF FF 00 00 50"},
      {FEC::trackResistance(300, 0.004, 0xFF), "33 FF FF FF FF 40 9C 50"},
      {FEC::trackResistance(-200, 0.004, 0xFF), "33 FF FF FF FF 00 00 50"},
      {FEC::trackResistance(-199.994, 0.004, 0xFF), "33 FF FF FF FF 01 00 50"},
      {FEC::trackResistance(nan, nan, 0xFF), "33 FF FF FF FF 00 00 00"},
      {FEC::trackResistance(inf, 1, 0xFF), "33 FF FF FF FF 40 9C FF"},
      {FEC::windResistance(0.51, 0, 1.0, 0xFF), "32 FF FF FF FF 33 7F 64"},
      {FEC::windResistance(9, -500, -1, 0xFF), "32 FF FF FF FF FF 00 00"},
      {FEC::windResistance(nan, inf, nan, 0xFF), "32 FF FF FF FF 00 FF 00"},
      {FEC::userConfiguration(75, 8, 0.7), "37 4C 1D FF 00 0A 46 00"},
      {FEC::userConfiguration(1000, 500, 3), "37 FF FF FF F0 FF FF 00"},
      {FEC::userConfiguration(70, 9.05, 0.673), "37 58 1B FF 53 0B 43 00"},
      {FEC::userConfiguration(-5, -1, -0.5), "37 00 00 FF 00 00 00 00"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.bytes, hex(c.expected)) << c.expected;
}

TEST(FEC, PagesWeRead) {
  struct Case {
    const char* page;
    std::optional<BikeData> expected;
  };
  const Case cases[] = {
      {"19 00 5A 00 00 2C 01 00", BikeData{300, 90}},
      {"19 00 FF 00 00 FF 0F 00", std::nullopt},
      {"19 00 FF 00 00 2C F1 00", BikeData{300}},  // high nibble of byte 6 not power
      {"10 19 00 00 88 13 00 00", BikeData{std::nullopt, std::nullopt, 18.0}},
      {"10 19 00 00 FF FF 00 00", std::nullopt},
      {"10 19 00 00 FF FF 8C 00", BikeData{std::nullopt, std::nullopt, std::nullopt, 140}},
      {"10 19 00 00 FF FF FF 00", std::nullopt},
      {"11 00 5A 00 00 2C 01 00", std::nullopt},
      {"19 00 5A 00 00 2C 01", std::nullopt},
      {"19 00 5A 00 00 2C 01 00 77 77", BikeData{300, 90}},  // bytes after the page are not read
  };
  for (const auto& c : cases) EXPECT_EQ(FEC::reading(hex(c.page)), c.expected) << c.page;
}

TEST(TacxFEC, FramesPagesAsAcknowledgedMessages) {
  EXPECT_EQ(TacxFEC::message(hex("31 FF FF FF FF FF E8 03")), hex("A4 09 4F 05 31 FF FF FF FF FF E8 03 C2"));
  EXPECT_EQ(TacxFEC::page(hex("A4 09 4F 05 31 FF FF FF FF FF E8 03 C2")), hex("31 FF FF FF FF FF E8 03"));
  // any message id and channel, and bytes after the 13th ignored
  Bytes other = TacxFEC::message(hex("19 00 5A 00 00 2C 01 00"));
  other[2] = 0x4E;
  other[3] = 0x01;
  other[12] ^= 0x4F ^ 0x4E ^ 0x05 ^ 0x01;
  other.push_back(0x77);
  EXPECT_EQ(TacxFEC::page(other), hex("19 00 5A 00 00 2C 01 00"));
}

TEST(TacxFEC, RefusesBadFraming) {
  const char* cases[] = {
      "A4 09 4F 05 31 FF FF FF FF FF E8 03",     // 12 bytes
      "A4 08 4F 05 31 FF FF FF FF FF E8 03 C3",  // length byte
      "A5 09 4F 05 31 FF FF FF FF FF E8 03 C3",  // sync byte
      "A4 09 4F 05 31 FF FF FF FF FF E8 03 C3",  // checksum
      "",
  };
  for (const char* c : cases) EXPECT_EQ(TacxFEC::page(hex(c)), std::nullopt) << c;
}

class TacxFECControl : public ::testing::Test {
 protected:
  TacxFECControl() {
    MakerControlEvents events;
    events.ready = [this] { ++readies; };
    events.sentTarget = [this](int watts) { targets.push_back(watts); };
    events.data = [this](const BikeData& sample) { samples.push_back(sample); };
    control.setEvents(events);
  }
  std::vector<Bytes> pages() {
    std::vector<Bytes> result;
    for (const auto& w : link.writes) {
      EXPECT_EQ(w.characteristic, TacxFEC::toTrainer);
      EXPECT_FALSE(w.withResponse);
      result.push_back(*TacxFEC::page(w.bytes));
    }
    link.writes.clear();
    return result;
  }

  testing::FakeLink link;
  TacxFEC control{link};
  int readies = 0;
  std::vector<int> targets;
  std::vector<BikeData> samples;
};

TEST_F(TacxFECControl, StartsWithUserConfigurationAndAFlatRoad) {
  EXPECT_FALSE(control.setSimulation(3));
  control.setTargetPower(200);
  EXPECT_TRUE(link.writes.empty());
  control.start();
  EXPECT_EQ(readies, 1);
  EXPECT_EQ(pages(), (std::vector<Bytes>{hex("37 4C 1D FF 00 0A 46 00"), hex("33 FF FF FF FF 20 4E 50")}));
}

TEST_F(TacxFECControl, SendsTheWindPageOncePerSimulationStretch) {
  control.start();
  pages();
  EXPECT_TRUE(control.setSimulation(5));
  EXPECT_TRUE(control.setSimulation(6));
  EXPECT_EQ(pages(), (std::vector<Bytes>{hex("32 FF FF FF FF 33 7F 64"), hex("33 FF FF FF FF 14 50 50"),
                                         FEC::trackResistance(6, 0.004, 0xFF)}));
  control.setTargetPower(250);
  EXPECT_EQ(targets, std::vector<int>{250});
  control.setSimulation(0);
  EXPECT_EQ(pages(), (std::vector<Bytes>{hex("31 FF FF FF FF FF E8 03"), hex("32 FF FF FF FF 33 7F 64"),
                                         hex("33 FF FF FF FF 20 4E 50")}));
}

TEST_F(TacxFECControl, MassChangesAreSentOnlyWhenReadyAndChanged) {
  control.setMass(90);
  EXPECT_TRUE(link.writes.empty());
  control.start();
  pages();
  control.setMass(90);
  EXPECT_TRUE(link.writes.empty());
  control.setMass(100);
  EXPECT_EQ(pages(), std::vector<Bytes>{FEC::userConfiguration(92, 8, 0.7)});
  control.disconnected();
  EXPECT_FALSE(control.setSimulation(1));
  control.release();
  EXPECT_TRUE(link.writes.empty());
}

TEST_F(TacxFECControl, DecodesSamplesFromItsNotifications) {
  control.received(TacxFEC::message(hex("19 00 5A 00 00 2C 01 00")), TacxFEC::fromTrainer);
  control.received(TacxFEC::message(hex("19 00 5A 00 00 2C 01 00")), TacxFEC::toTrainer);
  control.received(hex("A4 09 4F 05 19 00 5A 00 00 2C 01 00 00"), TacxFEC::fromTrainer);
  control.received(TacxFEC::message(hex("30 00 00 00 00 00 00 00")), TacxFEC::fromTrainer);
  EXPECT_EQ(samples, std::vector<BikeData>{(BikeData{300, 90})});
}

}  // namespace
}  // namespace tavik
