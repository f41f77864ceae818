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

}  // namespace
}  // namespace tavik
