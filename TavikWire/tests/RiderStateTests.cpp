// The rider state's byte record, lanes, stamps and ages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TavikWire/Messages/RiderState.h"

namespace tavik {
namespace {

TEST(RiderState, EmptyStateBytesAndReading) {
  const Bytes empty = RiderState().encoded();
  Bytes expected(39, 0);
  expected[16] = 0xFF;  // line -1
  expected[34] = 0xFF;  // matches full
  EXPECT_EQ(empty, expected);
  EXPECT_EQ(RiderState::read(empty), RiderState());

  RiderState s;
  s.mode = 3;
  s.ready = true;
  s.race = 0x0102030405060708ULL;
  s.lane = -5;
  s.speed = 12.5f;
  s.sentAt = 0xDEADBEEF;
  const Bytes bytes = s.encoded();
  ASSERT_EQ(bytes.size(), 43u);
  EXPECT_EQ(bytes[5], 0x83);
  EXPECT_EQ(bytes[6], 0x01);
  EXPECT_EQ(bytes[13], 0x08);
  EXPECT_EQ(bytes[32], 0xFB);
  EXPECT_EQ(RiderState::read(bytes), s);
  s.mode = 200;
  EXPECT_EQ(RiderState::read(s.encoded())->mode, 72);
}

TEST(RiderState, LengthsAndImpossibleValues) {
  RiderState s;
  s.sentAt = 7;
  Bytes bytes = s.encoded();
  EXPECT_FALSE(RiderState::read(ByteView(bytes.data(), 38)));
  EXPECT_EQ(RiderState::read(ByteView(bytes.data(), 39))->sentAt, std::nullopt);
  EXPECT_EQ(RiderState::read(ByteView(bytes.data(), 42))->sentAt, std::nullopt);
  EXPECT_EQ(RiderState::read(bytes)->sentAt, 7u);
  bytes.resize(50, 0xAA);
  EXPECT_EQ(RiderState::read(bytes), s);

  struct Case {
    float RiderState::*field;
    float value;
    bool reads;
  };
  const Case cases[] = {
      {&RiderState::speed, 199.9f, true},
      {&RiderState::speed, 200, false},
      {&RiderState::speed, -0.5f, true},
      {&RiderState::speed, -1, false},
      {&RiderState::s, 99999992.0f, true},
      {&RiderState::s, 1e8f, false},
      {&RiderState::progress, std::numeric_limits<float>::quiet_NaN(), false},
      {&RiderState::raceTime, std::numeric_limits<float>::infinity(), false},
  };
  for (const Case& c : cases) {
    RiderState t;
    t.*c.field = c.value;
    EXPECT_EQ(RiderState::read(t.encoded()).has_value(), c.reads) << c.value;
  }
  RiderState zero;
  zero.sentAt = 0;
  EXPECT_NE(zero, RiderState()) << "a stamp of 0 is not an absent one";
}

TEST(RiderState, LanesStampsAndAges) {
  RiderState s;
  for (auto [across, lane] : {std::pair{0.25f, 3}, {-0.25f, -3}, {20.0f, 127}, {-20.0f, -128}}) {
    s.setAcross(across);
    EXPECT_EQ(s.lane, lane) << across;
  }
  for (auto [lane, index] : {std::pair{8, 1}, {7, 0}, {40, 2}, {-24, -2}}) {
    s.lane = static_cast<std::int8_t>(lane);
    EXPECT_EQ(s.laneIndex(), index) << lane;
  }
  EXPECT_EQ(RiderState::stamp(1.0005), 1001u);
  EXPECT_EQ(RiderState::stamp(-0.001), 4294967295u);
  EXPECT_EQ(RiderState::stamp(4294967.296), 0u);
  EXPECT_EQ(RiderState::stamp(std::numeric_limits<double>::infinity()), 0u);
  EXPECT_EQ(RiderState::age(1000, 1.0), 0);
  EXPECT_EQ(RiderState::age(1000, 6.0), 5);
  EXPECT_EQ(RiderState::age(1000, 6.001), std::nullopt);
  EXPECT_EQ(RiderState::age(1151, 1.0), std::nullopt);
  EXPECT_EQ(RiderState::age(1150, 1.0), 0);
  EXPECT_NEAR(*RiderState::age(4294967296u - 296, 0.3), 0.596, 1e-12);
}

}  // namespace
}  // namespace tavik
