// The gallery's signed ratings summary, and summaries made from and merged with a rating book.
#include <gtest/gtest.h>

#include "TavikCore/Community/GalleryRatings.h"
#include "TavikCore/Community/RatingTally.h"
#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikNet/Wire/GossipItem.h"
#include "TavikNet/Wire/Wire.h"
#include "TavikWire/Messages/JSONWire.h"

namespace tavik {
namespace {

const std::string mapA(64, 'a');

GalleryRatings parse(const std::string& zaza, const std::string& extra = "") {
  return GalleryRatings::read(
      JSONValue::parse(R"({"issued":1700000000,"by":"AB","signature":"CD","zaza":)" + zaza + extra + "}"));
}

TEST(GalleryRatings, LenientReading) {
  const auto r = parse(R"({")" + std::string(64, 'A') +
                       R"(":{"mean":7,"score":-1,"count":3.7,"rides":-4,"weight":-0.5,"stars":[1,2,3,4,5,6],)"
                       R"("routes":{"a":5,"b":{"mean":4}}},")" +
                       std::string(63, 'b') + R"(":{},")" + std::string(63, 'c') + R"(g":{},")" +
                       std::string(64, 'd') + R"(":3})");
  EXPECT_EQ(r.by, "ab");
  EXPECT_EQ(r.signature, "cd");
  ASSERT_EQ(r.zaza.size(), 1u);
  const GalleryRatings::Map& m = r.zaza.at(mapA);
  EXPECT_EQ(m.mean, 5);
  EXPECT_EQ(m.score, 0);
  EXPECT_EQ(m.count, 3);
  EXPECT_EQ(m.rides, 0);
  EXPECT_EQ(m.weight, 0);
  EXPECT_EQ(m.stars, (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
  ASSERT_EQ(m.routes.size(), 1u);
  EXPECT_EQ(m.routes.at("b"), (GalleryRatings::Map::Route{4, 0, 0}));
  EXPECT_EQ(parse(R"({")" + mapA + R"(":{"stars":[-1,2]}})").zaza.at(mapA).stars,
            (std::vector<std::int64_t>{0, 2}));
  EXPECT_TRUE(parse(R"({")" + mapA + R"(":{"stars":[1,"x"],"routes":[]}})").zaza.at(mapA).stars.empty());
  try {
    parse("[]");
    FAIL();
  } catch (const MapDecodeError& e) {
    EXPECT_EQ(e.path, "ratings.zaza");
  }
  try {
    GalleryRatings::read(JSONValue::parse(R"({"issued":1,"signature":"","zaza":{}})"));
    FAIL();
  } catch (const MapDecodeError& e) {
    EXPECT_EQ(e.path, "ratings.by");
    EXPECT_EQ(e.message, "is missing (it's required)");
  }
}

TEST(GalleryRatings, SigningAndCheckingOverWhatWasSent) {
  const Identity maintainer = Identity::generate(0);
  const std::vector<std::string> trusted{hex(maintainer.publicKey())};
  GalleryRatings made(1.7e9, {{mapA, GalleryRatings::Map{4.5, 3.4, 2, 2, {0, 0, 0, 1, 1}, 3, {}}}}, "", "");
  const GalleryRatings signedOne = made.signedBy(maintainer);
  EXPECT_TRUE(signedOne.isValid(trusted));
  EXPECT_FALSE(signedOne.isValid({}));
  GalleryRatings changed = signedOne;
  changed.zaza.at(mapA).count = 3;
  EXPECT_FALSE(changed.isValid(trusted));

  // A summary signed with a member this reader doesn't know verifies as sent, and not once rewritten.
  JSONObject sent = *signedOne.json().asObject();
  sent.set("note", JSONValue::string("hello"));
  sent.set("signature", JSONValue::string(""));
  GalleryRatings withNote = GalleryRatings::read(JSONValue::object(sent));
  Bytes bytes = withNote.signedBytes();
  sent.set("signature", JSONValue::string(hex(maintainer.sign(bytes))));
  const GalleryRatings received = GalleryRatings::read(JSONValue::object(sent));
  EXPECT_TRUE(received.isValid(trusted));
  const GalleryRatings rewritten = GalleryRatings::read(received.json());
  EXPECT_FALSE(rewritten.isValid(trusted));
  EXPECT_EQ(rewritten, received) << "the bytes as read are not compared";
}

Bytes record(const Identity& writer, const std::string& map, std::int64_t stars, double signedAt) {
  const RatingMsg rating{map, "loop",         stars,
                         2,   writer.nonce(), {8000, 600, 2, std::string(64, 'a'), signedAt - 10}};
  const GossipItem item{8, {GossipItem::Scope::everywhere}, 0, std::nullopt, JSONWire::encode(rating)};
  return Wire::seal(Wire::SignedKind::item, item.encoded(), writer,
                    static_cast<std::uint64_t>(signedAt * 1000));
}

TEST(RatingTally, SummariesAndMerging) {
  constexpr double t = 1.7e9;
  const Identity author = Identity::generate(0), rider = Identity::generate(0), late = Identity::generate(0);
  RatingBook book(4000, 0);
  ASSERT_TRUE(book.take(record(author, mapA, 5, t - 100), t));
  ASSERT_TRUE(book.take(record(rider, mapA, 4, t - 50), t));
  ASSERT_TRUE(book.take(record(late, mapA, 2, t + 0.5), t + 1));
  auto full = [](const Bytes&) { return 1.0; };
  std::string upper = hex(author.publicKey());
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  const GalleryRatings summary = RatingTally::summary(book, {mapA}, t + 0.9, {{mapA, upper}}, full);
  EXPECT_EQ(summary.issued, t);
  ASSERT_EQ(summary.zaza.count(mapA), 1u);
  EXPECT_EQ(summary.zaza.at(mapA).count, 1) << "the author's own rating and the later one are left out";
  EXPECT_EQ(summary.zaza.at(mapA).mean, 4);
  EXPECT_EQ(summary.zaza.at(mapA).score, RatingTally::rounded((4.0 + 9) / 4));

  const auto merged = RatingTally::merged(summary, book, mapA, full);
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->all.count, 2) << "the summary's one plus the rating signed after it";
  EXPECT_FALSE(RatingTally::merged(std::nullopt, RatingBook(), mapA, full));
  GalleryRatings empty(t, {{mapA, GalleryRatings::Map{}}}, "", "");
  EXPECT_FALSE(RatingTally::merged(empty, RatingBook(), mapA, full));

  const RatingTally::MapFigures published(GalleryRatings::Map{3, 3, 4, -1, {1, 2}, 5, {{"r", {4, 2, 1.5}}}});
  EXPECT_EQ(published.all.weight, 0);
  EXPECT_EQ(published.all.count, 4);
  EXPECT_EQ(published.routes.at("r").weight, 1.5);
  EXPECT_EQ(published.routes.at("r").stars, (std::vector<std::int64_t>(5, 0)));
}

}  // namespace
}  // namespace tavik
