#include <gtest/gtest.h>

#include "TavikCore/Container/MapWad.h"
#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikNet/Identity/Identity.h"

namespace tavik {
namespace {

Identity identity(std::uint8_t fill) {
  Identity::Seed seed;
  seed.fill(fill);
  return Identity(seed, 0);
}

std::string entry(const std::string& key, const std::string& signature) {
  return R"({"key":")" + key + R"(","signature":")" + signature + R"("})";
}

std::string document(const std::vector<std::string>& entries) {
  std::string list;
  for (const auto& e : entries) list += (list.empty() ? "" : ",") + e;
  return R"({"signatures":[)" + list + "]}";
}

std::string refusal(const std::string& json) {
  try {
    MapPackage::parseSignatures(asBytes(json));
  } catch (const MapPackageError& e) {
    return e.message();
  }
  return "(read)";
}

const std::string key64(64, 'a');
const std::string sig128(128, 'b');

TEST(MapSignatures, ParsesEitherCaseAndWritesCanonicalLowerCase) {
  std::string upper = R"({"extra":1,"signatures":[{"key":")" + std::string(64, 'A') +
                      R"(","note":"x","signature":")" + std::string(128, 'B') + R"("}]})";
  auto list = MapPackage::parseSignatures(asBytes(upper));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].key, Bytes(32, 0xAA));
  EXPECT_EQ(list[0].signature, Bytes(64, 0xBB));
  EXPECT_EQ(asText(MapPackage::signaturesJSON(list)), document({entry(key64, sig128)}));
  EXPECT_EQ(asText(MapPackage::signaturesJSON({})), R"({"signatures":[]})");
  EXPECT_TRUE(MapPackage::parseSignatures(asBytes(R"({"signatures":[]})")).empty());
}

TEST(MapSignatures, RefusesBadDocumentsWithTheirPaths) {
  std::vector<std::string> seventeen(17, entry(key64, sig128));
  std::vector<std::string> thirdBad = seventeen;
  thirdBad[2] = entry("zz", "zz");
  const std::pair<std::string, std::string> cases[] = {
      {"{}", "signatures.json.signatures: is missing (it's required)"},
      {R"({"signatures":null})", "signatures.json.signatures: is missing (it's required)"},
      {"[]", "signatures.json: expected an object { … }, found a list [ … ]"},
      {R"({"signatures":{}})", "signatures.json.signatures: expected a list [ … ], found an object { … }"},
      {R"({"signatures":[1]})", "signatures.json.signatures[0]: expected an object { … }, found a number"},
      {document({R"({"signature":")" + sig128 + R"("})"}),
       "signatures.json.signatures[0].key: is missing (it's required)"},
      {document({R"({"key":1,"signature":")" + sig128 + R"("})"}),
       "signatures.json.signatures[0].key: expected a string, found a number"},
      {document({entry(std::string(62, 'a'), sig128)}),
       "signatures.json.signatures[0].key: expected 64 hex characters"},
      {document({entry(std::string(66, 'a'), sig128)}),
       "signatures.json.signatures[0].key: expected 64 hex characters"},
      {document({entry(std::string(63, 'a') + "g", sig128)}),
       "signatures.json.signatures[0].key: expected 64 hex characters"},
      {document({entry(key64, std::string(126, 'b'))}),
       "signatures.json.signatures[0].signature: expected 128 hex characters"},
      {document({entry("x", "y")}), "signatures.json.signatures[0].key: expected 64 hex characters"},
      {document(seventeen), "signatures.json: more than 16 signatures"},
      {document(thirdBad), "signatures.json.signatures[2].key: expected 64 hex characters"},
  };
  for (const auto& [json, message] : cases) EXPECT_EQ(refusal(json), message) << json;
  EXPECT_EQ(refusal("").substr(0, 34), "signatures.json isn't valid JSON (");
  EXPECT_EQ(refusal(R"({"a":{"b":{"c":{"d":{}}}}})").substr(0, 34), "signatures.json isn't valid JSON (");
  EXPECT_EQ(refusal(R"({"x":")" + std::string(257, 'a') + R"("})").substr(0, 34),
            "signatures.json isn't valid JSON (");
}

TEST(MapContentIdentity, CoversEveryFileButTheSignatures) {
  const std::string emptyHash = hex(crypto::sha256({}));
  EXPECT_EQ(MapWad{}.contentID(), emptyHash);
  EXPECT_EQ((MapWad{{{"signatures.json", toBytes("x")}}}.contentID()), emptyHash);

  MapWad a;
  a.files["theme.json"] = Bytes(1234, 'x');
  a.files["map.json"] = toBytes("{}");
  EXPECT_EQ(asText(a.identityList()), "map.json 2 " + hex(crypto::sha256(asBytes("{}"))) +
                                          "\ntheme.json 1234 " + hex(crypto::sha256(Bytes(1234, 'x'))) +
                                          "\n");
  MapWad b;
  b.files["map.json"] = toBytes("{}");
  b.files["theme.json"] = Bytes(1234, 'x');
  EXPECT_EQ(a.contentID(), b.contentID());
  EXPECT_EQ(asText(a.signedMessage()), "tavik-map-v1:" + a.contentID());
  EXPECT_EQ(a.signedMessage().size(), 77u);

  auto changed = [&](auto change) {
    MapWad c = a;
    change(c);
    return c.contentID();
  };
  EXPECT_NE(changed([](MapWad& c) { c.files["map.json"] = toBytes("{ }"); }), a.contentID());
  EXPECT_NE(changed([](MapWad& c) { c.files["props.json"] = {}; }), a.contentID());
  EXPECT_NE(changed([](MapWad& c) { c.files.erase("theme.json"); }), a.contentID());
  EXPECT_NE(changed([](MapWad& c) {
              c.files["cast.json"] = c.files["theme.json"];
              c.files.erase("theme.json");
            }),
            a.contentID());
  EXPECT_EQ(changed([](MapWad& c) { c.files["signatures.json"] = toBytes("anything"); }), a.contentID());
}

TEST(MapContentIdentity, LargeMapsListEveryFileInPathOrder) {
  MapWad wad;
  std::string expected;
  for (int i = 9; i >= 0; --i) {
    std::string path = "models/m" + std::to_string(i) + ".obj";
    wad.files[path] = Bytes((1 << 20) + i, static_cast<std::uint8_t>(i));
  }
  for (const auto& [path, bytes] : wad.files)
    expected += path + " " + std::to_string(bytes.size()) + " " + hex(crypto::sha256(bytes)) + "\n";
  EXPECT_EQ(asText(wad.identityList()), expected);
}

TEST(MapContentIdentity, CountersigningKeepsGoodSignaturesOfOtherKeys) {
  MapWad wad{{{"map.json", toBytes("{}")}}};
  Identity alice = identity(1), bob = identity(2);

  MapWad once = wad.countersigned(alice);
  EXPECT_EQ(once.contentID(), wad.contentID());
  ASSERT_EQ(once.signatureCheck().good.size(), 1u);
  EXPECT_EQ(once.signatureCheck().good[0].key, alice.publicKey());

  MapWad both = once.countersigned(bob).countersigned(alice);
  auto check = both.signatureCheck();
  ASSERT_EQ(check.good.size(), 2u);
  EXPECT_EQ(check.good[0].key, bob.publicKey());
  EXPECT_EQ(check.good[1].key, alice.publicKey());
  EXPECT_TRUE(check.bad.empty());

  EXPECT_FALSE(
      both.replacing("signatures.json", both.files.at("signatures.json")).files.count("signatures.json"));
  MapWad edited = both.replacing("theme.json", toBytes("{}"));
  EXPECT_FALSE(edited.files.count("signatures.json"));
  EXPECT_TRUE(edited.signatureCheck().good.empty());
  EXPECT_TRUE(edited.signatureCheck().bad.empty());

  // Signatures over older content are bad, and dropped by the next signing.
  MapWad stale = both;
  stale.files["theme.json"] = toBytes("{}");
  EXPECT_EQ(stale.signatureCheck().bad.size(), 2u);
  auto resigned = stale.countersigned(bob).signatureCheck();
  EXPECT_EQ(resigned.good.size(), 1u);
  EXPECT_TRUE(resigned.bad.empty());
}

TEST(MapContentIdentity, UnreadableSignaturesCountAsNone) {
  MapWad wad{{{"map.json", toBytes("{}")}, {"signatures.json", toBytes("not json")}}};
  EXPECT_THROW(wad.signatures(), MapPackageError);
  EXPECT_TRUE(wad.signatureCheck().good.empty());
  EXPECT_TRUE(wad.signatureCheck().bad.empty());
  auto list = wad.countersigned(identity(3)).signatures();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].key, identity(3).publicKey());
}

TEST(MapPackageSignatures, CheckAndCountersignThePackageMapID) {
  MapPackage package;
  package.mapJSON = toBytes(R"({"format":1})");
  EXPECT_EQ(package.contentID(), hex(crypto::sha256(package.mapJSON)));
  MapPackage signed_ =
      package.countersigned(identity(1)).countersigned(identity(2)).countersigned(identity(1));
  ASSERT_EQ(signed_.signatures.size(), 2u);
  EXPECT_EQ(signed_.signatures[1].key, identity(1).publicKey());
  EXPECT_EQ(signed_.signatureCheck().good.size(), 2u);
  // A bad signature of another key stays where it is when countersigning.
  signed_.signatures[0].signature[0] ^= 1;
  MapPackage again = signed_.countersigned(identity(1));
  EXPECT_EQ(again.signatures[0], signed_.signatures[0]);
  EXPECT_EQ(again.signatureCheck().bad.size(), 1u);
  signed_.mapJSON.push_back(' ');
  EXPECT_EQ(signed_.signatureCheck().bad.size(), 2u);
  EXPECT_EQ(MapPackage::parseSignatures(again.signaturesJSON()), again.signatures);
}

}  // namespace
}  // namespace tavik
