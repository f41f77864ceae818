#include <gtest/gtest.h>

#include "TavikTrainers/Shifters/Protobuf.h"
#include "TavikTrainers/Shifters/ShiftReader.h"
#include "TavikTrainers/Shifters/ShifterProtocols.h"
#include "TavikTrainers/tests/Support/FakeLink.h"

namespace tavik {
namespace {

using testing::hex;

Bytes varint(std::uint64_t value) {
  Bytes bytes;
  do {
    std::uint8_t byte = value & 0x7F;
    value >>= 7;
    bytes.push_back(value ? byte | 0x80 : byte);
  } while (value);
  return bytes;
}

// One varint field.
Bytes field(std::uint64_t number, std::uint64_t value) {
  Bytes bytes = varint(number << 3);
  Bytes v = varint(value);
  bytes.insert(bytes.end(), v.begin(), v.end());
  return bytes;
}

Bytes message(std::uint8_t type, std::initializer_list<Bytes> parts) {
  Bytes bytes{type};
  for (const auto& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

// A length-delimited analog entry (field 3) at a location with a signed value.
Bytes analog(std::optional<std::uint64_t> location, std::int64_t value) {
  Bytes inner;
  if (location) inner = field(1, *location);
  Bytes v = field(2, static_cast<std::uint64_t>((value << 1) ^ (value >> 63)));
  inner.insert(inner.end(), v.begin(), v.end());
  Bytes bytes = varint(3 << 3 | 2);
  bytes.push_back(static_cast<std::uint8_t>(inner.size()));
  bytes.insert(bytes.end(), inner.begin(), inner.end());
  return bytes;
}

TEST(ZwiftShifters, KindFromTheAdvertisement) {
  EXPECT_EQ(ZwiftShifters::kind(hex("4A 09 09")), ShifterKind::zwiftClick);
  EXPECT_EQ(ZwiftShifters::kind(hex("4A 09 0A")), ShifterKind::zwiftClickV2);
  EXPECT_EQ(ZwiftShifters::kind(hex("4A 09 0E 01")), ShifterKind::zwiftPlay);
  EXPECT_EQ(ZwiftShifters::kind(hex("4A 09 08")), ShifterKind::zwiftRide);
  EXPECT_EQ(ZwiftShifters::kind(hex("4A 09 04")), std::nullopt);
  EXPECT_EQ(ZwiftShifters::kind(hex("4A 09")), std::nullopt);
  EXPECT_EQ(ZwiftShifters::kind(hex("09 4A 09")), std::nullopt);
  EXPECT_EQ(ZwiftShifters::kind(std::nullopt), std::nullopt);
  EXPECT_TRUE(mayBeLocked(ShifterKind::zwiftRide));
  EXPECT_FALSE(mayBeLocked(ShifterKind::openBikeControl));
  EXPECT_EQ(shifterKind(rawValue(ShifterKind::zwiftClickV2)), ShifterKind::zwiftClickV2);
  EXPECT_EQ(ZwiftShifters::rideOn, Bytes({'R', 'i', 'd', 'e', 'O', 'n'}));
}

TEST(Protobuf, ReadsFieldsAndStopsAtMalformedParts) {
  auto fields =
      Protobuf::fields(hex("08 96 01 08 05 12 02 AA BB 19 01 02 03 04 05 06 07 08 25 01 02 03 04 10 07"));
  EXPECT_EQ(fields.varints, (std::map<std::uint64_t, std::uint64_t>{{1, 5}, {2, 7}}));
  EXPECT_EQ(fields.lengthDelimited[2], std::vector<Bytes>{hex("AA BB")});
  // A length that claims more than remains keeps the fields before it.
  auto cut = Protobuf::fields(hex("08 01 12 05 AA"));
  EXPECT_EQ(cut.varints, (std::map<std::uint64_t, std::uint64_t>{{1, 1}}));
  EXPECT_TRUE(cut.lengthDelimited.empty());
  // Ten-byte varints: the last byte gives bit 63 and must end the value.
  EXPECT_EQ(Protobuf::fields(hex("08 FF FF FF FF FF FF FF FF FF 01")).varints[1], UINT64_MAX);
  EXPECT_TRUE(Protobuf::fields(hex("08 FF FF FF FF FF FF FF FF FF 81 01")).varints.empty());
  EXPECT_TRUE(Protobuf::fields(hex("08 FF")).varints.empty());
  EXPECT_TRUE(Protobuf::fields(hex("0B 08 01")).varints.empty());  // wire type 3
  EXPECT_TRUE(Protobuf::fields(hex("12 FF FF FF FF FF FF FF FF FF 01")).lengthDelimited.empty());
  EXPECT_EQ(Protobuf::zigzag(99), -50);
  EXPECT_EQ(Protobuf::zigzag(UINT64_MAX), INT64_MIN);
}

TEST(ShiftReader, ClickButtonsShiftOncePerPress) {
  ShiftReader reader;
  Bytes plus = message(0x37, {field(1, 0)});
  EXPECT_EQ(reader.zwift(plus), 1);
  EXPECT_EQ(reader.zwift(plus), 0);
  EXPECT_EQ(reader.zwift(message(0x37, {field(1, 1)})), 0);
  EXPECT_EQ(reader.zwift(plus), 1);
  ShiftReader both;
  EXPECT_EQ(both.zwift(message(0x37, {field(1, 0), field(2, 0)})), 0);
  EXPECT_EQ(both.held, (std::set<std::string>{"minus", "plus"}));
  EXPECT_EQ(both.zwift({}), 0);
  EXPECT_EQ(both.zwift(hex("15 08 00")), 0);  // another message type changes nothing
  EXPECT_EQ(both.held.size(), 2u);
}

TEST(ShiftReader, PlayControllerSidesAndPaddles) {
  ShiftReader reader;
  Bytes left = message(0x07, {field(1, 1), field(7, 0), field(8, 99)});
  EXPECT_EQ(reader.zwift(left), -2);
  EXPECT_EQ(reader.zwift(left), 0);
  ShiftReader right;
  EXPECT_EQ(right.zwift(message(0x07, {field(7, 0), field(8, 100)})), 2);
  EXPECT_EQ(right.zwift(message(0x07, {})), 0);
  EXPECT_TRUE(right.held.empty());
  EXPECT_EQ(reader.held, (std::set<std::string>{"paddleL", "sideL"}));  // the right side never touched them
}

TEST(ShiftReader, RideControllerButtonsAndPaddles) {
  ShiftReader reader;
  EXPECT_EQ(reader.zwift(message(0x23, {field(1, 0xFFFFFFFF)})), 0);
  EXPECT_EQ(reader.zwift(message(0x23, {field(1, 0xFFFFFFFF & ~0x1100u)})), 0);  // Lup and Rup
  EXPECT_EQ(reader.held, (std::set<std::string>{"Lup", "Rup"}));
  ShiftReader down;
  EXPECT_EQ(down.zwift(message(0x23, {field(1, 0xFFFFFFFF & ~0x2000u)})), 1);
  EXPECT_EQ(down.zwift(message(0x23, {})), 0);  // no field 1 releases all four
  EXPECT_TRUE(down.held.empty());

  ShiftReader paddles;
  EXPECT_EQ(paddles.zwift(message(0x23, {field(1, 0xFFFFFFFF), analog(1, 60), analog(std::nullopt, 90)})), 1);
  EXPECT_EQ(paddles.zwift(message(0x23, {field(1, 0xFFFFFFFF), analog(1, -49)})), 0);
  EXPECT_TRUE(paddles.held.empty());
  EXPECT_EQ(paddles.zwift(message(0x23, {field(1, 0xFFFFFFFF), analog(0, -80), analog(0, 10)})), 0);
}

TEST(ShiftReader, OpenBikeControlMessages) {
  ShiftReader reader;
  EXPECT_EQ(reader.openBikeControl(hex("01 01 01")), 1);
  EXPECT_EQ(reader.openBikeControl(hex("01 01 00")), 0);
  EXPECT_TRUE(reader.held.empty());
  EXPECT_EQ(reader.openBikeControl(hex("01 01 90")), 1);
  EXPECT_EQ(reader.openBikeControl(hex("02 01 01")), 0);
  ShiftReader both;
  EXPECT_EQ(both.openBikeControl(hex("01 01 01 02 01")), 0);
  EXPECT_EQ(both.openBikeControl(hex("01 03 01 01 05 02")), 0);  // unknown id; state 5 releases
  EXPECT_EQ(both.held, std::set<std::string>{"obcDown"});
  EXPECT_EQ(both.openBikeControl(hex("01 01")), 0);
}

TEST(OpenBikeControl, NetworkChunks) {
  struct Case {
    const char* chunk;
    std::vector<const char*> messages;
  };
  const Case cases[] = {
      {"01 01 01 02 05 06", {"01 01 01"}},
      {"01 01 01 09", {"01 01 01"}},
      {"01 01 01 01", {"01 01 01", "01"}},
      {"01 02 01 02 00", {"01 02 01 02 00"}},
      {"02 05 06 01 01 01", {"01 01 01"}},
      {"09 01 01 01", {}},
      {"02 05", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    std::vector<Bytes> expected;
    for (const char* m : c.messages) expected.push_back(hex(m));
    EXPECT_EQ(OpenBikeControl::messages(hex(c.chunk)), expected) << c.chunk;
  }
  ShiftReader reader;
  EXPECT_EQ(reader.openBikeControl(hex("01 02 01 02 00")), -1);
}

}  // namespace
}  // namespace tavik
