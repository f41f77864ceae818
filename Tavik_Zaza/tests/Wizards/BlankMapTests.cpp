#include <gtest/gtest.h>

#include "TavikCore/Container/MapWadError.h"
#include "TavikCore/Making/MapTemplate.h"
#include "Tavik_Zaza/Wizards/BlankMap.h"

namespace tavik {
namespace {

JSONValue jsonOf(const MapZip::Files& files, const std::string& entry) {
  return JSONValue::parse(ByteView(files.at(entry)));
}
const JSONObject& firstRegion(const JSONValue& map) {
  return *map.asObject()->find("world")->asObject()->find("regions")->asArray()->front().asObject();
}

TEST(BlankMap, CountriesPointsAndLap) {
  ASSERT_EQ(BlankMap::Country::all().size(), 10u);
  EXPECT_EQ(BlankMap::Country::all().front().id, "countryside");
  EXPECT_EQ(BlankMap::Country::named("mars")->colour, 0xC0562Eu);
  EXPECT_FALSE(BlankMap::Country::named("Mars"));
  const std::vector<Point2> expected = {{520, 0},     {450, 170},  {260, 294},  {0, 340},
                                        {-260, 294},  {-450, 170}, {-520, 0},   {-450, -170},
                                        {-260, -294}, {0, -340},   {260, -294}, {450, -170}};
  EXPECT_EQ(BlankMap::points(), expected);
  const auto& lap = BlankMap::lapText();
  ASSERT_GE(lap.size(), 6u);
  EXPECT_EQ(lap.substr(lap.size() - 3), " km");
  EXPECT_EQ(lap[lap.size() - 5], '.');
}

TEST(BlankMap, TheMapCarriesTheNameAuthorCountryAndLook) {
  for (const auto& country : BlankMap::Country::all()) {
    auto files = BlankMap::make("Col Blanc", "col-blanc", "Ann", country, *LookPreset::named("night"));
    const auto map = jsonOf(files, "map.json");
    const auto& o = *map.asObject();
    EXPECT_EQ(*o.find("name")->asString(), "Col Blanc");
    EXPECT_EQ(*o.find("routes")->asArray()->front().asObject()->find("name")->asString(), "Col Blanc");
    EXPECT_EQ(*o.find("author")->asObject()->find("name")->asString(), "Ann");
    EXPECT_EQ(o.find("created")->asString()->size(), 10u);
    const auto& region = firstRegion(map);
    EXPECT_EQ(*region.find("biome")->asString(), country.biome);
    EXPECT_EQ(*region.find("name")->asString(), country.name);
    if (country.flavour) {
      EXPECT_EQ(*region.find("flavour")->asString(), *country.flavour) << country.id;
    } else {
      EXPECT_FALSE(region.contains("flavour")) << country.id;
    }
    EXPECT_EQ(*jsonOf(files, "theme.json").asObject()->find("time")->asString(), "night");
    // Only map.json and theme.json differ from the template's files.
    auto template_ = MapTemplate::make("col-blanc");
    for (const auto& [path, bytes] : template_.files)
      if (path != "map.json" && path != "theme.json") {
        EXPECT_EQ(files.at(path), bytes) << path;
      }
  }
}

TEST(BlankMap, ABadIdIsTheTemplatesError) {
  EXPECT_THROW(BlankMap::make("X", "Not An Id", "Ann", BlankMap::Country::all()[0], LookPreset::all()[0]),
               MapWadError);
}

}  // namespace
}  // namespace tavik
