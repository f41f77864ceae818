#include <gtest/gtest.h>

#include "TavikCore/Exchange/MapDownload.h"
#include "TavikCore/tests/MapCheckSupport.h"
#include "TavikNet/Identity/Identity.h"

namespace tavik {
namespace {

Identity identity(std::uint8_t fill) {
  Identity::Seed seed;
  seed.fill(fill);
  return Identity(seed, 0);
}

const Identity maintainer = identity(7);
const Identity author = identity(9);
const std::vector<std::string> trusted{hex(maintainer.publicKey())};

MapPackage signedBy(MapPackage package, std::initializer_list<const Identity*> signers) {
  for (const auto* signer : signers)
    package.signatures.push_back({signer->publicKey(), signer->sign(package.signedMessage())});
  return package;
}

MapFile threeRoutes() {
  MapFile map = checkedMap();
  auto route = map.routes[0];
  map.routes.clear();
  std::int64_t index = 5;
  for (const char* id : {"hill", "coast", "loop"}) {
    route.id = id;
    route.name = std::string(id) + " route";
    route.index = index++;  // replaced by the offer's
    map.routes.push_back(route);
  }
  return map;
}

MapOffer offerFor(const MapPackage& package, std::map<std::string, std::int64_t> indexes = {}) {
  return MapOffer{package.contentID(), *WebAddress::parse("https://maps.example/a.tavikmap"),
                  std::move(indexes)};
}

std::string failure(ByteView bytes, const MapOffer& offer, const std::vector<std::string>& keys = trusted) {
  try {
    MapDownload::check(bytes, offer, keys);
  } catch (const MapDownload::Failure& f) {
    return f.message();
  }
  return "";
}

TEST(MapDownload, AcceptsTheOfferedSignedMapAsDesigns) {
  auto package = signedBy(MapPackage{threeRoutes().canonicalData(), {}, {}}, {&author, &maintainer});
  auto offer = offerFor(package, {{"coast", 200}});
  auto bytes = package.encoded(true);
  auto checked = MapDownload::check(bytes, offer, trusted);
  EXPECT_EQ(checked.dataKey, offer.id.substr(0, 12));
  ASSERT_EQ(checked.designs.size(), 3u);
  const std::vector<std::string> keys{"hill", "coast", "loop"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(checked.designs[i].id, keys[i] + "@" + checked.dataKey);
    EXPECT_EQ(checked.designs[i].index, keys[i] == "coast" ? 200 : 0);
    EXPECT_FALSE(checked.designs[i].dataFile.has_value());
  }
  EXPECT_EQ(checked.file.routes.size(), 3u);
}

TEST(MapDownload, RefusesBySizeFormatIdentityAndSignature) {
  auto package = signedBy(MapPackage{checkedMap().canonicalData(), {}, {}}, {&maintainer});
  auto offer = offerFor(package);

  Bytes huge(25'165'825, 0);
  EXPECT_EQ(failure(huge, offer), "25165825 bytes is too big for a map");
  huge.pop_back();
  EXPECT_EQ(failure(huge, offer).rfind("not a map package: ", 0), 0u);  // the size passed

  auto other = checkedMap();
  other.name = "Other Loop";
  auto otherPackage = signedBy(MapPackage{other.canonicalData(), {}, {}}, {&maintainer});
  EXPECT_EQ(failure(otherPackage.encoded(true), offer), "it's map " + otherPackage.contentID().substr(0, 12) +
                                                            "…, not the " + offer.id.substr(0, 12) +
                                                            "… the file offers");
  auto shouting = offer;
  for (auto& c : shouting.id) c = char(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(failure(package.encoded(true), shouting).rfind("it's map ", 0), 0u);

  const std::string unsigned_ =
      "no maintainer has signed it (`tavik map sign <file> --key ~/.tavik/maintainer.key --countersign`)";
  auto byAuthor = signedBy(MapPackage{checkedMap().canonicalData(), {}, {}}, {&author});
  EXPECT_EQ(failure(byAuthor.encoded(true), offer), unsigned_);
  EXPECT_EQ(failure(package.encoded(true), offer, {}), unsigned_);  // nobody trusted: no key is built in
  auto forged = package;
  forged.signatures[0].signature[0] ^= 1;
  EXPECT_EQ(failure(forged.encoded(true), offer), unsigned_);
}

TEST(MapDownload, RefusesTerrainErrorsAndMapsWithoutRoutes) {
  auto hilly = checkedMap();
  hilly.world.terrain = MapFile::Terrain{};
  auto terrain = signedBy(MapPackage{hilly.canonicalData(), {}, {}}, {&maintainer});
  EXPECT_EQ(failure(terrain.encoded(true), offerFor(terrain)),
            "it has terrain, which this version of Tavik can't draw yet");

  auto broken = signedBy(MapPackage{toBytes("{\"format\":1}"), {}, {}}, {&maintainer});
  auto message = failure(broken.encoded(true), offerFor(broken));
  EXPECT_EQ(message.rfind("it doesn't check out: ", 0), 0u) << message;

  auto bad = checkedMap();
  for (auto& leg : bad.routes[0].legs) leg.grade = 50;  // steeper than any road
  bad.routes[0].legs.push_back(leg(10, 90));
  bad.routes.push_back(bad.routes[0]);
  bad.routes.back().id = "second";
  auto badPackage = signedBy(MapPackage{bad.canonicalData(), {}, {}}, {&maintainer});
  message = failure(badPackage.encoded(true), offerFor(badPackage));
  ASSERT_EQ(message.rfind("it doesn't check out: ", 0), 0u) << message;
  EXPECT_LE(std::count(message.begin(), message.end(), ';'), 2) << message;

  auto empty = checkedMap();
  empty.routes.clear();
  auto emptyPackage = signedBy(MapPackage{empty.canonicalData(), {}, {}}, {&maintainer});
  message = failure(emptyPackage.encoded(true), offerFor(emptyPackage));
  EXPECT_TRUE(message == "it has no routes" || message.rfind("it doesn't check out: ", 0) == 0) << message;
}

}  // namespace
}  // namespace tavik
