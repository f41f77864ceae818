#include <gtest/gtest.h>

#include "TavikFoundation/Crypto/Crypto.h"

namespace tavik {
namespace {

Bytes fromHex(std::string_view text) {
  return bytesFromHex(text).value();
}

TEST(Crypto, DigestsMatchPublishedVectors) {
  EXPECT_EQ(hex(crypto::sha256({})), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hex(crypto::sha256(asBytes("abc"))),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(hex(crypto::sha1({})), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(hex(crypto::sha1(asBytes("abc"))), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

// The first test vector of RFC 8032.
const char* seedHex = "9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60";
const char* publicHex = "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a";
const char* signatureHex =
    "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0"
    "595bbe24"
    "655141438e7a100b";

TEST(Crypto, Ed25519MatchesRFC8032) {
  EXPECT_EQ(hex(crypto::ed25519PublicKey(fromHex(seedHex)).value()), publicHex);
  EXPECT_EQ(hex(crypto::ed25519Sign(fromHex(seedHex), {}).value()), signatureHex);
  EXPECT_TRUE(crypto::ed25519Verify(fromHex(signatureHex), {}, fromHex(publicHex)));
}

TEST(Crypto, Ed25519RefusesWrongLengthsWithoutThrowing) {
  Bytes key = fromHex(publicHex);
  Bytes signature = fromHex(signatureHex);
  EXPECT_FALSE(crypto::ed25519PublicKey(Bytes(31, 1)));
  EXPECT_FALSE(crypto::ed25519Sign(Bytes(33, 1), {}));
  EXPECT_FALSE(crypto::ed25519Verify(signature, {}, ByteView(key).first(31)));
  EXPECT_FALSE(crypto::ed25519Verify(ByteView(signature).first(63), {}, key));
  EXPECT_FALSE(crypto::ed25519Verify(signature, asBytes("x"), key));
  key.push_back(0);
  EXPECT_FALSE(crypto::ed25519Verify(signature, {}, key));
}

TEST(Crypto, RandomBytesHaveTheAskedLength) {
  EXPECT_EQ(crypto::randomBytes(0).size(), 0u);
  EXPECT_EQ(crypto::randomBytes(40).size(), 40u);
  EXPECT_NE(crypto::randomBytes(32), crypto::randomBytes(32));
}

TEST(Crypto, HMACAndHKDFMatchPublishedVectors) {
  EXPECT_EQ(hex(crypto::hmacSha256(asBytes("Jefe"), asBytes("what do ya want for nothing?"))),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  Bytes okm = crypto::hkdfSha256(Bytes(22, 0x0b), fromHex("000102030405060708090a0b0c"),
                                 fromHex("f0f1f2f3f4f5f6f7f8f9"), 42);
  EXPECT_EQ(hex(okm), "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865");
}

TEST(Crypto, X25519MatchesPublishedVectorAndRefusesBadKeys) {
  Bytes alice = fromHex("77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a");
  Bytes bob = fromHex("5dab087e624a8a4b79e17f8b83800ee66f3bb1292618b6fd1c2f8b27ff88e0eb");
  Bytes alicePublic = crypto::x25519PublicKey(alice).value();
  Bytes bobPublic = crypto::x25519PublicKey(bob).value();
  EXPECT_EQ(hex(alicePublic), "8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a");
  EXPECT_EQ(hex(bobPublic), "de9edb7d7b7dc1b4d35b61c2ece435373f8343c85b78674dadfc7e146f882b4f");
  const char* shared = "4a5d9d5ba4ce2de1728e3bf480350f25e07e21c947d19e3376f09b3c1e161742";
  EXPECT_EQ(hex(crypto::x25519Agree(alice, bobPublic).value()), shared);
  EXPECT_EQ(hex(crypto::x25519Agree(bob, alicePublic).value()), shared);
  EXPECT_FALSE(crypto::x25519Agree(alice, ByteView(bobPublic).first(31)));
  EXPECT_FALSE(crypto::x25519Agree(alice, Bytes(32, 0)));  // small-order point
  EXPECT_FALSE(crypto::x25519PublicKey(Bytes(31, 1)));
}

TEST(Crypto, ConstantTimeEqualComparesWholeStrings) {
  EXPECT_TRUE(crypto::constantTimeEqual(fromHex("0102"), fromHex("0102")));
  EXPECT_FALSE(crypto::constantTimeEqual(fromHex("0102"), fromHex("0103")));
  EXPECT_FALSE(crypto::constantTimeEqual(fromHex("0102"), fromHex("010203")));
}

}  // namespace
}  // namespace tavik
