#include <gtest/gtest.h>

#include <unordered_set>

#include "TavikWorld/Feed/SceneFeed.h"
#include "TavikWorld/Feed/ScenePicture.h"

namespace tavik {
namespace {

TEST(RiderLook, KitFillsEveryColourAndPlainFillsTheRest) {
  Kit kit;
  kit.colorHex = 0x112233;
  kit.bikeHex = 0x445566;
  RiderLook fromKit(kit);
  EXPECT_EQ(fromKit.jersey, 0x112233u);
  EXPECT_EQ(fromKit.bike, 0x445566u);
  EXPECT_EQ(fromKit.helmet, kit.helmetHex);
  EXPECT_FALSE(fromKit.robot);
  RiderLook plain(0xFF0000, 0x010203, std::nullopt, true, JerseyPattern::polka(), 0x00FF00);
  EXPECT_EQ(plain.shorts, RiderLook::Plain::shorts);
  EXPECT_EQ(plain.bike, 0x2A2D38u);
  EXPECT_FALSE(plain.visor || plain.source || plain.jerseyTexture || plain.overJersey);
  EXPECT_TRUE(plain.armour.empty());
}

TEST(RiderLook, EqualLooksHashAlikeAndAnyFieldMakesADifference) {
  RiderLook a(Kit{}), b(Kit{});
  a.armour[MapSkin::Part::helmet] = "crown";
  a.armour[MapSkin::Part::torso] = "plate";
  b.armour[MapSkin::Part::torso] = "plate";
  b.armour[MapSkin::Part::helmet] = "crown";
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());
  std::unordered_set<std::size_t> hashes{a.hash()};
  auto changed = [&](auto edit) {
    RiderLook c = a;
    edit(c);
    EXPECT_NE(c, a);
    hashes.insert(c.hash());
  };
  changed([](RiderLook& c) { c.cuffs = true; });
  changed([](RiderLook& c) { c.visor = 0; });
  changed([](RiderLook& c) { c.source = RiderLook::Source("r@0123456789ab", std::nullopt); });
  changed([](RiderLook& c) { c.overJersey = JerseyPattern::green(); });
  changed([](RiderLook& c) { c.armour.erase(MapSkin::Part::helmet); });
  EXPECT_EQ(hashes.size(), 6u);
  EXPECT_EQ((RiderTag{"x", "Ann", 1}).hash(), (RiderTag{"x", "Ann", 1}).hash());
}

TEST(SceneRecords, GantryConstructorsAndCaptionTones) {
  SceneGantry byDistance(WorkoutGantry::Kind::easy, 3, 1200.0);
  EXPECT_FALSE(byDistance.line);
  EXPECT_EQ(byDistance.s, 0);
  SceneGantry onLine(WorkoutGantry::Kind::easy, 3, std::int64_t{-1}, 40.0);
  EXPECT_EQ(onLine.line, -1);
  EXPECT_EQ(onLine.distance, 0);
  EXPECT_NE(byDistance, onLine);
  using Tone = SceneCaption::Figure::Tone;
  EXPECT_EQ(Tone::of(Zone::z3), Tone::of(Zone::z3));
  EXPECT_NE(Tone::of(Zone::z3), Tone::of(Zone::z4));
  EXPECT_EQ((Tone{Tone::Kind::heart, Zone::z1}), (Tone{Tone::Kind::heart, Zone::z5}));
}

TEST(ScenePicture, ScalingKeepsSmallSnapshotsAndRounds) {
  EXPECT_EQ(ScenePicture::scaled(1920, 1080, 960), (std::pair<std::int64_t, std::int64_t>{960, 540}));
  EXPECT_EQ(ScenePicture::scaled(640, 480, 4000), (std::pair<std::int64_t, std::int64_t>{640, 480}));
  EXPECT_EQ(ScenePicture::scaled(1001, 3, 500), (std::pair<std::int64_t, std::int64_t>{500, 1}));
  EXPECT_EQ(ScenePicture::scaled(0, 0, 500), (std::pair<std::int64_t, std::int64_t>{0, 0}));
  EXPECT_EQ(ScenePicture::scaled(800, 600, 0), (std::pair<std::int64_t, std::int64_t>{0, 0}));
}

}  // namespace
}  // namespace tavik
