// The moderation book, the rating witness and weights, the rating book and the tally.
#include <gtest/gtest.h>

#include <random>

#include "TavikCore/Community/ModerationBook.h"
#include "TavikCore/Community/RatingBook.h"
#include "TavikCore/Community/RatingTally.h"
#include "TavikCore/Community/RatingWitness.h"
#include "TavikNet/Wire/GossipItem.h"
#include "TavikNet/Wire/Wire.h"
#include "TavikWire/Messages/JSONWire.h"

namespace tavik {
namespace {

std::string riderKey(char c) {
  return std::string(64, c);
}

TEST(ModerationBook, ReportsCountByOrigin) {
  ModerationBook book;
  const std::string target = riderKey('a');
  for (int i = 0; i < 4; ++i)
    book.noteReport(target, "r" + std::to_string(i), "10.0.0." + std::to_string(i) + ":0");
  EXPECT_FALSE(book.hidesName(target, "Annabel"));
  for (int i = 0; i < 10; ++i) book.noteReport(target, "relayed" + std::to_string(i), "relay ff");
  EXPECT_EQ(book.reportCount(target), 5u);
  EXPECT_TRUE(book.hidesName(target, "Annabel"));
  EXPECT_FALSE(book.noteReport(target, target, "x")) << "a report of oneself";
  EXPECT_FALSE(book.noteReport(riderKey('b'), "r", std::nullopt));
  EXPECT_FALSE(book.noteReport("not a key", "r", "o")) << "only riders' keys are noted";
}

TEST(ModerationBook, OutsideReportsAreCapped) {
  ModerationBook book;
  for (int i = 0; i < 60; ++i) {
    std::string target = riderKey('a');
    target.replace(0, 2, i < 10 ? "0" + std::to_string(i) : std::to_string(i));
    book.noteReport(target, "spammer", "1.2.3.4:0");
  }
  EXPECT_EQ(book.reports.size(), ModerationBook::maxPerReporter);
  std::string first = riderKey('a');
  first.replace(0, 2, "00");
  EXPECT_FALSE(book.reports.contains(first)) << "the oldest report of that reporter went";
  const ModerationBook back = ModerationBook::read(book.json());
  EXPECT_EQ(back, book);
}

TEST(ModerationBook, NamesHiddenBarsAndDisplay) {
  const Identity maintainer = Identity::generate(0);
  const std::vector<std::string> trusted{hex(maintainer.publicKey())};
  ModerationBook book;
  const Bytes rider(32, 0x11);
  EXPECT_EQ(book.display(rider, "  Ann   Lee "), "Ann Lee");
  EXPECT_TRUE(book.display(rider, "www.spam.com").starts_with("Rider "));
  EXPECT_EQ(ModerationBook::nameHash("Annabel"), ModerationBook::nameHash("ANNNABEL"));
  EXPECT_EQ(ModerationBook::nameHash("Annabel").size(), 16u);

  HideList list;
  list = list.next(HideList::Entry{hex(rider), std::nullopt, HideList::Entry::Action::hideName, {}}, {}, 1e9,
                   maintainer);
  list = list.next(
      HideList::Entry{riderKey('f'), ModerationBook::nameHash("Zed"), HideList::Entry::Action::bar, {}}, {},
      1e9, maintainer);
  EXPECT_TRUE(book.adopt(list, trusted));
  EXPECT_TRUE(book.hidesName(hex(rider), "Ann"));
  EXPECT_FALSE(book.isBarred(hex(rider)));
  EXPECT_TRUE(book.isBarred(riderKey('f')));
  EXPECT_TRUE(book.hidesName(riderKey('c'), "zedd")) << "a name hash hides every rider of that name";

  EXPECT_FALSE(book.adopt(list, trusted)) << "same version, no signed maps";
  HideList withMaps = list;
  withMaps.zaza = std::vector<std::string>{std::string(64, 'e')};
  withMaps.sign(maintainer);
  EXPECT_TRUE(book.adopt(withMaps, trusted));
  EXPECT_EQ(book.hiddenZaza().size(), 1u);
  HideList older = list;
  older.version = 1;
  older.sign(maintainer);
  EXPECT_FALSE(book.adopt(older, trusted));

  ModerationBook fresh;
  HideList zero;
  zero.sign(maintainer);
  EXPECT_FALSE(fresh.adopt(zero, trusted));
  zero.zaza = std::vector<std::string>{std::string(64, 'e')};
  zero.sign(maintainer);
  EXPECT_TRUE(fresh.adopt(zero, trusted));

  EXPECT_EQ(ModerationBook::read(book.json()), book);
  const auto lenient = ModerationBook::read(JSONValue::parse(R"({"hiddenByMe":["x"],"reports":3})"));
  EXPECT_EQ(lenient.hiddenByMe, std::set<std::string>{"x"});
  EXPECT_TRUE(lenient.reports.empty());
}

TEST(ReportOrigin, Labels) {
  ReportOrigin::Peer peer{true, true, 300, false, std::nullopt, Endpoint::v4(0x01020304, 4000)};
  EXPECT_EQ(ReportOrigin::of(peer), "1.2.3.4:0");
  peer.linkedFor = 299;
  EXPECT_EQ(ReportOrigin::of(peer), std::nullopt);
  peer.linkedFor = 300;
  peer.hasState = false;
  EXPECT_EQ(ReportOrigin::of(peer), std::nullopt);
  peer.hasState = true;
  peer.endpoint = Endpoint::local(5);
  EXPECT_EQ(ReportOrigin::of(peer), "local");
  peer.viaRelay = true;
  EXPECT_EQ(ReportOrigin::of(peer), std::nullopt);
  peer.relay = Bytes{0xAB, 0xCD};
  EXPECT_EQ(ReportOrigin::of(peer), "relay abcd");
  peer.viaRelay = false;
  peer.endpoint = Endpoint{0x20010db800000001ULL, 0x1234, 80};
  EXPECT_EQ(ReportOrigin::of(peer), (Endpoint{0x20010db800000001ULL, 0, 0}).description());
}

constexpr double dayLength = 86'400;

TEST(RatingWitness, SightingsWeightsAndTrim) {
  EXPECT_EQ(RatingWitness::day(-1), -1);
  EXPECT_EQ(RatingWitness::day(86'399.9), 0);
  EXPECT_EQ(RatingWitness::day(86'400), 1);
  EXPECT_EQ(RatingWitness::day(1e12), 0);
  EXPECT_EQ(RatingWitness::day(std::nan("")), 0);

  RatingWitness w(10);
  const Bytes rider(32, 1);
  w.saw(rider, false, 100 * dayLength);
  w.saw(rider, false, 100 * dayLength + 5);
  w.saw(rider, false, 99 * dayLength);
  EXPECT_EQ(w.seen(rider)->days, 1);
  for (int d = 101; d < 115; ++d) w.saw(rider, false, d * dayLength);
  EXPECT_DOUBLE_EQ(w.weight(rider, 130 * dayLength), 1.0);
  EXPECT_DOUBLE_EQ(w.weight(Bytes(32, 9), 0), 0.05);
  RatingWitness::Seen mid{100, 103, 4, std::nullopt};
  EXPECT_DOUBLE_EQ(RatingWeight::of(mid, 115 * dayLength), 0.2875);
  mid.first = 200;
  EXPECT_DOUBLE_EQ(RatingWeight::of(mid, 115 * dayLength), 0.05);
  w.saw(rider, true, 120 * dayLength);
  w.saw(rider, false, 121 * dayLength);
  EXPECT_EQ(w.weight(rider, 130 * dayLength), 0);
  w.saw(Bytes(31, 1), false, 0);
  EXPECT_EQ(w.keys.size(), 1u);

  for (std::uint8_t i = 2; i < 12; ++i) w.saw(Bytes(32, i), false, (i < 4 ? 1 : 50) * dayLength);
  EXPECT_EQ(w.keys.size(), 9u) << "the eleventh rider trims the witness to nine";
  EXPECT_FALSE(w.seen(Bytes(32, 2)));
  EXPECT_FALSE(w.seen(Bytes(32, 3)));

  RatingWitness other(5);
  other.keys[hex(rider)] = {90, 90, 1, std::nullopt};
  w.merge(other);
  EXPECT_EQ(w.seen(rider)->first, 90);
  EXPECT_EQ(w.seen(rider)->bot, true);
  EXPECT_EQ(RatingWitness::read(w.json()), w);
}

// A signed rating record by a real identity.
Bytes record(const Identity& writer, const std::string& map, std::int64_t stars, double signedAt,
             double rideAt) {
  const RatingMsg rating{map, "loop", stars, 2, writer.nonce(), {8000, 600, 2, std::string(64, 'a'), rideAt}};
  const GossipItem item{8, {GossipItem::Scope::everywhere}, 0, std::nullopt, JSONWire::encode(rating)};
  return Wire::seal(Wire::SignedKind::item, item.encoded(), writer,
                    static_cast<std::uint64_t>(signedAt * 1000));
}

std::string mapID(int n) {
  std::string id(64, '0');
  const std::string tail = std::to_string(n);
  id.replace(64 - tail.size(), tail.size(), tail);
  return id;
}

constexpr double now = 1.7e9;

TEST(RatingBook, AdmissionAndReplacement) {
  const Identity writer = Identity::generate(4);
  RatingBook book(4000, 4);
  EXPECT_TRUE(book.take(record(writer, mapID(1), 4, now - 100, now - 200), now));
  EXPECT_FALSE(book.take(record(writer, mapID(1), 5, now - 100, now - 200), now)) << "not newer";
  EXPECT_TRUE(book.take(record(writer, mapID(1), 5, now - 50, now - 200), now));
  EXPECT_EQ(book.count(), 1u);
  EXPECT_EQ(book.rating(writer.publicKey(), mapID(1))->rating.stars, 5);
  EXPECT_EQ(book.heldBy(writer.publicKey()), 1);

  EXPECT_FALSE(book.take(record(writer, mapID(2), 4, now + 601, now), now)) << "signed too far ahead";
  EXPECT_FALSE(
      book.take(record(writer, mapID(2), 4, now - RatingBook::maxAge, now - RatingBook::maxAge), now));
  EXPECT_FALSE(book.take(record(writer, mapID(2), 4, now, now - RatingBook::maxProofAge), now));
  EXPECT_FALSE(book.take(record(writer, mapID(2), 4, now, now + 601), now));
  Bytes tampered = record(writer, mapID(2), 4, now, now);
  tampered.back() ^= 1;
  EXPECT_FALSE(book.take(tampered, now));
  const Identity lazy = Identity::generate(0);
  RatingBook strict(4000, 30);
  EXPECT_FALSE(strict.take(record(lazy, mapID(2), 4, now, now), now)) << "too little work";

  book.prune(now - 50 + RatingBook::maxAge);
  EXPECT_EQ(book.count(), 0u);
}

TEST(RatingBook, CapsOrdersAndStorage) {
  const Identity a = Identity::generate(0);
  RatingBook book(3, 0);
  book.maxPerRider = 2;
  EXPECT_TRUE(book.take(record(a, mapID(1), 3, now - 30, now - 40), now));
  EXPECT_TRUE(book.take(record(a, mapID(2), 3, now - 20, now - 40), now));
  EXPECT_TRUE(book.take(record(a, mapID(3), 3, now - 10, now - 40), now));
  EXPECT_FALSE(book.rating(a.publicKey(), mapID(1))) << "the rider's oldest went";
  const Identity b = Identity::generate(0);
  EXPECT_TRUE(book.take(record(b, mapID(1), 3, now - 5, now - 40), now));
  EXPECT_FALSE(book.take(record(b, mapID(4), 3, now - 100, now - 140), now))
      << "itself the oldest in a full book";
  EXPECT_EQ(book.count(), 3u);
  EXPECT_EQ(book.ratingsBy(a.publicKey()).front().rating.map, mapID(3));
  EXPECT_EQ(book.ratings(mapID(1)).size(), 1u);

  const RatingBook back = RatingBook::read(book.json());
  EXPECT_EQ(back.count(), book.count());
  EXPECT_EQ(back.maxEntries, 4000);
  EXPECT_TRUE(RatingBook::read(JSONValue::parse(R"({"ratings":"x"})")).count() == 0);

  std::mt19937_64 g1(7), g2(7);
  EXPECT_EQ(book.picks(10, 1000, now, std::nullopt, g1), back.picks(10, 1000, now, std::nullopt, g2));
  std::mt19937_64 g3(7);
  EXPECT_TRUE(book.picks(0, 1000, now, std::nullopt, g3).empty());
  EXPECT_EQ(book.picks(10, 1000, now, a.publicKey(), g3).size(), 1u);
}

TEST(RatingTally, FiguresScoresAndWeights) {
  RatingTally::Figures none;
  EXPECT_EQ(none.score(), 3.0);
  EXPECT_EQ(none.mean(), 0);
  RatingTally::Figures one;
  one.add(5, 1, 500);
  EXPECT_EQ(one.mean(), 5.0);
  EXPECT_EQ(one.score(), 3.5);
  EXPECT_EQ(one.rides, 20);
  RatingTally::Figures light;
  light.add(5, 0.05, -3);
  EXPECT_EQ(RatingTally::rounded(light.score()), 3.03);
  EXPECT_EQ(light.rides, 0);
  EXPECT_EQ(RatingTally::rounded(2.125), 2.13);
  EXPECT_EQ(RatingTally::rounded(-2.125), -2.13);
  EXPECT_EQ(RatingTally::rounded(std::nan("")), 0);
  const RatingTally::Figures published(-1, 4, 3, {1, 2, -1}, 5);
  EXPECT_EQ(published.weight, 0);
  EXPECT_EQ(published.starWeight, 0);
  EXPECT_EQ(published.count, 3);
  EXPECT_EQ(published.stars, (std::vector<std::int64_t>{1, 2, 0, 0, 0}));

  const Identity bot = Identity::generate(0), heavy = Identity::generate(0);
  RatingBook book(4000, 0);
  book.take(record(bot, mapID(1), 1, now - 10, now - 20), now);
  book.take(record(heavy, mapID(1), 4, now - 5, now - 20), now);
  auto weight = [&](const Bytes& key) { return key == bot.publicKey() ? 0.0 : 2.5; };
  const auto figures = RatingTally::tally(book.ratings(mapID(1)), weight);
  EXPECT_EQ(figures.all.count, 1);
  EXPECT_EQ(figures.all.weight, 1.0);
  const auto byMap = RatingTally::tally(book, std::nullopt, now - 7, now, weight);
  ASSERT_EQ(byMap.size(), 1u);
  EXPECT_TRUE(RatingTally::tally(book, std::set<std::string>{}, 0, now, weight).empty());
}

}  // namespace
}  // namespace tavik
