#include <gtest/gtest.h>

#include <sstream>

#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikNet/Identity/Identity.h"

namespace tavik {
namespace {

Identity fixed(std::uint64_t nonce = 7) {
  Identity::Seed seed{};
  for (std::size_t i = 0; i < seed.size(); ++i) seed[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return Identity(seed, nonce);
}

// The work digest of a key and nonce, to judge the test independently.
crypto::Digest256 workDigest(ByteView key, std::uint64_t nonce) {
  Bytes input(key.begin(), key.end());
  appendBE(input, nonce);
  return crypto::sha256(input);
}

TEST(Identity, WorkTestCountsLeadingZeroBits) {
  Bytes key = fixed().publicKey();
  for (std::uint64_t nonce = 0; nonce < 300; ++nonce) {
    auto d = workDigest(key, nonce);
    EXPECT_TRUE(Identity::checkWork(key, nonce, 0));
    EXPECT_TRUE(Identity::checkWork(key, nonce, -5));
    EXPECT_FALSE(Identity::checkWork(key, nonce, 257));
    EXPECT_EQ(Identity::checkWork(key, nonce, 1), d[0] < 0x80);
    EXPECT_EQ(Identity::checkWork(key, nonce, 8), d[0] == 0);
    EXPECT_EQ(Identity::checkWork(key, nonce, 12), d[0] == 0 && d[1] < 0x10);
  }
}

TEST(Identity, GenerateMeetsTheWorkAndKeepsANonceThatAlreadyDoes) {
  Identity id = Identity::generate(8);
  EXPECT_TRUE(id.meetsWork(8));
  EXPECT_EQ(id.meetingWork(8).nonce(), id.nonce());
  Identity topped = fixed(0).meetingWork(10);
  EXPECT_TRUE(topped.meetsWork(10));
  EXPECT_EQ(topped.publicKey(), fixed().publicKey());
}

TEST(Identity, RefusesToMintMoreThan64Bits) {
  EXPECT_THROW(Identity::generate(65), Identity::WorkTooHard);
  EXPECT_THROW(Identity::findNonce(fixed().publicKey(), 257), Identity::WorkTooHard);
  EXPECT_THROW(fixed().meetingWork(100), Identity::WorkTooHard);
}

TEST(Identity, ExportRoundTripsAndRefusesOtherLengths) {
  Identity id = fixed(0x0102030405060708);
  Bytes exported = id.exported();
  ASSERT_EQ(exported.size(), 40u);
  EXPECT_EQ(hex(ByteView(exported).subspan(32)), "0102030405060708");
  auto back = Identity::fromExported(exported);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->publicKey(), id.publicKey());
  EXPECT_EQ(back->nonce(), id.nonce());
  EXPECT_FALSE(Identity::fromExported(ByteView(exported).first(39)));
  exported.push_back(0);
  EXPECT_FALSE(Identity::fromExported(exported));
}

TEST(Identity, SignsAndVerifies) {
  Identity id = fixed();
  Bytes message = toBytes("a map");
  Bytes signature = id.sign(message);
  ASSERT_EQ(signature.size(), 64u);
  EXPECT_EQ(id.trySign(message), signature);
  EXPECT_TRUE(Identity::verify(signature, message, id.publicKey()));
  for (std::size_t bit = 0; bit < message.size() * 8; ++bit) {
    Bytes flipped = message;
    flipped[bit / 8] ^= static_cast<std::uint8_t>(1 << (bit % 8));
    EXPECT_FALSE(Identity::verify(signature, flipped, id.publicKey()));
  }
  EXPECT_FALSE(Identity::verify(signature, message, ByteView(id.publicKey()).first(31)));
  EXPECT_FALSE(Identity::verify(signature, message, Bytes(32, 0xFF)));
}

TEST(Identity, ShortIDIsFourUpperCaseHexDigits) {
  EXPECT_EQ(Identity::shortID(asBytes("abc")), "BA78");
  EXPECT_EQ(fixed().shortID().size(), 4u);
}

TEST(Identity, PrintingNeverShowsThePrivateKey) {
  Identity id = fixed();
  std::ostringstream out;
  PrintTo(id, &out);
  EXPECT_EQ(out.str().find(hex(id.privateKey())), std::string::npos);
  EXPECT_NE(out.str().find(id.shortID()), std::string::npos);
}

}  // namespace
}  // namespace tavik
