#include <gtest/gtest.h>

#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikNet/Wire/Handshake.h"

namespace tavik {
namespace {

Bytes fromHex(std::string_view text) {
  return bytesFromHex(text).value();
}

Handshake minimal() {
  Handshake h;
  h.exchange = Bytes(32, 0xEE);
  return h;
}

Handshake full() {
  Handshake h;
  h.card = NodeCard{NodeRole::relay, "main", "zaza", 0x0102030405060708, toBytes("pro")};
  h.exchange = Bytes(32, 0xEE);
  h.linkSalt = 0xA0B0C0D0;
  h.channel = 7;
  h.position = 1.0f;
  h.relays = true;
  h.addresses = {Endpoint::v4(0x01020304, 258)};
  h.echo = 0x1122334455667788;
  h.seen = Endpoint::v4(0x0A000001, 1);
  h.cookie = Bytes(16, 0xCC);
  h.archives = true;
  h.ledgerClient = true;
  return h;
}

TEST(Handshake, SmallestFormIs64Bytes) {
  Bytes bytes = minimal().encoded();
  EXPECT_EQ(bytes.size(), 64u);
  EXPECT_EQ(hex(bytes),
            "00"
            "0000000000000000"
            "00"
            "00" +
                std::string(64, 'e') +
                "00000000"
                "00"
                "00"
                "00000000"
                "00"
                "0000000000000000"
                "0000");
  EXPECT_EQ(Handshake::decode(bytes), minimal());
}

TEST(Handshake, FullFormByteForByte) {
  Bytes bytes = full().encoded();
  std::string expected =
      "02"
      "0102030405060708"
      "046d61696e"
      "047a617a61" +
      std::string(64, 'e') +
      "a0b0c0d0"
      "07"
      "6f"
      "3f800000"
      "01"
      "04010203040102"
      "1122334455667788"
      "040a0000010001"
      "000370726f" +
      std::string(32, 'c');
  EXPECT_EQ(hex(bytes), expected);
  EXPECT_EQ(Handshake::decode(bytes), full());
  Bytes padded = bytes;
  padded.resize(padded.size() + 40, 0);
  EXPECT_EQ(Handshake::decode(padded), full());
}

TEST(Handshake, EncoderRepairsQuietly) {
  Handshake h = minimal();
  h.exchange = Bytes(31, 1);
  for (std::uint32_t i = 1; i <= 6; ++i) h.addresses.push_back(Endpoint::v4(0x01000000 + i, 1));
  h.card.network = std::string(300, 'n');
  h.withheld = true;
  h.card.profile = toBytes("secret profile");
  h.cookie = Bytes(20, 0xCC);
  auto back = Handshake::decode(h.encoded()).value();
  EXPECT_EQ(back.exchange, Bytes(32, 0));
  EXPECT_EQ(back.addresses.size(), 4u);
  EXPECT_EQ(back.addresses[3], Endpoint::v4(0x01000004, 1));
  EXPECT_EQ(back.card.network, std::string(255, 'n'));
  EXPECT_TRUE(back.withheld);
  EXPECT_TRUE(back.card.profile.empty());
  EXPECT_EQ(back.cookie, Bytes(16, 0xCC));
}

TEST(Handshake, MalformedInputIsRefused) {
  Bytes good = full().encoded();
  EXPECT_FALSE(Handshake::decode({}));
  Bytes role = good;
  role[0] = 3;
  EXPECT_FALSE(Handshake::decode(role));
  for (std::size_t cut = 0; cut < good.size(); ++cut)
    EXPECT_FALSE(Handshake::decode(ByteView(good).first(cut))) << cut;
  // In the minimal form the flags sit at 48, the position at 49, the address count at 53.
  Bytes five = minimal().encoded();
  five[53] = 5;
  EXPECT_FALSE(Handshake::decode(five));
  for (const char* pattern : {"7fc00000", "7f800000", "ff800000"}) {
    Bytes nan = minimal().encoded();
    auto bits = fromHex(pattern);
    std::copy(bits.begin(), bits.end(), nan.begin() + 49);
    EXPECT_FALSE(Handshake::decode(nan)) << pattern;
  }
  Bytes badUTF8 = minimal().encoded();
  badUTF8[9] = 1;
  badUTF8.insert(badUTF8.begin() + 10, 0xFF);
  EXPECT_FALSE(Handshake::decode(badUTF8));
}

TEST(Handshake, UnusableAddressesAreDroppedAndTheRestDecodes) {
  Handshake h = minimal();
  Endpoint keep = Endpoint::v4(0x08080808, 53);
  h.addresses = {Endpoint::v4(0x01020304, 0), Endpoint::v4(0, 5), Endpoint::v4(0xE0010203, 5), keep};
  auto back = Handshake::decode(h.encoded()).value();
  EXPECT_EQ(back.addresses, std::vector<Endpoint>{keep});
  h.addresses = {Endpoint::parse("[ff02::1]:5").value()};
  h.seen = Endpoint::v4(0, 0);  // taken as read
  back = Handshake::decode(h.encoded()).value();
  EXPECT_TRUE(back.addresses.empty());
  EXPECT_EQ(back.seen, Endpoint::v4(0, 0));
  Bytes family = h.encoded();
  family[54] = 5;
  EXPECT_FALSE(Handshake::decode(family));
}

TEST(Handshake, PositionAndCookieFlags) {
  Handshake h = minimal();
  auto back = Handshake::decode(h.encoded()).value();
  EXPECT_FALSE(back.position);
  h.cookie = Bytes(16, 1);
  Bytes bytes = h.encoded();
  EXPECT_FALSE(Handshake::decode(ByteView(bytes).first(bytes.size() - 1)));
  bytes.push_back(9);
  EXPECT_EQ(Handshake::decode(bytes)->cookie, Bytes(16, 1));
}

TEST(Handshake, LinkIDIsTheDigestHead) {
  Bytes receiver(32, 0xAA), sender(32, 0xBB);
  Bytes input = fromHex("00000001");
  input.insert(input.end(), receiver.begin(), receiver.end());
  input.insert(input.end(), sender.begin(), sender.end());
  EXPECT_EQ(Handshake::linkID(1, receiver, sender), readBE<std::uint32_t>(crypto::sha256(input), 0));
  EXPECT_NE(Handshake::linkID(1, receiver, sender), Handshake::linkID(1, sender, receiver));
}

}  // namespace
}  // namespace tavik
