#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "TavikNet/Bytes/ByteReader.h"
#include "TavikNet/Bytes/ByteWriter.h"

namespace tavik {
namespace {

Bytes fromHex(std::string_view text) {
  return bytesFromHex(text).value();
}

TEST(ByteWriter, WritesBigEndianFieldsBackToBack) {
  ByteWriter w(16);
  w.u8(0x01);
  w.u16(0x0203);
  w.u32(0x04050607);
  w.u64(0x08090A0B0C0D0E0F);
  w.float32(1.0f);
  w.string("hi");
  EXPECT_EQ(hex(w.data()), "0102030405060708090a0b0c0d0e0f3f800000026869");
}

TEST(ByteWriter, WritesNaNAsItsBitPattern) {
  ByteWriter w;
  w.float32(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(hex(w.data()), "7fc00000");
}

TEST(ByteWriter, CutsOverlongFields) {
  ByteWriter w;
  w.shortField(Bytes(300, 0xAA));
  ASSERT_EQ(w.data().size(), 256u);
  EXPECT_EQ(w.data()[0], 0xFF);
  ByteWriter b;
  b.blob(Bytes(70000, 0xBB));
  ASSERT_EQ(b.data().size(), 65537u);
  EXPECT_EQ(b.data()[0], 0xFF);
  EXPECT_EQ(b.data()[1], 0xFF);
}

TEST(ByteReader, ReadsBackWhatTheWriterWrote) {
  ByteWriter w;
  w.u8(7);
  w.u16(65535);
  w.u32(0xDEADBEEF);
  w.u64(1);
  w.float32(-2.5f);
  w.blob(asBytes("blob"));
  w.string("grüß");
  ByteReader r(w.data());
  EXPECT_EQ(r.u8(), 7);
  EXPECT_EQ(r.u16(), 65535);
  EXPECT_EQ(r.u32(), 0xDEADBEEFu);
  EXPECT_EQ(r.u64(), 1u);
  EXPECT_EQ(r.float32(), -2.5f);
  EXPECT_EQ(r.blob(), toBytes("blob"));
  EXPECT_EQ(r.string(), "grüß");
  EXPECT_TRUE(r.isAtEnd());
}

TEST(ByteReader, ShortReadsConsumeAsStated) {
  struct Case {
    const char* bytes;
    std::function<bool(ByteReader&)> read;  // true when the read gave a value
    std::int64_t remainingAfter;
  };
  const Case cases[] = {
      {"01", [](ByteReader& r) { return r.u16().has_value(); }, 1},
      {"010203", [](ByteReader& r) { return r.u32().has_value(); }, 3},
      {"7f800000", [](ByteReader& r) { return r.float32().has_value(); }, 0},
      {"7fc00000", [](ByteReader& r) { return r.float32().has_value(); }, 0},
      {"054142", [](ByteReader& r) { return r.shortField().has_value(); }, 2},
      {"", [](ByteReader& r) { return r.shortField().has_value(); }, 0},
      {"00", [](ByteReader& r) { return r.blob().has_value(); }, 1},
      {"000341", [](ByteReader& r) { return r.blob().has_value(); }, 1},
      {"02c328", [](ByteReader& r) { return r.string().has_value(); }, 0},
      {"0102", [](ByteReader& r) { return r.bytes(3).has_value(); }, 2},
      {"0102", [](ByteReader& r) { return r.bytes(-1).has_value(); }, 2},
  };
  for (const auto& c : cases) {
    ByteReader r(fromHex(c.bytes));
    EXPECT_FALSE(c.read(r)) << c.bytes;
    EXPECT_EQ(r.remaining(), c.remainingAfter) << c.bytes;
  }
}

TEST(ByteReader, ReadsFloatsAndRest) {
  ByteReader r(fromHex("3f800000abcd"));
  EXPECT_EQ(r.float32(), 1.0f);
  EXPECT_EQ(r.rest(), fromHex("abcd"));
  EXPECT_TRUE(r.isAtEnd());
  EXPECT_EQ(r.rest(), Bytes{});
  EXPECT_EQ(r.bytes(0), Bytes{});
}

TEST(DataHelpers, ReadBEYieldsZeroOutsideTheBytes) {
  Bytes b = fromHex("01020304");
  EXPECT_EQ(readBE<std::uint32_t>(b, 0), 0x01020304u);
  EXPECT_EQ(readBE<std::uint16_t>(b, 2), 0x0304u);
  EXPECT_EQ(readBE<std::uint32_t>(b, 1), 0u);
  EXPECT_EQ(readBE<std::uint32_t>(b, -1), 0u);
  Bytes out;
  appendBE<std::uint16_t>(out, 0x0102);
  appendBE<std::uint64_t>(out, 3);
  EXPECT_EQ(hex(out), "01020000000000000003");
}

TEST(DataHelpers, HexRoundTripsAndRefusesNonDigits) {
  EXPECT_EQ(hex(fromHex("00ABff")), "00abff");
  EXPECT_EQ(bytesFromHex(""), Bytes{});
  for (const char* bad : {"abc", "0x12", "g0", " 1", "é0"}) EXPECT_FALSE(bytesFromHex(bad)) << bad;
}

TEST(DataHelpers, UTF8CheckIsStrict) {
  for (const char* good : {"", "abc", "grüß", "\xF0\x9F\x9A\xB2", "\xED\x9F\xBF"})
    EXPECT_TRUE(isUTF8(asBytes(good))) << good;
  // Overlong slash, lone continuation, surrogate, past U+10FFFF, cut short.
  for (const char* bad : {"\xC0\xAF", "\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"})
    EXPECT_FALSE(isUTF8(asBytes(bad)));
}

}  // namespace
}  // namespace tavik
