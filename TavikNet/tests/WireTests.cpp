#include <gtest/gtest.h>

#include "TavikNet/Identity/NetSimulation.h"
#include "TavikNet/Wire/Wire.h"

namespace tavik {
namespace {

Bytes fromHex(std::string_view text) {
  return bytesFromHex(text).value();
}

Identity fixedIdentity() {
  Identity::Seed seed{};
  seed.fill(3);
  return Identity(seed, 9);
}

LinkSecret secret(std::uint8_t fill, bool outbound) {
  std::array<std::uint8_t, 32> key;
  key.fill(fill);
  return LinkSecret(key, outbound);
}

TEST(Wire, SignedFrameLayout) {
  Identity id = fixedIdentity();
  Bytes frame = Wire::seal(Wire::SignedKind::welcome, fromHex("aabb"), id, 0x0102030405060708);
  ASSERT_EQ(frame.size(), 110u);
  EXPECT_EQ(hex(ByteView(frame).first(4)), "b14b0202");
  EXPECT_EQ(Bytes(frame.begin() + 4, frame.begin() + 36), id.publicKey());
  EXPECT_EQ(hex(ByteView(frame).subspan(36, 10)), "0102030405060708aabb");
  EXPECT_EQ(Bytes(frame.begin() + 46, frame.end()), id.sign(ByteView(frame).first(46)));

  auto opened = Wire::open(frame).value();
  EXPECT_EQ(opened.kind, Wire::SignedKind::welcome);
  EXPECT_EQ(opened.sender, id.publicKey());
  EXPECT_EQ(opened.time, 0x0102030405060708u);
  EXPECT_EQ(hex(opened.payload), "aabb");
  EXPECT_EQ(opened.raw, frame);
}

TEST(Wire, SignedFrameSizesAndHeaders) {
  Identity id = fixedIdentity();
  Bytes empty = Wire::seal(Wire::SignedKind::hello, {}, id, 1);
  EXPECT_EQ(empty.size(), 108u);
  EXPECT_TRUE(Wire::open(empty));
  EXPECT_FALSE(Wire::peek(ByteView(empty).first(107)));
  Bytes largest = Wire::seal(Wire::SignedKind::item, Bytes(65536 - 108, 1), id, 1);
  EXPECT_TRUE(Wire::open(largest));
  EXPECT_FALSE(Wire::peek(Wire::seal(Wire::SignedKind::item, Bytes(65537 - 108, 1), id, 1)));
  for (auto [offset, value] : {std::pair{2, 1}, {2, 3}, {3, 0}, {3, 4}}) {
    Bytes bad = empty;
    bad[offset] = static_cast<std::uint8_t>(value);
    EXPECT_FALSE(Wire::peek(bad)) << offset << "=" << value;
    EXPECT_TRUE(Wire::isSigned(bad));
  }
  EXPECT_FALSE(Wire::isSigned(fromHex("b14b")));
  EXPECT_TRUE(Wire::isSigned(fromHex("b14b00")));
}

TEST(Wire, AnyChangeBreaksTheSignature) {
  Identity id = fixedIdentity();
  Bytes frame = Wire::seal(Wire::SignedKind::hello, fromHex("0102"), id, 5);
  Bytes kindChanged = frame;
  kindChanged[3] = 3;
  ASSERT_TRUE(Wire::peek(kindChanged));
  EXPECT_FALSE(Wire::open(kindChanged));
  for (std::size_t i = 4; i < frame.size(); i += 7) {
    Bytes changed = frame;
    changed[i] ^= 0x10;
    EXPECT_FALSE(Wire::open(changed)) << i;
  }
}

TEST(Wire, SimulationSealsWithZerosAndPassesEverything) {
  Identity id = fixedIdentity();
  NetSimulation::skipCrypto = true;
  Bytes frame = Wire::seal(Wire::SignedKind::hello, {}, id, 5);
  Bytes forged = frame;
  forged[10] ^= 1;
  bool passes = Wire::open(forged).has_value();
  NetSimulation::skipCrypto = false;
  EXPECT_EQ(Bytes(frame.end() - 64, frame.end()), Bytes(64, 0));
  EXPECT_TRUE(passes);
  EXPECT_FALSE(Wire::open(forged));
}

TEST(Wire, LinkFrameLayout) {
  LinkSecret mine = secret(7, false);
  LinkSecret theirs = secret(7, true);
  Bytes frame = Wire::seal(Wire::LinkKind::pong, fromHex("c0ffee"), 0xA1B2C3D4, 0x00000102, mine);
  ASSERT_EQ(frame.size(), 26u);
  EXPECT_EQ(hex(ByteView(frame).first(14)), "b14c02a1b2c3d400000102c0ffee");
  auto code = mine.code(ByteView(frame).first(14));
  EXPECT_EQ(Bytes(frame.begin() + 14, frame.end()), Bytes(code.begin(), code.end()));

  auto parsed = Wire::frame(frame).value();
  EXPECT_EQ(parsed.kind, Wire::LinkKind::pong);
  EXPECT_EQ(parsed.link, 0xA1B2C3D4u);
  EXPECT_EQ(parsed.counter, 0x102u);
  EXPECT_EQ(hex(parsed.payload), "c0ffee");
  EXPECT_EQ(parsed.covered, Bytes(frame.begin(), frame.end() - 12));
  EXPECT_TRUE(parsed.isGenuine(theirs));
  EXPECT_FALSE(parsed.isGenuine(mine));
  EXPECT_FALSE(parsed.isGenuine(secret(8, true)));
  for (std::size_t i = 2; i < frame.size(); ++i) {
    Bytes changed = frame;
    changed[i] ^= 0x01;
    auto again = Wire::frame(changed);
    if (again) {
      EXPECT_FALSE(again->isGenuine(theirs)) << i;
    }
  }
}

TEST(Wire, LinkFrameSizesAndKinds) {
  LinkSecret s = secret(1, false);
  Bytes empty = Wire::seal(Wire::LinkKind::ping, {}, 1, 1, s);
  ASSERT_EQ(empty.size(), 23u);
  EXPECT_TRUE(Wire::frame(empty)->payload.empty());
  EXPECT_FALSE(Wire::frame(ByteView(empty).first(22)));
  EXPECT_FALSE(Wire::frame(Bytes(65537, 0xB1)));
  Bytes kind = empty;
  for (int k : {0, 26, 255}) {
    kind[2] = static_cast<std::uint8_t>(k);
    EXPECT_FALSE(Wire::frame(kind)) << k;
  }
  kind[2] = 25;
  EXPECT_EQ(Wire::frame(kind)->kind, Wire::LinkKind::ledgerBusy);
  EXPECT_TRUE(Wire::isLedger(Wire::LinkKind::ledgerOffer));
  EXPECT_TRUE(Wire::isLedger(Wire::LinkKind::ledgerBusy));
  EXPECT_FALSE(Wire::isLedger(Wire::LinkKind::relayDenied));
  EXPECT_FALSE(Wire::linkKindFrom(0));
  EXPECT_EQ(Wire::linkKindFrom(15), Wire::LinkKind::bye);
}

TEST(Wire, ParsesASliceOfALargerBuffer) {
  Bytes frame = Wire::seal(Wire::LinkKind::gossip, fromHex("0102"), 9, 10, secret(1, false));
  Bytes buffer(5, 0xEE);
  buffer.insert(buffer.end(), frame.begin(), frame.end());
  auto fromSlice = Wire::frame(ByteView(buffer).subspan(5)).value();
  auto fromCopy = Wire::frame(frame).value();
  EXPECT_EQ(fromSlice.covered, fromCopy.covered);
  EXPECT_EQ(fromSlice.code, fromCopy.code);
  EXPECT_EQ(fromSlice.counter, 10u);
}

TEST(Wire, CookieFrames) {
  Bytes cookie(16, 0xCC);
  Bytes frame = Wire::cookie(cookie, 1);
  EXPECT_EQ(hex(frame), "b14302" + std::string(32, 'c') + "0000000000000001");
  auto read = Wire::readCookie(frame).value();
  EXPECT_EQ(read.cookie, cookie);
  EXPECT_EQ(read.echo, 1u);
  EXPECT_FALSE(Wire::readCookie(ByteView(frame).first(26)));
  Bytes longer = frame;
  longer.push_back(0);
  EXPECT_FALSE(Wire::readCookie(longer));
  Bytes version = frame;
  version[2] = 3;
  EXPECT_FALSE(Wire::readCookie(version));
  EXPECT_FALSE(Wire::readCookie(Wire::cookie(Bytes(15, 1), 1)));
  EXPECT_EQ(Wire::cookie(Bytes(20, 1), 1).size(), 27u);
  EXPECT_TRUE(Wire::isCookie(frame));
  EXPECT_FALSE(Wire::isLink(frame));
}

}  // namespace
}  // namespace tavik
