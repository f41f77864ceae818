#include "TavikCore/Books/StructureBook.h"

#include <gtest/gtest.h>

#include "TavikCore/tests/Books/BookTestSupport.h"

namespace tavik {
namespace {

StructureBook read(const std::string& json) {
  return StructureBook::read(asBytes(json));
}

void expectStructureRefusals(const std::vector<Refusal>& cases) {
  expectRefusals([](ByteView data) { StructureBook::read(data); }, cases);
}

std::string climbs(const std::string& list) {
  return R"({"bends": {"climbs": [)" + list + "]}}";
}

TEST(StructureBook, ReadsClimbsAndGalleries) {
  EXPECT_EQ(read("{}"), StructureBook());
  EXPECT_FALSE(read("{}").findBends);
  EXPECT_EQ(read(R"({"bends": null, "galleries": null})"), StructureBook());
  const auto finding = read(R"({"bends": {"find": true}})");
  EXPECT_TRUE(finding.findBends);
  EXPECT_TRUE(finding.climbs.empty());

  const auto b = read(R"({"bends": {"climbs": [
      {"name": "Alpe d'Huez", "bends": [[1000000, -1000000], [3, 4]], "routes": ["loop-1", "b_2"]},
      {"bends": [[0, 0]], "routes": []}]},
    "galleries": {"countries": ["alpine", "snow", "alpine"]}})");
  ASSERT_EQ(b.climbs.size(), 2u);
  EXPECT_EQ(b.climbs[0],
            (StructureBook::Climb{"Alpe d'Huez", {{1'000'000, -1'000'000}, {3, 4}}, {"loop-1", "b_2"}}));
  EXPECT_EQ(b.climbs[1], (StructureBook::Climb{std::nullopt, {{0, 0}}, {}}));
  EXPECT_EQ(b.galleries, (std::vector<Biome>{Biome::alpine, Biome::snow, Biome::alpine}));
  EXPECT_TRUE(read(R"({"galleries": {"countries": []}})").galleries.empty());
}

TEST(StructureBook, CountsClimbsAndBendsAfterReadingThem) {
  EXPECT_EQ(read(climbs(repeated(R"({"bends": [[0, 0]]})", 64))).climbs.size(), 64u);
  EXPECT_EQ(read(climbs(R"({"bends": [)" + repeated("[1, 2]", 99) + "]}")).climbs[0].bends.size(), 99u);
  const std::string bendsMessage = "a climb has 1\u201399 numbered bends";
  expectStructureRefusals({
      {climbs(repeated(R"({"bends": [[0, 0]]})", 65)), "bends.climbs", "at most 64 climbs"},
      {climbs(repeated(R"({"bends": [[0, 0]]})", 64) + R"(, {"bends": [[0, "x"]]})"),
       "bends.climbs[64].bends[0][1]", "expected a number, found a string"},
      {climbs(R"({"bends": []})"), "bends.climbs[0].bends", bendsMessage},
      {climbs(R"({"bends": [)" + repeated("[1, 2]", 100) + "]}"), "bends.climbs[0].bends", bendsMessage},
  });
}

TEST(StructureBook, RefusesFaultsAtTheirPaths) {
  std::string name60;
  for (int i = 0; i < 60; ++i) name60 += "\u00e9";
  EXPECT_EQ(read(climbs(R"({"name": ")" + name60 + R"(", "bends": [[0, 0]]})")).climbs[0].name, name60);
  const std::string far = "a point is within 1,000 km of the map's origin";
  const std::string country =
      " isn't a country (coast, village, forest, desert, alpine, snow, city, grid, mars)";
  expectStructureRefusals({
      {paddedTo("{}", 1'048'577), "", "structures.json is 1048577 bytes; it may be 1048576"},
      {"[]", "", "expected an object { \u2026 }, found a list [ \u2026 ]"},
      {R"({"bends": []})", "bends", "expected an object { \u2026 }, found a list [ \u2026 ]"},
      {R"({"bends": {"find": 1}})", "bends.find", "expected true or false, found a number"},
      {R"({"bends": {"finds": true}})", "bends.finds", "isn't a field of bends (climbs, find)"},
      {climbs(R"({"name": ")" + name60 + R"(e", "bends": [[0, 0]]})"), "bends.climbs[0].name",
       "a climb's name is up to 60 characters"},
      {climbs("{}"), "bends.climbs[0].bends", "is missing (it's required)"},
      {climbs(R"({"bends": [[1000000.5, 0]]})"), "bends.climbs[0].bends[0]", far},
      {climbs(R"({"bends": [[0, 0], [0, -1000001]]})"), "bends.climbs[0].bends[1]", far},
      {climbs(R"({"bends": [[0, 0, 0]]})"), "bends.climbs[0].bends[0]",
       "expected a point [x, y], found a list of 3"},
      {climbs(R"({"bends": [[0, 0]], "routes": ["Loop"]})"), "bends.climbs[0].routes",
       "\u201CLoop\u201D isn't a route's id"},
      {climbs(R"({"bends": [[0, 0]], "routes": ["a", "the loop"]})"), "bends.climbs[0].routes",
       "\u201Cthe loop\u201D isn't a route's id"},
      {climbs(R"({"bends": [[0, 0]], "routes": ["-loop"]})"), "bends.climbs[0].routes",
       "\u201C-loop\u201D isn't a route's id"},
      {climbs(R"({"bends": [[0, 0]], "routes": [1]})"), "bends.climbs[0].routes[0]",
       "expected a string, found a number"},
      {climbs(R"({"bends": [[0, 0]], "hairpins": 3})"), "bends.climbs[0].hairpins",
       "isn't a field of a climb (name, bends, routes)"},
      {R"({"galleries": {"countries": ["Alpine"]}})", "galleries.countries", "\u201CAlpine\u201D" + country},
      {R"({"galleries": {"countries": ["coast", "alpin"]}})", "galleries.countries",
       "\u201Calpin\u201D" + country},
      {R"({"galleries": {"country": []}})", "galleries.country", "isn't a field of galleries (countries)"},
      {R"({"tunnels": 1, "bridges": 2})", "bridges", "isn't a field of structures.json (bends, galleries)"},
  });
}

TEST(StructureBookCheck, GivesOneIssueOnlyWhenTheFileDoesNotRead) {
  EXPECT_NO_THROW(read(paddedTo("{}", StructureBook::maxBytes)));
  const auto fine = StructureBook::check(asBytes(climbs(R"({"bends": [[0, 0]], "routes": ["nowhere"]})")));
  EXPECT_TRUE(fine.book);
  EXPECT_TRUE(fine.issues.empty());
  const auto bad = StructureBook::check(asBytes(climbs("{}")));
  EXPECT_FALSE(bad.book);
  EXPECT_EQ(bad.issues, std::vector<MapIssue>{MapIssue::error("structures.json bends.climbs[0].bends",
                                                              "is missing (it's required)")});
  const auto big = StructureBook::check(asBytes(paddedTo("{}", 1'048'577)));
  EXPECT_EQ(big.issues, std::vector<MapIssue>{MapIssue::error(
                            "structures.json", "structures.json is 1048577 bytes; it may be 1048576")});
}

}  // namespace
}  // namespace tavik
