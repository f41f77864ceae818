#include <gtest/gtest.h>

#include "TavikCore/tests/ThemeTestSupport.h"

namespace tavik {
namespace {

using Gate = MapTheme::Gate;

std::string zonesText(const std::vector<std::string>& zones) {
  std::string out = R"({"zones":[)";
  for (std::size_t i = 0; i < zones.size(); ++i) out += (i ? "," : "") + zones[i];
  return out + "]}";
}

MapTheme::ReadResult readZones(const std::vector<std::string>& zones,
                               const std::optional<MapTheme::RouteIDs>& routes = std::nullopt) {
  return readTheme(zonesText(zones), routes);
}

TEST(ThemeZonesTest, AbsentOrNullMeansNoZones) {
  for (const char* text : {"{}", R"({"zones":null})", R"({"zones":[]})"}) {
    const auto result = readTheme(text);
    ASSERT_TRUE(result.theme);
    EXPECT_TRUE(result.theme->zones.empty());
    EXPECT_TRUE(result.issues.empty());
  }
}

TEST(ThemeZonesTest, ADefaultZoneAndEveryField) {
  const auto theme =
      themeOf(readZones({R"({"route":"r"})",
                         R"({"route":"r","from":0.9,"to":0.1,"blend":2000,"sky":{"zenith":"#ffffff"},
      "indoors":{"light":"#010203","strength":2,"lamps":"#ffee00","ceiling":2.5,"width":100,"clear":0},
      "gate":{"at":"end","color":"#000001","accent":"#000002","look":"grid","radius":12,"flash":0}})"}));
  ASSERT_EQ(theme.zones.size(), 2u);
  EXPECT_EQ(theme.zones[0], MapTheme::Zone("r", 0, 1));
  const auto& z = theme.zones[1];
  EXPECT_EQ(z.from, 0.9);
  EXPECT_EQ(z.to, 0.1);
  EXPECT_EQ(z.blend, 2000);
  EXPECT_EQ(z.look.sky.zenith, 0xffffffu);
  EXPECT_EQ(z.indoors, (MapTheme::Indoors{0x010203, 2, 0xffee00, 2.5, 100, 0}));
  EXPECT_EQ(z.gate, (Gate{Gate::At::end, 1, 2, Gate::Look::grid, 12, 0}));
  EXPECT_EQ(themeOf(readZones({R"({"route":"r","to":0.5,"indoors":{},"gate":{}})"})).zones[0].indoors,
            MapTheme::Indoors());
}

TEST(ThemeZonesTest, Refusals) {
  const std::string fractions = "from and to are fractions of the lap, 0\u20131";
  const ThemeRefusal cases[] = {
      {"3", "", "expected an object { \u2026 }, found a number"},
      {"{}", ".route", "is missing (it's required)"},
      {R"({"route":null})", ".route", "is missing (it's required)"},
      {R"({"route":7})", ".route", "expected a string, found a number"},
      {R"({"route":"r","from":-0.1})", ".from", fractions},
      {R"({"route":"r","to":1.5})", ".from", fractions},
      {R"({"route":"r","from":"0"})", ".from", "expected a number, found a string"},
      {R"({"route":"r","from":0.5,"to":0.5})", ".to",
       "a zone from 0.5 to 0.5 is empty (0 to 1 is the whole lap)"},
      {R"({"route":"r","from":1})", ".to", "a zone from 1.0 to 1.0 is empty (0 to 1 is the whole lap)"},
      {R"({"route":"r","from":0,"to":0})", ".to",
       "a zone from 0.0 to 0.0 is empty (0 to 1 is the whole lap)"},
      {R"({"route":"r","from":0.00001,"to":1e-5})", ".to",
       "a zone from 1e-05 to 1e-05 is empty (0 to 1 is the whole lap)"},
      {R"({"route":"r","blend":2001})", ".blend", "2001 is outside 0\u20132000"},
      {R"({"route":"r","gate":{}})", ".gate", "a zone round the whole lap has no edge to stand a gate at"},
      {R"({"route":"r","to":0.5,"gate":{"at":"middle"}})", ".gate.at",
       q("middle") + " isn't start, end or both"},
      {R"({"route":"r","to":0.5,"gate":{"look":"Haze"}})", ".gate.look", q("Haze") + " isn't haze or grid"},
      {R"({"route":"r","to":0.5,"gate":{"radius":2}})", ".gate.radius", "2 is outside 3\u201312"},
      {R"({"route":"r","to":0.5,"gate":[]})", ".gate",
       "expected an object { \u2026 }, found a list [ \u2026 ]"},
      {R"({"route":"r","indoors":{"ceiling":2}})", ".indoors.ceiling", "2 is outside 2.5\u201340"},
      {R"({"route":"r","indoors":{"lamps":"warm"}})", ".indoors.lamps",
       q("warm") + " isn't a colour: write it as \"#rrggbb\""},
      {R"({"route":"r","fog":{"near":500,"far":100}})", ".fog.near", "must be nearer than far"},
      {R"({"route":"r","music":"loud"})", ".music", q("loud") + " isn't bright, driving, dark or spacey"},
      {R"({"route":"r","road":{"texture":"mud"}})", ".road.texture", q("mud") + " isn't in textures/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The faulty zone stands second, behind a good one.
    expectThemeError(readZones({R"({"route":"r","to":0.5})", c.text}), "theme.json zones[1]" + c.path,
                     c.message);
  }
  expectThemeError(R"({"zones":{}})", "theme.json zones",
                   "expected a list [ \u2026 ], found an object { \u2026 }");
}

TEST(ThemeZonesTest, AGateNeedsAnEdge) {
  EXPECT_TRUE(themeOf(readZones({R"({"route":"r","from":0.9,"to":0.1,"gate":{}})"})).zones[0].gate);
  EXPECT_TRUE(themeOf(readZones({R"({"route":"r","from":0,"to":0.999,"gate":{}})"})).zones[0].gate);
  EXPECT_FALSE(readZones({R"({"route":"r","from":0,"to":1,"gate":{}})"}).theme);
  EXPECT_TRUE(readZones({R"({"route":"r","from":0,"to":1,"gate":null})"}).theme);
}

TEST(ThemeZonesTest, RoutesAreCheckedOnlyWhenGiven) {
  EXPECT_TRUE(readZones({R"({"route":"anything"})"}).theme);
  EXPECT_TRUE(readZones({R"({"route":"a"})"}, MapTheme::RouteIDs{"b", "a"}).theme);
  expectThemeError(readZones({R"({"route":"c"})"}, MapTheme::RouteIDs{"b", "a"}), "theme.json zones[0].route",
                   q("c") + " isn't one of the map's routes (a, b)");
  expectThemeError(readZones({R"({"route":"c"})"}, MapTheme::RouteIDs{}), "theme.json zones[0].route",
                   q("c") + " isn't one of the map's routes ()");
}

TEST(ThemeZonesTest, AtMostThirtyTwoZones) {
  std::vector<std::string> zones(32, R"({"route":"r","sky":{"zenith":"#000000"}})");
  EXPECT_EQ(themeOf(readZones(zones)).zones.size(), 32u);
  zones.push_back(zones.back());
  expectThemeError(readZones(zones), "theme.json zones", "at most 32 zones; this has 33");
}

TEST(ThemeZonesTest, CapsPerRoute) {
  const std::string water = R"("water":{"color":"#0000ff"})";
  auto zone = [](const std::string& route, const std::string& look) {
    return R"({"route":")" + route + R"(","to":0.5,)" + look + "}";
  };
  expectThemeError(readZones({zone("b", water), zone("b", water), zone("b", water)}), "theme.json zones",
                   "3 zones on b give the ground or the water; at most 2 a route");
  EXPECT_TRUE(readZones({zone("a", water), zone("b", water), zone("c", water)}).theme);
  const std::string ground = R"("ground":{"color":"#00ff00"})";
  EXPECT_TRUE(readZones({zone("a", water), zone("a", ground), zone("a", R"("sky":{"stars":true})")}).theme);

  auto road = [&](const char* colour) {
    return zone("r", R"("road":{"color":")" + std::string(colour) + "\"}");
  };
  EXPECT_TRUE(readZones({road("#000001"), road("#000001"), road("#000001"), road("#000001")}).theme);
  EXPECT_TRUE(readZones({road("#000001"), road("#000002"), road("#000003"), road("#000001")}).theme);
  expectThemeError(
      readZones({road("#000001"), road("#000002"), road("#000003"), road("#000004")}), "theme.json zones",
      "the zones on r give 4 different roads; at most 3 a route (zones giving the same road share it)");
  // Routes are checked in ascending order of their ids.
  expectThemeError(readZones({road("#000001"), road("#000002"), road("#000003"), road("#000004"),
                              zone("q", water), zone("q", water), zone("q", water)}),
                   "theme.json zones", "3 zones on q give the ground or the water; at most 2 a route");
}

TEST(ThemeZonesTest, WarningsOfAZoneInReadingOrder) {
  const auto result = readZones({R"({"route":"r","to":0.5,"colour":"#fff","sky":{"x":1},"gate":{"y":1},
      "indoors":{"z":1},"Apple":1})",
                                 R"({"route":"r","to":0.5,"road":{"w":1}})"});
  ASSERT_TRUE(result.theme);
  EXPECT_EQ(result.issues,
            (std::vector<MapIssue>{themeWarning("zones[0].sky.x"), themeWarning("zones[0].indoors.z"),
                                   themeWarning("zones[0].gate.y"), themeWarning("zones[0].Apple"),
                                   themeWarning("zones[0].colour"), themeWarning("zones[1].road.w")}));
}

TEST(ThemeZonesTest, ZoneLookReadsEveryLookKey) {
  const auto zone = themeOf(readZones({R"({"route":"r","to":0.5,"music":"bright","sun":{"height":10},
      "ambient":{"strength":1},"fog":{"far":100},"ground":{"texture":"grass"},"road":{"edge":"#ffffff"},
      "water":{"flow":2}})"}))
                        .zones.at(0);
  EXPECT_EQ(zone.look.music, MapTheme::Music::bright);
  EXPECT_EQ(zone.look.sun.height, 10);
  EXPECT_EQ(zone.look.ambient.strength, 1);
  EXPECT_EQ(zone.look.fog.far, 100);
  EXPECT_EQ(zone.look.ground.texture, "grass");
  EXPECT_EQ(zone.look.road.edge, 0xffffffu);
  EXPECT_EQ(zone.look.water.flow, 2);
  EXPECT_TRUE(zone.placesGround() && zone.placesRoad());
}

}  // namespace
}  // namespace tavik
