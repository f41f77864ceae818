#include <gtest/gtest.h>

#include "TavikCore/Check/MapReport.h"
#include "TavikCore/Exchange/MapGallery.h"
#include "TavikNet/Identity/Identity.h"

namespace tavik {
namespace {

using Entry = MapGallery::Entry;
using Tag = MapGallery::Tag;

Identity identity(std::uint8_t fill) {
  Identity::Seed seed;
  seed.fill(fill);
  return Identity(seed, 0);
}

MapRouteSummary summary(const std::string& id, double lap, double ascent) {
  MapRouteSummary s;
  s.id = id;
  s.name = id;
  s.lapLength = lap;
  s.ascent = ascent;
  return s;
}

// A checked report of a map signed by `signers`.
MapReport report(const std::vector<const Identity*>& signers,
                 std::vector<MapRouteSummary> routes = {summary("main", 4999.6, 20)}) {
  MapFile file;
  file.id = "col-loop";
  file.name = "Col Loop";
  file.author.name = "Ann";
  MapWad wad;
  wad.files["map.json"] = Bytes{'{', '}'};
  for (const Identity* signer : signers) wad = wad.countersigned(*signer);
  MapReport r;
  r.file = file;
  r.contentHash = wad.contentHash();
  r.wad = wad;
  r.routes = std::move(routes);
  return r;
}

std::string failure(const MapReport& r, std::vector<std::string> urls,
                    const std::vector<std::string>& maintainers,
                    const std::vector<MapGallery::Curator>& curators = {}) {
  try {
    Entry::make(r, 10, urls, std::nullopt, std::nullopt, MapGallery::Date{}, maintainers, curators);
  } catch (const MapGallery::Failure& f) {
    return f.message();
  }
  return "";
}

TEST(MapGalleryMake, MakesAnEntryFromASignedMap) {
  const Identity maintainer = identity(1);
  const auto keys = std::vector<std::string>{hex(maintainer.publicKey())};
  MapReport r = report({&maintainer});
  r.routes[0].lap = nullptr;
  const auto added = MapGallery::Date(std::chrono::milliseconds(1'700'000'000'500));
  const Entry e =
      Entry::make(r, 1234, {"https://maps.example/a"}, std::nullopt, std::nullopt, added, keys, {});
  EXPECT_EQ(e.id, hex(*r.contentHash));
  EXPECT_EQ(e.slug, "col-loop");
  EXPECT_EQ(e.status, MapGallery::Status::checked);
  EXPECT_FALSE(e.reviewer);
  EXPECT_EQ(e.added, 1'700'000'001);
  EXPECT_EQ(e.routes[0].length, 5000);  // a lap of 4999.6 m rounds to 5 km and is listed
  EXPECT_EQ(e.bytes, 1234);
  EXPECT_EQ(Entry::read(e.json(), "zaza[0]"), e);
}

TEST(MapGalleryMake, SignerRule) {
  const Identity maintainer = identity(1), first = identity(2), second = identity(3), third = identity(4);
  const auto keys = std::vector<std::string>{hex(maintainer.publicKey())};
  const auto since = MapGallery::Date{};
  const std::vector<MapGallery::Curator> curators{
      MapGallery::Curator::countersigned(hex(first.publicKey()), "A", since, maintainer),
      MapGallery::Curator::countersigned(hex(second.publicKey()), "B", since, maintainer),
      MapGallery::Curator::countersigned(hex(third.publicKey()), "C", since, maintainer)};
  auto make = [&](const MapReport& r, const std::vector<std::string>& maintainers) {
    return Entry::make(r, 0, {"https://a.example/"}, std::nullopt, std::nullopt, since, maintainers,
                       curators);
  };
  const Entry both = make(report({&maintainer, &first}), keys);
  EXPECT_EQ(both.status, MapGallery::Status::checked);
  EXPECT_FALSE(both.reviewer);
  const Entry community = make(report({&third, &second}), keys);
  EXPECT_EQ(community.status, MapGallery::Status::community);
  EXPECT_EQ(community.reviewer, hex(second.publicKey()));

  std::string upper = keys[0];
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  EXPECT_EQ(failure(report({&maintainer}), {"https://a.example/"}, {upper})
                .rfind("no maintainer or curator has signed it: ", 0),
            0u);
}

TEST(MapGalleryMake, RefusesWhatCannotBeListed) {
  const Identity maintainer = identity(1);
  const std::vector<std::string> keys{hex(maintainer.publicKey())};
  MapReport bad = report({&maintainer});
  bad.issues = {MapIssue::error("routes[0]", "is too short"), MapIssue::error("", "second")};
  EXPECT_EQ(failure(bad, {"https://a.example/"}, keys),
            "it doesn't pass `tavik map check`: error at routes[0]: is too short");
  MapReport unread = report({&maintainer});
  unread.file.reset();
  EXPECT_EQ(failure(unread, {"https://a.example/"}, keys),
            "it doesn't pass `tavik map check`: it can't be read");
  EXPECT_EQ(failure(report({&maintainer}, {summary("short", 3000, 0)}), {"https://a.example/"}, keys)
                .rfind("The gallery lists maps", 0),
            0u);
  const std::string noHTTPS = "it needs at least one https download address";
  EXPECT_EQ(failure(report({&maintainer}), {"https://a.example/", "http://b.example/"}, keys), noHTTPS);
  EXPECT_EQ(failure(report({&maintainer}), {}, keys), noHTTPS);
}

TEST(MapGalleryMake, HeightProfile) {
  EXPECT_EQ(Entry::profile({}), std::vector<double>{});
  EXPECT_EQ(Entry::profile({10.04}), std::vector<double>{10.0});
  std::vector<double> ramp;
  for (int i = 0; i < 64; ++i) ramp.push_back(i);
  EXPECT_EQ(Entry::profile({0, 63}), ramp);
  EXPECT_EQ(Entry::profile({5, 5, 5}), std::vector<double>(64, 5.0));
}

TEST(MapGalleryMake, TagsAMapEarns) {
  auto tags = [](std::vector<MapRouteSummary> routes, std::optional<std::string> license = std::nullopt,
                 std::vector<std::string> biomes = {}, bool geo = false) {
    MapReport r;
    r.routes = std::move(routes);
    r.file = MapFile{};
    r.file->license = license;
    for (auto& biome : biomes) r.file->world.regions.push_back({"r", biome, {}, 1, std::nullopt});
    if (geo) r.file->world.geo = MapFile::Geo{};
    return Entry::tagsOf(r);
  };
  EXPECT_EQ(tags({summary("a", 12000, 200)}), std::vector<Tag>{Tag::climbing});
  EXPECT_EQ(tags({summary("a", 3000, 10), summary("b", 20000, 60)}),
            (std::vector<Tag>{Tag::flat, Tag::crit}));
  EXPECT_EQ(tags({summary("a", 4000, 100)}), std::vector<Tag>{Tag::crit});
  EXPECT_EQ(tags({summary("a", 8000, 60)}, "odbl-1.0"), std::vector<Tag>{Tag::realPlace});
  EXPECT_EQ(tags({summary("a", 8000, 60)}, std::nullopt, {"mars"}, true), std::vector<Tag>{Tag::realPlace});
  EXPECT_EQ(tags({summary("a", 8000, 60)}, std::nullopt, {"grid"}), std::vector<Tag>{Tag::fantasy});
}

TEST(MapGalleryMake, MainRouteAndSegmentNames) {
  auto main = [](std::vector<double> lengths) {
    Entry e;
    for (std::size_t i = 0; i < lengths.size(); ++i)
      e.routes.push_back({std::to_string(i), "R", lengths[i], 0, {}, {}});
    const auto* route = e.main();
    return route ? route->id : "none";
  };
  EXPECT_EQ(main({3000, 5000, 9000}), "1");
  EXPECT_EQ(main({3000, 4000}), "1");
  EXPECT_EQ(main({4000, 4000}), "0");
  EXPECT_EQ(main({}), "none");

  Entry e;
  e.routes = {{"a",
               "A",
               5000,
               0,
               {},
               {{RaceSegment::Kind::kom, "Col", 1, 2}, {RaceSegment::Kind::sprint, "Line", 3, 4}}},
              {"b",
               "B",
               5000,
               0,
               {},
               {{RaceSegment::Kind::kom, "Col", 1, 2}, {RaceSegment::Kind::kom, "Peak", 5, 6}}}};
  EXPECT_EQ(e.koms(), (std::vector<std::string>{"Col", "Peak"}));
  EXPECT_EQ(e.sprints(), std::vector<std::string>{"Line"});
}

}  // namespace
}  // namespace tavik
