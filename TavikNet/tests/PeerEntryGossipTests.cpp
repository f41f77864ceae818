#include <gtest/gtest.h>

#include "TavikNet/Bytes/ByteReader.h"
#include "TavikNet/Bytes/ByteWriter.h"
#include "TavikNet/Wire/GossipItem.h"
#include "TavikNet/Wire/PeerEntry.h"
#include "TavikNet/Wire/Wire.h"

namespace tavik {
namespace {

Bytes fromHex(std::string_view text) {
  return bytesFromHex(text).value();
}

PeerEntry entry(std::uint8_t fill, int endpoints = 1) {
  PeerEntry e;
  e.key = Bytes(32, fill);
  e.role = NodeRole::relay;
  e.relays = true;
  e.channel = 3;
  e.position = 1.0f;
  for (int i = 0; i < endpoints; ++i) e.endpoints.push_back(Endpoint::v4(0x01020300 + i, 258));
  return e;
}

Bytes written(const PeerEntry& e) {
  ByteWriter w;
  e.write(w);
  return w.data();
}

TEST(PeerEntry, WriteFormByteForByte) {
  EXPECT_EQ(hex(written(entry(0xAB))), hex(Bytes(32, 0xAB)) +
                                           "82"
                                           "03"
                                           "3f800000"
                                           "01"
                                           "04010203000102");
  Bytes five = written(entry(1, 5));
  EXPECT_EQ(five[38], 3);
  EXPECT_EQ(five.size(), 39u + 3 * 7);
  ByteReader r(five);
  EXPECT_EQ(PeerEntry::read(r)->endpoints.size(), 3u);
  EXPECT_TRUE(r.isAtEnd());
}

TEST(PeerEntry, DecodingRefusesBadRolesPositionsAndFamilies) {
  Bytes good = written(entry(1));
  ByteReader ok(good);
  EXPECT_EQ(PeerEntry::read(ok), entry(1));
  struct Case {
    std::size_t offset;
    std::uint8_t value;
  };
  for (Case c : {Case{32, 0x03}, {32, 0x83}, {34, 0x7F}, {38, 4}, {39, 5}}) {
    Bytes bad = good;
    bad[c.offset] = c.value;
    if (c.offset == 34) bad[35] = 0x80;  // 7F 80 00 00: infinity
    ByteReader r(bad);
    EXPECT_FALSE(PeerEntry::read(r)) << c.offset;
  }
  Bytes relayRole = good;
  relayRole[32] = 0x02;
  ByteReader plain(relayRole);
  EXPECT_FALSE(PeerEntry::read(plain)->relays);
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    ByteReader r(ByteView(good).first(cut));
    EXPECT_FALSE(PeerEntry::read(r)) << cut;
  }
  PeerEntry portZero = entry(1);
  portZero.endpoints[0].port = 0;
  Bytes bytes = written(portZero);
  ByteReader r(bytes);
  EXPECT_TRUE(PeerEntry::read(r)->endpoints.empty());
}

TEST(PeerEntry, ListEncodingStopsAtTheLimit) {
  std::vector<PeerEntry> entries(3, entry(1));  // 46 bytes each
  auto two = PeerEntry::encode(entries, 100);
  EXPECT_EQ(two.data.size(), 93u);
  EXPECT_EQ(two.count, 2);
  EXPECT_EQ(two.data[0], 2);
  auto none = PeerEntry::encode(entries, 0);
  EXPECT_EQ(hex(none.data), "00");
  EXPECT_EQ(none.count, 0);
  std::vector<PeerEntry> many(300, entry(1, 0));
  EXPECT_EQ(PeerEntry::encode(many, 1 << 20).count, 255);
  std::vector<PeerEntry> bigThenSmall = {entry(1, 3), entry(2, 0)};
  EXPECT_EQ(PeerEntry::encode(bigThenSmall, 50).count, 0);
  EXPECT_EQ(PeerEntry::decode(two.data), std::vector<PeerEntry>(2, entry(1)));
}

TEST(PeerEntry, ListDecodingStopsAtTheFirstBadEntry) {
  Bytes list = fromHex("03");
  Bytes one = written(entry(1));
  list.insert(list.end(), one.begin(), one.end());
  list.insert(list.end(), 20, 0xFF);
  EXPECT_EQ(PeerEntry::decode(list), std::vector<PeerEntry>{entry(1)});
  EXPECT_TRUE(PeerEntry::decode({}).empty());
  EXPECT_TRUE(PeerEntry::decode(fromHex("00")).empty());
}

TEST(GossipItem, PayloadForms) {
  GossipItem addressed{9, {GossipItem::Scope::durable}, 4, Bytes(32, 0x77), toBytes("hi")};
  Bytes bytes = addressed.encoded();
  EXPECT_EQ(hex(bytes), "090604" + hex(Bytes(32, 0x77)) + "6869");
  EXPECT_EQ(GossipItem::decode(bytes), addressed);
  EXPECT_FALSE(GossipItem::decode(fromHex("010600" + std::string(62, '0'))));
  auto empty = GossipItem::decode(fromHex("010000")).value();
  EXPECT_TRUE(empty.body.empty());
  EXPECT_FALSE(empty.to);
  auto odd = GossipItem::decode(fromHex("018100")).value();
  EXPECT_TRUE(odd.scope.contains(GossipItem::Scope::everywhere));
  EXPECT_EQ(odd.scope.rawValue, 0x81);
  GossipItem wrongTo{1, {}, 0, Bytes(5, 1), {}};
  EXPECT_EQ(GossipItem::decode(wrongTo.encoded())->to, Bytes(32, 0));
  EXPECT_FALSE(GossipItem::decode(fromHex("0100")));
}

TEST(GossipItem, OpenChecksKindAndSignature) {
  Identity::Seed seed{};
  seed.fill(5);
  Identity id(seed, 1);
  GossipItem item{1, {GossipItem::Scope::everywhere}, 2, std::nullopt, toBytes("body")};
  Bytes frame = Wire::seal(Wire::SignedKind::item, item.encoded(), id, 77);
  auto opened = GossipItem::open(frame).value();
  EXPECT_EQ(opened.writer, id.publicKey());
  EXPECT_EQ(opened.time, 77u);
  EXPECT_EQ(opened.item, item);
  EXPECT_FALSE(GossipItem::open(Wire::seal(Wire::SignedKind::hello, item.encoded(), id, 77)));
  Bytes broken = frame;
  broken.back() ^= 1;
  EXPECT_FALSE(GossipItem::open(broken));
  EXPECT_EQ(GossipItem::peek(broken)->item, item);
}

}  // namespace
}  // namespace tavik
