#include "TavikCore/Exchange/MapGallery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikNet/Identity/Identity.h"

namespace tavik {
namespace {

Identity identity(std::uint8_t fill) {
  Identity::Seed seed;
  seed.fill(fill);
  return Identity(seed, 0);
}

std::string mapID(char digit) {
  return std::string(64, digit);
}

JSONValue parsed(std::string_view text) {
  return JSONValue::parse(text);
}

// A valid entry object; `change` edits it before it is read.
JSONObject entryObject(const std::string& id, const std::string& name = "Col Loop") {
  return JSONObject{
      {"id", JSONValue::string(id)},
      {"name", JSONValue::string(name)},
      {"author", parsed(R"({"name": "Ann"})")},
      {"status", JSONValue::string("checked")},
      {"urls", parsed(R"(["https://maps.example/a.tavikwad"])")},
      {"routes", parsed(R"([{"id": "main", "name": "Main", "length": 8000, "climb": 120}])")},
  };
}

MapGallery::Entry readEntry(JSONObject object) {
  return MapGallery::Entry::read(JSONValue::object(object), "zaza[0]");
}

// The message of the entry read's failure, with its path.
std::string entryFailure(JSONObject object) {
  try {
    readEntry(std::move(object));
  } catch (const MapDecodeError& e) {
    return e.description();
  }
  return "";
}

class SignedIndex : public ::testing::Test {
 protected:
  Identity maintainer = identity(1);
  Identity stranger = identity(2);
  std::vector<std::string> trusted{hex(maintainer.publicKey())};

  JSONObject document(std::vector<JSONObject> entries = {}) {
    JSONObject doc = MapGallery::emptyDocument();
    JSONArray list;
    for (auto& e : entries) list.push_back(JSONValue::object(std::move(e)));
    doc.set("zaza", JSONValue::array(std::move(list)));
    doc.set("serial", JSONValue::signedInteger(4));
    return doc;
  }
  static std::string text(const JSONObject& doc) {
    return std::string(asText(JSONValue::object(doc).canonicalData()));
  }
  std::string signedText(JSONObject doc, const Identity& by) {
    return text(MapGallery::signedBy(std::move(doc), by));
  }

  MapGallery read(const std::string& bytes) { return MapGallery::read(asBytes(bytes), trusted); }
  std::string failure(const std::string& bytes) {
    try {
      read(bytes);
    } catch (const MapGallery::Failure& f) {
      return f.message();
    }
    return "";
  }
};

TEST_F(SignedIndex, ReadsWhatItsMaintainerSigned) {
  auto gallery =
      read(signedText(document({entryObject(mapID('a')), entryObject(mapID('b'), "Second")}), maintainer));
  EXPECT_EQ(gallery.serial, 4);
  EXPECT_EQ(gallery.maintainer, trusted[0]);
  ASSERT_EQ(gallery.zaza.size(), 2u);
  EXPECT_EQ(gallery.zaza[1].name, "Second");
  EXPECT_TRUE(gallery.problems.empty());
}

TEST_F(SignedIndex, ChecksTheCanonicalFormNotTheBytes) {
  JSONObject doc = MapGallery::signedBy(document({entryObject(mapID('a'))}), maintainer);
  // Pretty printing reorders nothing that counts and adds white space.
  const Bytes pretty = JSONValue::object(doc).prettyData();
  EXPECT_EQ(MapGallery::read(pretty, trusted).zaza.size(), 1u);

  // Ratings are not covered: adding them after signing keeps the signature.
  JSONObject rated = doc;
  rated.set("ratings", JSONValue::null());
  EXPECT_NO_THROW(read(text(rated)));

  const std::string changed =
      "the index's signature doesn't check out (it was changed after it was signed, or never signed)";
  JSONObject edited = doc;
  edited.set("note", JSONValue::string("added later"));
  EXPECT_EQ(failure(text(edited)), changed);
  edited = doc;
  edited.set("serial", JSONValue::signedInteger(5));
  EXPECT_EQ(failure(text(edited)), changed);
  edited = doc;
  edited.set("signature", JSONValue::string(doc.find("signature")->asString()->substr(0, 126)));
  EXPECT_EQ(failure(text(edited)), changed);
  EXPECT_EQ(failure(text(document())), changed);  // never signed

  // An upper-case maintainer that verifies is matched lower-cased.
  JSONObject upper = document();
  std::string key = hex(maintainer.publicKey());
  std::transform(key.begin(), key.end(), key.begin(), ::toupper);
  upper.set("maintainer", JSONValue::string(key));
  upper.set("signature", JSONValue::string(hex(maintainer.sign(MapGallery::signedBytes(upper)))));
  EXPECT_EQ(read(text(upper)).maintainer, trusted[0]);
}

TEST_F(SignedIndex, RefusesAKeyItDoesNotTrust) {
  EXPECT_EQ(failure(signedText(document(), stranger)),
            "the index is signed by " + hex(stranger.publicKey()).substr(0, 12) +
                "\u2026, which isn't a maintainer key this build trusts");
}

TEST_F(SignedIndex, FailuresBeforeTheSignature) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"[1]", "it isn't a JSON object"},
      {R"({"format": "other", "version": 1})", "its format isn't \"tavik-gallery\""},
      {R"({"version": 2})", "its format isn't \"tavik-gallery\""},  // the format is checked first
      {R"({"format": "tavik-gallery", "version": "1"})",
       "it's a version of the gallery this build doesn't read; update Tavik"},
      {R"({"format": "tavik-gallery"})",
       "it's a version of the gallery this build doesn't read; update Tavik"},
      {R"({"format": "tavik-gallery", "version": 1.0})",
       "the index's signature doesn't check out (it was changed after it was signed, or never signed)"},
  };
  for (const auto& c : cases) EXPECT_EQ(failure(c.text), c.message) << c.text;
  EXPECT_EQ(failure("{").rfind("it isn't JSON (line 1, column ", 0), 0u);
  EXPECT_EQ(failure(std::string(13, '[') + std::string(13, ']')).rfind("it isn't JSON (", 0),
            0u);  // too deep
}

TEST_F(SignedIndex, CapsTheSizeBeforeParsing) {
  std::string exact = signedText(document(), maintainer);
  exact.insert(exact.size() - 1, MapGallery::maxBytes - exact.size(), ' ');
  ASSERT_EQ(exact.size(), MapGallery::maxBytes);
  EXPECT_EQ(read(exact).serial, 4);
  exact.insert(exact.size() - 1, " ");
  EXPECT_EQ(failure(exact), "the file is 4194305 bytes; a gallery can be at most 4194304");
}

TEST_F(SignedIndex, SerialMustBeAWholeNumber) {
  for (const char* serial : {"-1", "2.5", "\"3\"", "1e15", "null"}) {
    JSONObject doc = document();
    doc.set("serial", parsed(serial));
    EXPECT_EQ(failure(signedText(doc, maintainer)), "serial must be a whole number") << serial;
  }
  JSONObject doc = document();
  doc.set("serial", parsed("3.0"));
  doc.set("issued", parsed("\"yesterday\""));
  auto gallery = read(signedText(doc, maintainer));
  EXPECT_EQ(gallery.serial, 3);
  EXPECT_EQ(gallery.issued, 0);
}

TEST_F(SignedIndex, LeavesOutWhatItCannotReadWithANote) {
  JSONObject broken = entryObject(mapID('c'));
  broken.set("status", JSONValue::string("draft"));
  std::vector<JSONObject> entries;
  for (int i = 0; i < 2001; ++i)
    entries.push_back(entryObject(i == 7 ? mapID('a') : hex(crypto::sha256(asBytes(std::to_string(i))))));
  entries[3] = entryObject(mapID('a'));
  entries[5] = broken;
  auto gallery = read(signedText(document(entries), maintainer));
  EXPECT_EQ(gallery.zaza.size(), 1998u);
  ASSERT_EQ(gallery.problems.size(), 3u);
  EXPECT_EQ(gallery.problems[0], "zaza: only the first 2000 are read");
  EXPECT_EQ(gallery.problems[1], "zaza[5].status: must be checked or community; left out");
  EXPECT_EQ(gallery.problems[2], "zaza[7]: the same map twice; left out");
}

TEST_F(SignedIndex, TakesCuratorsAMaintainerCountersigned) {
  const auto since = MapGallery::Date(std::chrono::seconds(1'700'000'000));
  auto good = MapGallery::Curator::countersigned(hex(identity(3).publicKey()), "Cara", since, maintainer);
  auto bystranger = MapGallery::Curator::countersigned(hex(identity(4).publicKey()), "Dan", since, stranger);
  auto forged = good;
  forged.name = "Carla";
  auto farFuture = good;
  farFuture.since = 1e15;
  JSONArray curators{good.json(), bystranger.json(), forged.json(), farFuture.json(),
                     parsed(R"({"name": "x"})")};
  for (int i = 0; i < 70; ++i) curators.push_back(good.json());
  JSONObject doc = document();
  doc.set("curators", JSONValue::array(curators));
  JSONArray tallies;
  for (int i = 0; i < 20; ++i)
    tallies.push_back(JSONValue::string(i == 1 ? mapID('f').substr(1) : mapID('e')));
  doc.set("tallies", JSONValue::array(tallies));
  auto gallery = read(signedText(doc, maintainer));

  EXPECT_EQ(std::string(asText(good.signedBytes())),
            "tavik-gallery-curator|" + good.key + "|Cara|1700000000");
  EXPECT_EQ(gallery.curators.size(), 60u);  // 64 read, four of them bad
  EXPECT_EQ(gallery.curators[0], good);
  EXPECT_EQ(gallery.problems, (std::vector<std::string>{
                                  "curators[1]: its signature doesn't check out; left out",
                                  "curators[2]: its signature doesn't check out; left out",
                                  "curators[3]: its signature doesn't check out; left out",
                                  "curators[4].key: is missing (it's required); left out",
                              }));
  EXPECT_EQ(gallery.tallies.size(), 15u);  // 16 looked at, one of 63 digits skipped
  EXPECT_EQ(gallery.curator(std::string(good.key.size(), 'X')), std::nullopt);
  std::string upperKey = good.key;
  std::transform(upperKey.begin(), upperKey.end(), upperKey.begin(), ::toupper);
  EXPECT_EQ(gallery.curator(upperKey)->name, "Cara");
}

TEST_F(SignedIndex, KeepsRatingsSignedByAMaintainerOrANamedTally) {
  Identity tally = identity(5);
  GalleryRatings ratings(1000, {{mapID('a'), GalleryRatings::Map{4.5, 4.2, 10, 9, {0, 0, 1, 2, 7}, 30, {}}}},
                         "", "");
  auto withRatings = [&](const JSONValue& value, bool namesTally) {
    JSONObject doc = document({entryObject(mapID('a'))});
    if (namesTally) doc.set("tallies", JSONValue::array({JSONValue::string(hex(tally.publicKey()))}));
    doc = MapGallery::signedBy(std::move(doc), maintainer);
    doc.set("ratings", value);
    return read(text(doc));
  };
  EXPECT_EQ(withRatings(ratings.signedBy(maintainer).json(), false).ratings->zaza.at(mapID('a')).rides, 30);
  EXPECT_TRUE(withRatings(ratings.signedBy(tally).json(), true).ratings);
  auto untrusted = withRatings(ratings.signedBy(tally).json(), false);
  EXPECT_FALSE(untrusted.ratings);
  EXPECT_EQ(untrusted.problems,
            std::vector<std::string>{
                "ratings: not signed by a maintainer or a tally key the index names; left out"});
  auto mistyped = withRatings(JSONValue::string("none"), false);
  EXPECT_EQ(
      mistyped.problems,
      std::vector<std::string>{"ratings: ratings: expected an object { \u2026 }, found a string; left out"});
}

TEST_F(SignedIndex, PublishingNumbersDatesAndSigns) {
  const auto at = MapGallery::Date(std::chrono::milliseconds(1'766'000'000'600));  // 2025-12-17
  struct Case {
    const char* serial;
    std::int64_t next;
  };
  for (const Case c : {Case{"7.9", 8}, Case{"-3", 1}, Case{"\"x\"", 1}, Case{nullptr, 1}}) {
    JSONObject doc = MapGallery::emptyDocument();
    if (c.serial) doc.set("serial", parsed(c.serial));
    auto edition = MapGallery::published(doc, maintainer, at);
    EXPECT_EQ(edition.find("serial")->asSigned64(), c.next);
    EXPECT_EQ(*edition.find("issued")->asNumber(), 1'766'000'001);
    EXPECT_EQ(*edition.find("updated")->asString(), "2025-12-17");
    EXPECT_EQ(read(text(edition)).serial, c.next);
  }
  EXPECT_EQ(MapGallery::emptyDocument().size(), 7u);
}

TEST(MapGalleryEntry, ReadsWithItsLimits) {
  JSONObject o = entryObject(std::string(64, 'A'), std::string(100, 'n'));
  o.set("version", parsed("0"));
  o.set("bytes", parsed("-5"));
  o.set("tags", parsed(R"(["flat", "steep", "flat", "crit"])"));
  o.set(
      "urls",
      parsed(R"(["http://a.example/x", " https://b.example/y ", "https://c.example/1", "https://c.example/2",
                            "https://c.example/3", "https://c.example/4", "https://c.example/5", "https://c.example/6",
                            "https://c.example/7", "https://c.example/8"])"));
  o.set("author", parsed(R"({"name": "Ann", "key": "abc"})"));
  o.set("reviewer", JSONValue::string(std::string(64, 'B')));
  o.set("preview",
        parsed(R"({"url": "https://p.example/a.png", "sha256": ")" + std::string(63, 'a') + "\"}"));
  o.set("previous", parsed(R"({"id": ")" + mapID('d') + "\"}"));
  auto e = readEntry(o);
  EXPECT_EQ(e.id, mapID('a'));
  EXPECT_EQ(e.name, std::string(80, 'n'));
  EXPECT_EQ(e.version, 1);
  EXPECT_EQ(e.bytes, 0);
  EXPECT_EQ(e.tags, (std::vector{MapGallery::Tag::flat, MapGallery::Tag::crit}));
  EXPECT_EQ(e.urls.size(), 7u);  // the eighth place is the last looked at
  EXPECT_EQ(e.urls[0], "https://b.example/y");
  EXPECT_FALSE(e.author.key);
  EXPECT_EQ(e.reviewer, std::string(64, 'b'));
  EXPECT_FALSE(e.preview);
  EXPECT_EQ(e.previous, (MapGallery::Entry::Previous{mapID('d'), 0, std::nullopt, std::nullopt}));
  EXPECT_EQ(MapGallery::Entry::read(e.json(), "x"), e);  // what is written reads back the same

  o = entryObject(mapID('a'));
  o.set("bytes", parsed("1e30"));
  o.set("previous", parsed(R"({"id": ")" + mapID('d') + R"(", "count": 18446744073709551616})"));
  EXPECT_EQ(readEntry(o).bytes, std::numeric_limits<std::int64_t>::max());  // counts saturate
  EXPECT_EQ(readEntry(o).previous->count, std::numeric_limits<std::int64_t>::max());

  o = entryObject(mapID('a'), "  ");
  o.set("previous", parsed(R"({"id": "abc", "version": 3})"));
  EXPECT_FALSE(readEntry(o).previous);
  EXPECT_EQ(readEntry(o).name, "  ");
}

TEST(MapGalleryEntry, FailsOnWhatMakesItUseless) {
  auto with = [](const char* key, const std::string& json) {
    JSONObject o = entryObject(mapID('a'));
    o.set(key, json == "absent" ? JSONValue::null() : parsed(json));
    return o;
  };
  const std::pair<JSONObject, std::string> cases[] = {
      {with("id", "\"" + std::string(63, 'a') + "\""), "zaza[0].id: must be a map's ID, 64 hex digits"},
      {with("id", "\"" + std::string(63, 'a') + "g\""), "zaza[0].id: must be a map's ID, 64 hex digits"},
      {with("name", "\"\""), "zaza[0].name: can't be empty"},
      {with("status", "\"draft\""), "zaza[0].status: must be checked or community"},
      {with("urls", R"(["https:///nohost"])"), "zaza[0].urls: needs at least one https address"},
      {with("urls", "absent"), "zaza[0].urls: needs at least one https address"},
      {with("routes", "[]"), "zaza[0].routes: needs at least one route"},
      {with("routes", R"([{"id": "a", "name": "A", "length": 0}])"),
       "zaza[0].routes[0]: its length or climb isn't a lap's"},
      {with("routes", R"([{"id": "a", "name": "A", "length": 1000000}])"),
       "zaza[0].routes[0]: its length or climb isn't a lap's"},
      {with("routes", R"([{"id": "a", "name": "A", "length": 5, "climb": -1}])"),
       "zaza[0].routes[0]: its length or climb isn't a lap's"},
      {with("preview", R"({"sha256": "ab"})"), "zaza[0].preview.url: is missing (it's required)"},
      {with("author", "absent"), "zaza[0].author: is missing (it's required)"},
      {with("version", "1.5"), "zaza[0].version: expected a whole number, found 1.5"},
  };
  for (const auto& [object, message] : cases) EXPECT_EQ(entryFailure(object), message);
}

TEST(MapGalleryEntry, RoutesAndSegments) {
  JSONArray routes;
  for (int i = 0; i < 40; ++i) routes.push_back(parsed(R"({"id": "r", "name": "R", "length": 999999.5})"));
  JSONArray segments;
  segments.push_back(parsed(R"({"kind": "downhill"})"));  // dropped before anything else is read
  for (int i = 0; i < 40; ++i)
    segments.push_back(parsed(R"({"kind": "kom", "name": "Col", "start": 1, "end": 2})"));
  routes[0] = JSONValue::object({{"id", JSONValue::string("r")},
                                 {"name", JSONValue::string("R")},
                                 {"length", JSONValue::number(5000)},
                                 {"profile", JSONValue::array(JSONArray(600, JSONValue::number(3)))},
                                 {"segments", JSONValue::array(segments)}});
  JSONObject o = entryObject(mapID('a'));
  o.set("routes", JSONValue::array(routes));
  auto e = readEntry(o);
  EXPECT_EQ(e.routes.size(), 32u);
  EXPECT_EQ(e.routes[0].segments.size(), 32u);
  EXPECT_EQ(e.routes[0].profile.size(), 512u);
  EXPECT_EQ(e.koms(), std::vector<std::string>{"Col"});

  routes.push_back(parsed(R"({"id": "r", "name": "R", "length": -1})"));  // the 41st fails the entry
  o.set("routes", JSONValue::array(routes));
  EXPECT_EQ(entryFailure(o), "zaza[0].routes[40]: its length or climb isn't a lap's");
}

TEST(MapGalleryEntry, HttpsAddressRule) {
  EXPECT_EQ(MapGallery::Entry::httpsURL("\t HTTPS://Host.example/a \t"), "HTTPS://Host.example/a");
  for (const char* bad : {"http://host.example/", "https://", "https:///path", "host.example/a", "", " \n"})
    EXPECT_FALSE(MapGallery::Entry::httpsURL(bad)) << bad;
}

TEST(MapGalleryListing, LongestLapDecides) {
  EXPECT_FALSE(MapGallery::listingProblem({4999.5}));
  const std::string start =
      "The gallery lists maps with at least one route of 5 km or more; this map's longest is ";
  EXPECT_EQ(*MapGallery::listingProblem({4999.4, 1200}),
            start + "5.0 km. Short circuits are fine as extra routes.");
  EXPECT_EQ(*MapGallery::listingProblem({2100}), start + "2.1 km. Short circuits are fine as extra routes.");
  EXPECT_EQ(*MapGallery::listingProblem({}), start + "0.0 km. Short circuits are fine as extra routes.");
}

class Browsing : public ::testing::Test {
 protected:
  MapGallery gallery;
  MapGallery::Entry add(const std::string& name, double added, std::vector<MapGallery::Tag> tags = {},
                        const std::string& author = "Ann") {
    MapGallery::Entry e;
    e.id = hex(crypto::sha256(asBytes(name)));
    e.name = name;
    e.added = added;
    e.tags = std::move(tags);
    e.author.name = author;
    e.routes = {{"main", "Main", 8000, 10, {}, {}}};
    gallery.zaza.push_back(e);
    return e;
  }
  std::vector<std::string> names(const std::vector<MapGallery::Entry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.name);
    return out;
  }
  std::vector<std::string> search(std::string_view text) {
    return names(gallery.browse(std::nullopt, text, MapGallery::Sort::newest, {}));
  }
};

TEST_F(Browsing, SearchFoldsCaseAccentsAndPunctuation) {
  add("Etape du Col", 3);
  auto alpine = add("Alpine", 2, {MapGallery::Tag::realPlace}, "Zoë");
  gallery.zaza.back().routes[0].name = "Gorge Road";
  gallery.zaza.back().slug = "secretslug";
  add("Flatlands", 1);
  EXPECT_EQ(search("ÉTAPE"), std::vector<std::string>{"Etape du Col"});
  EXPECT_EQ(search("col-etape"), std::vector<std::string>{"Etape du Col"});
  EXPECT_EQ(search("alp"), std::vector<std::string>{"Alpine"});
  EXPECT_EQ(search("gorge zoe"), std::vector<std::string>{"Alpine"});
  EXPECT_EQ(search("real place"), std::vector<std::string>{"Alpine"});
  EXPECT_TRUE(search("secretslug").empty());
  EXPECT_EQ(search("  ").size(), 3u);
  EXPECT_EQ(search("-").size(), 3u);
  EXPECT_EQ(names(gallery.browse(MapGallery::Tag::realPlace, "", MapGallery::Sort::newest, {})),
            std::vector<std::string>{"Alpine"});
  EXPECT_TRUE(gallery.browse(std::nullopt, "alp", MapGallery::Sort::newest, {alpine.id}).empty());
  EXPECT_EQ(MapGallery::normalised("Café-Racer  Club"), "cafe racer club");
  EXPECT_EQ(MapGallery::normalised("3×Loop!"), "3 loop");
}

TEST_F(Browsing, OrdersByRatingRidesAndNewness) {
  auto high = add("High", 1);
  auto unrated = add("Unrated", 1);
  auto low = add("Low", 1);
  auto few = add("Few", 1);
  auto many = add("Many", 1);
  add("Map 10", 5);
  add("Map 2", 5);
  std::map<std::string, GalleryRatings::Map> figures{{high.id, {4, 3.2, 5, 5, {}, 2, {}}},
                                                     {low.id, {2, 2.9, 5, 5, {}, 9, {}}},
                                                     {few.id, {4, 4.1, 12, 12, {}, 1, {}}},
                                                     {many.id, {4, 4.1, 30, 30, {}, 1, {}}}};
  auto lookup = [&](const std::string& id) -> std::optional<GalleryRatings::Map> {
    auto f = figures.find(id);
    return f == figures.end() ? std::nullopt : std::optional(f->second);
  };
  EXPECT_EQ(names(gallery.browse(std::nullopt, "", MapGallery::Sort::rating, {}, lookup)),
            (std::vector<std::string>{"Many", "Few", "High", "Map 2", "Map 10", "Unrated", "Low"}));
  EXPECT_EQ(names(gallery.browse(std::nullopt, "", MapGallery::Sort::mostRidden, {}, lookup)),
            (std::vector<std::string>{"Low", "High", "Few", "Many", "Map 2", "Map 10", "Unrated"}));
  gallery.ratings = GalleryRatings(0, figures, "", "");  // the index's own figures without a lookup
  EXPECT_EQ(names(gallery.browse(std::nullopt, "", MapGallery::Sort::rating, {})).front(), "Many");
  EXPECT_FALSE(MapGallery::sort("Rating"));
  EXPECT_EQ(MapGallery::sort("mostRidden"), MapGallery::Sort::mostRidden);
  EXPECT_EQ(MapGallery::title(MapGallery::Sort::rating), "Top rated");
  EXPECT_EQ(MapGallery::symbol(MapGallery::Tag::fantasy), "sparkles");
}

TEST_F(Browsing, AuthorPages) {
  add("Old", 1, {}, "Café Racer");
  add("New", 2, {}, "cafe-racer");
  auto keyed = add("Keyed", 3, {}, "Café Racer");
  gallery.zaza.back().author.key = mapID('1');
  auto byName = MapGallery::Entry::Author::make("CAFE RACER", std::nullopt);
  EXPECT_EQ(names(gallery.zazaBy(byName, {})), (std::vector<std::string>{"New", "Old"}));
  EXPECT_EQ(names(gallery.zazaBy(MapGallery::Entry::Author::make("x", std::string(64, '1')), {keyed.id})),
            std::vector<std::string>{});
  EXPECT_EQ(gallery.zaza.back().author.page(), "key:" + mapID('1'));
}

}  // namespace
}  // namespace tavik
