#include <gtest/gtest.h>

#include "TavikCore/tests/MapCheckSupport.h"
#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikNet/Identity/Identity.h"

namespace tavik {
namespace {

const std::string unsignedKeyWarning =
    "unsigned: map.json names the author's key, but there's no signature from it. Fine for trying it on your "
    "own "
    "device; sign it (`tavik map sign`) before sharing.";
const std::string noKeyWarning =
    "unsigned: no author key. Fine for trying it on your own device; sign it (`tavik map sign`) before "
    "sharing.";

Identity identity(std::uint8_t fill) {
  Identity::Seed seed;
  seed.fill(fill);
  return Identity(seed, 0);
}

std::string sha256Hex(ByteView bytes) {
  auto digest = crypto::sha256(bytes);
  return hex(Bytes(digest.begin(), digest.end()));
}

MapPackage packageOf(MapFile map, const std::map<std::string, Bytes>& lumps = {}) {
  return MapPackage{map.canonicalData(), lumps, {}};
}

MapPackage signedBy(MapPackage package, std::initializer_list<const Identity*> signers) {
  for (const auto* signer : signers)
    package.signatures.push_back({signer->publicKey(), signer->sign(package.signedMessage())});
  return package;
}

MapReport checked(const MapPackage& package, const std::vector<std::string>& maintainers = {}) {
  return MapValidation::check(package, MapLimits::standard, false, maintainers);
}

TEST(MapPackageCheck, UndecodableBytesAndUnreadableMapJSON) {
  auto report = MapValidation::check(asBytes("not a package"), MapLimits::standard, false);
  ASSERT_EQ(report.issues.size(), 1u);
  EXPECT_EQ(report.issues[0].path, "");
  EXPECT_FALSE(report.ok() || report.package || report.contentHash);

  MapPackage broken{toBytes("{oops"), {}, {}};
  report = checked(broken);
  ASSERT_EQ(report.issues.size(), 1u);
  EXPECT_EQ(report.issues[0].path, "map.json");
  EXPECT_EQ(report.issues[0].message.rfind("isn't valid JSON (", 0), 0u);
  EXPECT_FALSE(report.file || report.canonical || report.signedBy);
  EXPECT_EQ(report.contentHash, broken.contentHash());
}

TEST(MapPackageCheck, FormatTwoStopsAfterTheReadersWarnings) {
  auto package = packageOf(checkedMap());
  auto text = std::string(asText(package.mapJSON));
  text.replace(text.find("\"format\":1"), 10, "\"format\":2,\"zzz\":1");
  package.mapJSON = toBytes(text);
  auto report = checked(package);
  ASSERT_EQ(report.issues.size(), 2u);
  EXPECT_EQ(report.issues[0].severity, MapIssue::Severity::warning);
  EXPECT_EQ(report.issues[1], error("format",
                                    "a .tavikmap package holds a format 1 map; format 2 maps are .tavikwad "
                                    "files (a zip of the map's folder: AGENTS.md)"));
  EXPECT_TRUE(report.file.has_value());
  EXPECT_FALSE(report.canonical || report.signedBy || report.checkedByTavik);
  EXPECT_TRUE(report.endorsedBy.empty() && report.routes.empty());
}

TEST(MapPackageCheck, CanonicalFormAndContentHash) {
  auto package = packageOf(checkedMap());
  auto report = checked(package);
  EXPECT_TRUE(report.canonical);
  EXPECT_EQ(report.issues, std::vector<MapIssue>{warning("author.key", noKeyWarning)});
  package.mapJSON.push_back(' ');
  report = checked(package);
  EXPECT_FALSE(report.canonical);
  EXPECT_EQ(report.contentHash, package.contentHash());
  EXPECT_EQ(report.issues.front(),
            warning("map.json",
                    "isn't in canonical form (RFC 8785). That's allowed, and the map's ID is the hash of "
                    "the bytes as they are; but `tavik map pack` would re-save it, with a new ID."));
}

TEST(MapPackageCheck, LumpsAgainstMapJSON) {
  auto map = checkedMap();
  const Bytes city = toBytes("[]");
  map.world.lumps = {{"city.json", "city", sha256Hex(city), 2},
                     {"empty.bin", "blob", sha256Hex({}), 0},
                     {"gone.json", "blob", std::string(64, '0'), 0},
                     {"bent.json", "city", sha256Hex(city), 2}};
  // Upper-case digests match too.
  for (auto& c : map.world.lumps[1].sha256) c = static_cast<char>(std::toupper(c));
  map.routes[0].city = "city.json";
  auto package = packageOf(
      map, {{"city.json", city}, {"empty.bin", {}}, {"bent.json", toBytes("{}")}, {"b", {}}, {"a", {}}});
  auto report = checked(package);
  std::vector<MapIssue> expected{
      error("a", "is in the package but not named in world.lumps, so the map's ID doesn't cover it"),
      error("b", "is in the package but not named in world.lumps, so the map's ID doesn't cover it"),
      error("city.json", "expected an object { … }"),
      error("world.lumps[2]", "the package has no gone.json"),
      error("world.lumps[3]",
            "bent.json has been changed or damaged: its size or SHA-256 isn't what map.json says"),
      warning("author.key", noKeyWarning)};
  EXPECT_EQ(std::vector<MapIssue>(report.issues.begin(), report.issues.begin() + 6), expected);
}

TEST(MapPackageCheck, Signatures) {
  const Identity ann = identity(1), bob = identity(2), mod = identity(3);
  const std::vector<std::string> maintainers{hex(mod.publicKey())};
  auto map = checkedMap();
  map.author.key = hex(ann.publicKey());
  auto plain = packageOf(map);

  auto report = checked(plain, maintainers);
  EXPECT_EQ(report.issues, std::vector<MapIssue>{warning("signatures.json", unsignedKeyWarning)});

  report = checked(signedBy(plain, {&ann, &bob, &ann}), maintainers);
  EXPECT_TRUE(report.ok());
  EXPECT_EQ(report.signedBy, ann.publicKey());
  EXPECT_EQ(report.endorsedBy, std::vector<Bytes>{bob.publicKey()});
  EXPECT_FALSE(report.checkedByTavik);

  report = checked(signedBy(plain, {&mod}), maintainers);
  EXPECT_FALSE(report.signedBy);
  EXPECT_EQ(report.endorsedBy, std::vector<Bytes>{mod.publicKey()});
  EXPECT_TRUE(report.checkedByTavik);

  auto broken = signedBy(plain, {&bob});
  broken.signatures[0].signature[0] ^= 1;
  report = checked(broken);
  EXPECT_EQ(report.issues.front(),
            error("signatures.json", "the signature by " + bob.shortID() +
                                         " doesn't match this map: it was changed after it was signed"));
  EXPECT_TRUE(report.endorsedBy.empty());
}

TEST(MapPackageCheck, AuthorKeyForms) {
  const Identity mod = identity(3);
  auto map = checkedMap();
  auto key = hex(mod.publicKey());
  for (auto& c : key) c = static_cast<char>(std::toupper(c));
  map.author.key = key;
  auto report = checked(signedBy(packageOf(map), {&mod}), {hex(mod.publicKey())});
  // Upper-case hex still names the signer; the header check refuses its case.
  EXPECT_EQ(report.signedBy, mod.publicKey());
  EXPECT_TRUE(report.checkedByTavik && report.endorsedBy.empty());
  EXPECT_EQ(report.issues,
            std::vector<MapIssue>{
                error("author.key", "expected 64 lower-case hex characters (an Ed25519 public key)")});
  map.author.key = "xyz";
  report = checked(packageOf(map));
  EXPECT_EQ(report.issues.front(), warning("author.key", noKeyWarning));
}

TEST(MapPackageCheck, RuleChecksFollowThePackageFindings) {
  auto map = checkedMap();
  map.version = 0;
  auto report = MapValidation::check(packageOf(map).encoded(true), MapLimits::standard, false);
  EXPECT_EQ(report.issues,
            (std::vector<MapIssue>{warning("author.key", noKeyWarning), error("version", "starts at 1")}));
  EXPECT_TRUE(report.package.has_value());
}

}  // namespace
}  // namespace tavik
