#include <gtest/gtest.h>

#include "TavikCore/Courses/RouteDesign.h"
#include "TavikCore/tests/MapCheckSupport.h"
#include "TavikNet/Identity/Identity.h"

namespace tavik {
namespace {

const std::string unsignedAdvice =
    "unsigned: fine for trying it on your own device; sign it (`tavik map sign`) before sharing";

Identity identity(std::uint8_t fill) {
  Identity::Seed seed;
  seed.fill(fill);
  return Identity(seed, 0);
}

MapFile folderMap() {
  auto map = checkedMap();
  map.format = MapWad::format;
  return map;
}

MapWad wadOf(const MapFile& map) {
  MapWad wad;
  wad.files["map.json"] = map.canonicalData();
  return wad;
}

MapReport checked(const MapWad& wad, const std::vector<std::string>& maintainers = {},
                  const MapWadLimits& limits = MapWadLimits::standard) {
  return MapValidation::check(wad, MapLimits::standard, limits, maintainers);
}

TEST(MapFolderCheck, EmptyFolderFilesOnlyTheMissingMapJSON) {
  MapWad wad;
  auto report = checked(wad);
  ASSERT_EQ(report.issues.size(), 1u);
  EXPECT_EQ(report.issues[0],
            error("map.json",
                  "is missing: every map has one, at the top of its folder (not inside another folder)"));
  EXPECT_EQ(report.contentHash, wad.contentHash());
  EXPECT_TRUE(report.wad.has_value());
  EXPECT_FALSE(report.file || report.canonical || report.signedBy || report.checkedByTavik);
}

TEST(MapFolderCheck, UndecodableZipGivesOneErrorAndNoWad) {
  auto report = MapValidation::check(asBytes("not a zip"), MapLimits::standard, MapWadLimits::standard, {});
  ASSERT_EQ(report.issues.size(), 1u);
  EXPECT_EQ(report.issues[0].path, "");
  EXPECT_EQ(report.issues[0].severity, MapIssue::Severity::error);
  EXPECT_FALSE(report.wad || report.contentHash);
}

TEST(MapFolderCheck, ZipBytesAreCheckedAsTheirFolder) {
  auto wad = wadOf(folderMap());
  auto fromBytes = MapValidation::check(wad.zipped(), MapLimits::standard, MapWadLimits::standard, {});
  auto direct = checked(wad);
  EXPECT_EQ(fromBytes.issues, direct.issues);
  EXPECT_EQ(fromBytes.contentHash, direct.contentHash);
  EXPECT_TRUE(direct.canonical);
  ASSERT_EQ(direct.routes.size(), 1u);
}

TEST(MapFolderCheck, FileCountPathsAndSizes) {
  auto limits = MapWadLimits::standard;
  limits.zip.files = 3;
  limits.zip.mapJSONBytes = 10;
  limits.zip.entryBytes = 4;
  limits.zip.totalRawBytes = 20;
  auto wad = wadOf(folderMap());
  auto mapSize = static_cast<std::int64_t>(wad.files["map.json"].size());
  wad.files["Map.json"] = toBytes("{}");
  wad.files["notes.txt"] = Bytes(100, 'x');  // no kind: neither measured nor counted in the total
  wad.files["textures/a.png"] = Bytes(5, 0);
  auto report = checked(wad, {}, limits);
  auto frame = std::vector<MapIssue>(report.issues.begin(), report.issues.begin() + 6);
  EXPECT_EQ(frame[0], error("", "the map has 4 files; at most 3"));
  EXPECT_EQ(frame[1], error("Map.json", "names are lower case: map.json"));
  EXPECT_EQ(frame[2], error("map.json", "is " + std::to_string(mapSize) + " bytes; at most 10"));
  EXPECT_EQ(frame[3].path, "notes.txt");
  EXPECT_EQ(frame[4], error("textures/a.png", "is 5 bytes; at most 4"));
  EXPECT_EQ(frame[5].message, "the files add up to " + std::to_string(mapSize + 5) + " bytes; at most 20");
  EXPECT_TRUE(report.file.has_value()) << "too large a map.json is still read";
}

TEST(MapFolderCheck, ByteCountsAreGrouped) {
  auto wad = wadOf(folderMap());
  wad.files["map.json"].resize(5'000'000, ' ');
  auto report = checked(wad);
  ASSERT_FALSE(report.issues.empty());
  EXPECT_EQ(report.issues[0], error("map.json", "is 5,000,000 bytes; at most 4,194,304"));
}

TEST(MapFolderCheck, UnreadableMapJSONStopsTheCheck) {
  MapWad wad;
  wad.files["map.json"] = toBytes("{oops");
  auto report = checked(wad);
  ASSERT_EQ(report.issues.size(), 1u);
  EXPECT_EQ(report.issues[0].severity, MapIssue::Severity::error);
  EXPECT_FALSE(report.file || report.canonical || report.signedBy);
  EXPECT_TRUE(report.routes.empty() && report.endorsedBy.empty());
}

TEST(MapFolderCheck, FormatTwoHeader) {
  struct Case {
    std::string name;
    void (*edit)(MapFile&);
    std::vector<MapIssue> expected;
  };
  const std::vector<Case> cases = {
      {"format 1",
       [](MapFile& m) { m.format = 1; },
       {error("format", "a .tavikwad's map.json says \"format\": 2 (this one says 1)")}},
      {"base 0", [](MapFile& m) { m.world.terrain = MapFile::Terrain{}; }, {}},
      {"base 12",
       [](MapFile& m) { m.world.terrain = MapFile::Terrain{.base = 12}; },
       {warning("world.terrain.base",
                "this version doesn't raise the plain to a base height yet: the "
                "ground starts at the road's own height")}},
      {"network",
       [](MapFile& m) { m.world.network = MapFile::Network{}; },
       {warning("world.network",
                "road networks aren't drawn from map files yet; the routes' own roads are")}},
  };
  for (const auto& c : cases) {
    auto map = folderMap();
    c.edit(map);
    auto report = checked(wadOf(map));
    std::vector<MapIssue> header;
    for (const auto& issue : report.issues)
      if (issue.path == "format" || issue.path.starts_with("world.terrain.base") ||
          issue.path == "world.network")
        header.push_back(issue);
    EXPECT_EQ(header, c.expected) << c.name;
    EXPECT_TRUE(report.file.has_value()) << c.name << ": the check goes on";
  }
}

TEST(MapFolderCheck, NonCanonicalMapJSONFilesNothing) {
  auto wad = wadOf(folderMap());
  auto clean = checked(wad).issues;
  wad.files["map.json"].push_back('\n');
  auto report = checked(wad);
  EXPECT_FALSE(report.canonical);
  EXPECT_EQ(report.issues, clean);
}

TEST(MapFolderCheck, UnsignedFolderWithoutAuthorKey) {
  auto report = checked(wadOf(folderMap()));
  EXPECT_EQ(about(report.issues, "author.key"), std::vector<MapIssue>{warning("author.key", unsignedAdvice)});
  EXPECT_FALSE(report.signedBy || report.checkedByTavik);
  EXPECT_TRUE(report.endorsedBy.empty());
}

TEST(MapFolderCheck, AuthorAndMaintainerSignatures) {
  auto author = identity(1), maintainer = identity(2);
  auto map = folderMap();
  map.author.key = hex(author.publicKey());
  auto wad = wadOf(map).countersigned(author).countersigned(maintainer);
  auto report = checked(wad, {hex(maintainer.publicKey())});
  EXPECT_EQ(report.signedBy, author.publicKey());
  EXPECT_EQ(report.endorsedBy, std::vector<Bytes>{maintainer.publicKey()});
  EXPECT_TRUE(report.checkedByTavik);
  EXPECT_TRUE(about(report.issues, "signatures.json").empty());
  EXPECT_TRUE(about(report.issues, "author.key").empty());
}

TEST(MapFolderCheck, ChangedAfterSigning) {
  auto author = identity(1), other = identity(3);
  auto map = folderMap();
  map.author.key = hex(author.publicKey());
  auto wad = wadOf(map).countersigned(author).countersigned(other);
  wad.files["textures/late.png"] = Bytes{1, 2, 3};  // not through replacing(), so the signatures stay
  auto report = checked(wad, {hex(other.publicKey())});
  auto message = [](const Identity& id) {
    return "the signature by " + id.shortID() + " doesn't match this map: it was changed after it was signed";
  };
  EXPECT_EQ(about(report.issues, "signatures.json"),
            (std::vector<MapIssue>{error("signatures.json", message(author)),
                                   error("signatures.json", message(other)),
                                   warning("signatures.json", unsignedAdvice)}));
  EXPECT_FALSE(report.signedBy || report.checkedByTavik);
}

TEST(MapFolderCheck, UnreadableSignaturesGoOnWithNone) {
  auto wad = wadOf(folderMap());
  wad.files["signatures.json"] = toBytes("[1");
  auto report = checked(wad);
  auto sigs = about(report.issues, "signatures.json");
  ASSERT_EQ(sigs.size(), 1u);
  EXPECT_EQ(sigs[0].severity, MapIssue::Severity::error);
  EXPECT_EQ(report.routes.size(), 1u);
}

TEST(MapFolderCheck, RouteDesignsOfACleanFolder) {
  auto map = folderMap();
  auto second = map.routes[0];
  second.id = "broken";
  second.points = {};  // no route summary for a route that can't be built
  map.routes.push_back(second);
  auto report = checked(wadOf(map));
  report.issues.erase(
      std::remove_if(report.issues.begin(), report.issues.end(),
                     [](const MapIssue& i) { return i.severity == MapIssue::Severity::error; }),
      report.issues.end());
  ASSERT_EQ(report.routes.size(), 1u);
  auto designs = report.wadDesigns();
  ASSERT_EQ(designs.size(), 1u);
  EXPECT_EQ(designs[0].id, MapFile::designID("main", *report.contentHash));

  report.issues.push_back(error("x", "y"));
  EXPECT_TRUE(report.wadDesigns().empty()) << "one error: no designs";
  EXPECT_TRUE(MapReport::failure(error("", "z")).wadDesigns().empty());
}

}  // namespace
}  // namespace tavik
