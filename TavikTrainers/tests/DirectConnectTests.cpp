#include <gtest/gtest.h>

#include "TavikTrainers/Codecs/DirectConnect.h"
#include "TavikTrainers/tests/Support/FakeLink.h"

namespace tavik {
namespace {

using testing::hex;
namespace DC = DirectConnect;

const char* const ftmsBytes = "00 00 18 26 00 00 10 00 80 00 00 80 5F 9B 34 FB";
const char* const wahooBytes = "A0 26 E0 05 0A 7D 4A B3 97 FA F1 50 0F 9F EB 8B";
const BluetoothUUID wahoo{"A026E005-0A7D-4AB3-97FA-F1500F9FEB8B"};

TEST(DirectConnect, Requests) {
  EXPECT_EQ(DC::request(DC::Message::discoverServices, 7, {}), hex("01 01 07 00 00 00"));
  EXPECT_EQ(DC::request(DC::Message::readCharacteristic, 2, DC::bytes("2AD8")),
            hex("01 03 02 00 00 10 00 00 2A D8 00 00 10 00 80 00 00 80 5F 9B 34 FB"));
  EXPECT_EQ(DC::enableNotifications("2AD2", 9),
            hex("01 05 09 00 00 11 00 00 2A D2 00 00 10 00 80 00 00 80 5F 9B 34 FB 01"));
  EXPECT_EQ(DC::write(hex("05 C8 00"), "2AD9", 0xFF),
            hex("01 04 FF 00 00 13 00 00 2A D9 00 00 10 00 80 00 00 80 5F 9B 34 FB 05 C8 00"));
  Bytes big(300, 0xAB);
  Bytes frame = DC::request(DC::Message::writeCharacteristic, 1, big);
  EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 6), hex("01 04 01 00 01 2C"));
}

TEST(DirectConnect, UUIDsOnTheWire) {
  EXPECT_EQ(DC::bytes("1826"), hex(ftmsBytes));
  EXPECT_EQ(DC::bytes(wahoo), hex(wahooBytes));
  EXPECT_EQ(DC::bytes("00001826"), hex(ftmsBytes));
  EXPECT_EQ(DC::bytes("ZZ26"), hex("00 00 00 26 00 00 10 00 80 00 00 80 5F 9B 34 FB"));
  EXPECT_EQ(DC::bytes("A"), Bytes{});
  EXPECT_EQ(DC::bytes("ABC"), hex("AB"));
  EXPECT_EQ(DC::uuid(hex(ftmsBytes)), BluetoothUUID("1826"));
  EXPECT_EQ(DC::uuid(hex(wahooBytes)), wahoo);
  EXPECT_EQ(DC::uuid(hex("00 00 18 26 00 00 10 00 80 00 00 80 5F 9B 34")), std::nullopt);
  EXPECT_EQ(DC::uuid(hex("00 00 18 26 00 00 10 00 80 00 00 80 5F 9B 34 FB 00")), std::nullopt);
  // a 32-bit UUID on the base whose first digits are not 0000 keeps its long form
  EXPECT_EQ(DC::uuid(DC::bytes("12345678")), BluetoothUUID("12345678-0000-1000-8000-00805F9B34FB"));
}

TEST(DirectConnect, FramerCutsFramesAcrossReads) {
  DC::Framer framer;
  EXPECT_TRUE(framer.append(hex("01 06 03 00 00 02 AA")).empty());
  auto frames = framer.append(hex("BB"));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], (DC::Frame{6, 3, 0, hex("AA BB")}));
  EXPECT_TRUE(framer.pending.empty());

  frames = framer.append(hex("02 03 01 05 00 01 77 01 01 02 00 00 00 01 06"));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], (DC::Frame{3, 1, 5, hex("77")}));
  EXPECT_EQ(frames[1], (DC::Frame{1, 2, 0, {}}));
  EXPECT_EQ(framer.pending, hex("01 06"));
  EXPECT_TRUE(framer.append(hex("00 00 00")).empty());  // five bytes of header
  EXPECT_EQ(framer.append(hex("00")), (std::vector<DC::Frame>{{6, 0, 0, {}}}));
}

TEST(DirectConnect, FramerWaitsForALengthNeverFilled) {
  DC::Framer framer;
  EXPECT_TRUE(framer.append(hex("01 06 00 00 FF FF 01 02 03")).empty());
  EXPECT_EQ(framer.pending.size(), 9u);
}

TEST(DirectConnect, ReplyBodies) {
  Bytes twoServices = hex(std::string(ftmsBytes) + " " + wahooBytes + " 01 02");
  EXPECT_EQ(DC::services(twoServices), (std::vector<BluetoothUUID>{"1826", wahoo}));
  EXPECT_TRUE(DC::services(hex("01 02")).empty());

  EXPECT_EQ(DC::characteristics(hex(ftmsBytes)), (DC::CharacteristicList{"1826", {}}));
  EXPECT_EQ(DC::characteristics(hex("00 00 18 26 00 00 10 00 80 00 00 80 5F 9B 34")), std::nullopt);
  Bytes list = hex(std::string(ftmsBytes) + " " + "00 00 2A D2 00 00 10 00 80 00 00 80 5F 9B 34 FB 10 " +
                   wahooBytes + " 05 00 00 2A");
  auto characteristics = DC::characteristics(list);
  ASSERT_TRUE(characteristics);
  EXPECT_EQ(characteristics->characteristics,
            (std::vector<std::pair<BluetoothUUID, DC::Properties>>{{"2AD2", {0x10}}, {wahoo, {0x05}}}));
  EXPECT_TRUE(characteristics->characteristics[1].second.contains(DC::Properties::notify));
  EXPECT_FALSE(characteristics->characteristics[0].second.contains(DC::Properties::read));

  EXPECT_EQ(DC::value(hex(ftmsBytes)), (DC::CharacteristicValue{"1826", {}}));
  EXPECT_EQ(DC::value(hex(std::string(ftmsBytes) + " 00 00 E8 03")),
            (DC::CharacteristicValue{"1826", hex("00 00 E8 03")}));
  EXPECT_EQ(DC::value(hex("01")), std::nullopt);
}

TEST(DirectConnect, AdvertisedServices) {
  EXPECT_EQ(DC::advertisedServices(" 0x1826 ,2ad2,,A026E005-0A7D-4AB3-97FA-F1500F9FEB8B"),
            (std::vector<BluetoothUUID>{"1826", "2AD2", wahoo}));
  EXPECT_TRUE(DC::advertisedServices(std::nullopt).empty());
  EXPECT_TRUE(DC::advertisedServices("").empty());
  EXPECT_EQ(DC::advertisedServices("0000182600001000800000805F9B34FB,\t0X180d\t"),
            (std::vector<BluetoothUUID>{"1826", "180D"}));
  // 32 characters that are not hexadecimal, or 36 that are no dashed UUID, are skipped
  EXPECT_EQ(DC::advertisedServices("ZZ00182600001000800000805F9B34FB,1818"),
            std::vector<BluetoothUUID>{"1818"});
  EXPECT_EQ(DC::advertisedServices("A026E0050A7D4AB397FAF1500F9FEB8B0000,"), std::vector<BluetoothUUID>{});
}

TEST(DirectConnect, HexPairs) {
  EXPECT_EQ(DC::hexPairs("0A1"), std::nullopt);
  EXPECT_EQ(DC::hexPairs("0a1B"), hex("0A 1B"));
  EXPECT_EQ(DC::hexPairs("0G"), std::nullopt);
  EXPECT_EQ(DC::hexPairs(""), Bytes{});
}

}  // namespace
}  // namespace tavik
