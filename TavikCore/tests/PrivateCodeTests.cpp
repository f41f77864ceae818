// Private race codes: making, reading, custom maps and organiser starts.
#include <gtest/gtest.h>

#include "TavikCore/Library/MapLibrary.h"
#include "TavikCore/Race/PrivateCode.h"

namespace tavik {
namespace {

constexpr double march1at18 = 1767225600 + 86040.0 * 60;  // 2026-03-01 18:00 UTC

const std::string mapID = [] {
  std::string id;
  for (int i = 0; i < 2; ++i) id += "00112233445566778899aabbccddeeff";
  return id;
}();

RouteDesign route(std::string id) {
  RouteDesign d;
  d.id = std::move(id);
  d.points = {{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}};
  return d;
}

template <class T>
bool is(const PrivateCode::Reading& r) {
  return std::holds_alternative<T>(r);
}

TEST(PrivateCode, WorkedExamples) {
  EXPECT_EQ(PrivateCode::make(RideMode::points, 3, 5, march1at18, 0x1234, std::nullopt), "432G-581G-4HM");
  EXPECT_EQ(PrivateCode::make(RideMode::points, 3, 5, march1at18, 0x1234, 6), "M32G-581G-4G6");
  EXPECT_EQ(PrivateCode::makeCustom(RideMode::points, mapID, 2, 5, march1at18, 0x1234, std::nullopt),
            "422G-581G-4HM-200H4-8SM8N-B6EY4-9KANV");
  EXPECT_EQ(PrivateCode::make(RideMode::points, 3, 5, march1at18 + 59, 0x1234, std::nullopt),
            "432G-581G-4HM");
}

TEST(PrivateCode, RoundTripsOnAGameMap) {
  const RouteDesign& home = MapLibrary::all().front();
  ASSERT_TRUE(MapLibrary::isMultiplayer(home.id));
  struct Case {
    RideMode mode;
    std::int64_t laps;
    std::optional<std::int64_t> waitFor;
    std::uint16_t nonce;
    std::int64_t readLaps;
    std::optional<std::int64_t> readWait;
    std::uint32_t readNonce;
  };
  for (const auto& c : std::vector<Case>{{RideMode::scratch, 5, std::nullopt, 4660, 5, std::nullopt, 4660},
                                         {RideMode::ghost, 63, 63, 0xFFFF, 63, 63, 0xFFFF},
                                         {RideMode::crit, 70, 99, 4660, 63, 63, 4660 | 63},
                                         {RideMode::freeRide, -2, -4, 4660, 0, 0, 4608},
                                         {RideMode::points, 3, 6, 4660, 3, 6, 4614}}) {
    const std::string code = PrivateCode::make(c.mode, home.index, c.laps, march1at18, c.nonce, c.waitFor);
    SCOPED_TRACE(code);
    const auto event = PrivateCode::decode(code);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->mode, c.mode);
    EXPECT_EQ(event->mapID, home.id);
    EXPECT_EQ(event->laps, c.readLaps);
    EXPECT_EQ(event->minutes, c.readLaps == 0 ? 45 : 0);
    EXPECT_EQ(event->start, march1at18);
    EXPECT_EQ(event->nonce, c.readNonce);
    EXPECT_EQ(event->waitFor, c.readWait);
    EXPECT_TRUE(event->isPrivate);
    EXPECT_EQ(PrivateCode::read(code), PrivateCode::Reading(PrivateCode::Race{*event}));
    const auto invite = PrivateCode::invite(code);
    ASSERT_TRUE(invite);
    EXPECT_EQ(invite->map, RaceInvite::Map(RaceInvite::Tavik{home.index}));
    EXPECT_EQ(invite->event(), event);
  }
  // Starts before the epoch read back as minute 0; the last minute that fits is exact.
  EXPECT_EQ(
      PrivateCode::decode(PrivateCode::make(RideMode::scratch, home.index, 1, 1700000000, 1, std::nullopt))
          ->start,
      PrivateCode::epoch);
  const double last = PrivateCode::epoch + 8388607.0 * 60;
  EXPECT_EQ(
      PrivateCode::decode(PrivateCode::make(RideMode::scratch, home.index, 1, last, 1, std::nullopt))->start,
      last);
}

TEST(PrivateCode, TypedCodesAreNormalised) {
  const RouteDesign& home = MapLibrary::all().front();
  const std::string code =
      PrivateCode::make(RideMode::points, home.index, 5, march1at18, 0x0101, std::nullopt);
  const auto expected = PrivateCode::decode(code);
  ASSERT_TRUE(expected);
  std::string lower;
  for (char c : code) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string noDashes = code;
  std::erase(noDashes, '-');
  for (const std::string& typed :
       {lower, noDashes, "  " + code.substr(0, 4) + " " + code.substr(5) + " ", code + "U", code + "B"})
    EXPECT_EQ(PrivateCode::decode(typed), expected) << typed;
  EXPECT_EQ(PrivateCode::letters("oOiIlL-u"), "001111");
  EXPECT_FALSE(PrivateCode::decode(code + "7"));
  std::string withU = code;
  withU[3] = 'U';
  EXPECT_TRUE(is<PrivateCode::Invalid>(PrivateCode::read(withU)));
  EXPECT_TRUE(is<PrivateCode::Invalid>(PrivateCode::read("")));
  for (char first : std::string("BCDEFVWXYZ")) {
    std::string bad = code;
    bad[0] = first;
    EXPECT_TRUE(is<PrivateCode::Invalid>(PrivateCode::read(bad))) << bad;
  }
  // A map index with no design, or one that is not a multiplayer map.
  EXPECT_TRUE(is<PrivateCode::Invalid>(
      PrivateCode::read(PrivateCode::make(RideMode::scratch, 31, 1, march1at18, 1, std::nullopt))));
}

TEST(PrivateCode, CompletenessAndVersions) {
  for (int n : {0, 10, 13, 30})
    EXPECT_FALSE(PrivateCode::isComplete(std::string(static_cast<std::size_t>(n), '2'))) << n;
  for (int n : {11, 12, 31, 40})
    EXPECT_TRUE(PrivateCode::isComplete(std::string(static_cast<std::size_t>(n), '2'))) << n;
  const std::string head = "432G581G4HM";
  EXPECT_TRUE(is<PrivateCode::Invalid>(PrivateCode::read(head + "0" + std::string(19, '0'))));
  EXPECT_TRUE(is<PrivateCode::Invalid>(PrivateCode::read(head + "1")));
  EXPECT_TRUE(is<PrivateCode::Invalid>(PrivateCode::read(head + "4")));  // twelve letters: a short code
  EXPECT_TRUE(is<PrivateCode::NeedsNewerApp>(PrivateCode::read(head + "40")));
  EXPECT_TRUE(is<PrivateCode::NeedsNewerApp>(PrivateCode::read(head + "Z" + std::string(40, '0'))));
  EXPECT_TRUE(is<PrivateCode::Invalid>(PrivateCode::read(head + "2" + std::string(5, '0'))));
  EXPECT_TRUE(is<PrivateCode::Invalid>(PrivateCode::read(head + "2" + std::string(25, '0'))));
}

TEST(PrivateCode, CustomMapCodes) {
  for (const std::string& bad : {std::string(64, 'A'), std::string(63, 'a'), std::string(65, 'a')})
    EXPECT_FALSE(PrivateCode::makeCustom(RideMode::scratch, bad, 0, 1, march1at18, 1, std::nullopt));
  EXPECT_FALSE(PrivateCode::makeCustom(RideMode::scratch, mapID, 32, 1, march1at18, 1, std::nullopt));
  EXPECT_FALSE(PrivateCode::makeCustom(RideMode::scratch, mapID, -1, 1, march1at18, 1, std::nullopt));
  ASSERT_TRUE(PrivateCode::makeCustom(RideMode::scratch, mapID, 31, 1, march1at18, 1, std::nullopt));

  const std::string code = *PrivateCode::makeCustom(RideMode::crit, mapID, 1, 7, march1at18, 0xBEEF, 12);
  const auto invite = PrivateCode::invite(code);
  ASSERT_TRUE(invite);
  EXPECT_EQ(std::get<RaceInvite::Custom>(invite->map).prefix,
            Bytes({0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb}));
  EXPECT_EQ(std::get<RaceInvite::Custom>(invite->map).route, 1);
  EXPECT_EQ(invite->waitFor, 12);

  // Not installed: the invitation says which map to fetch.
  auto reading = PrivateCode::read(code);
  ASSERT_TRUE(is<PrivateCode::NeedsMap>(reading));
  EXPECT_FALSE(std::get<PrivateCode::NeedsMap>(reading).invite.installedMapID());

  // Installed with one route only: the code's second route is still missing.
  MapLibrary::addCustom({route("vale@x")}, mapID);
  EXPECT_TRUE(is<PrivateCode::NeedsMap>(PrivateCode::read(code)));
  MapLibrary::addCustom({route("vale@x"), route("hill@x")}, mapID);
  reading = PrivateCode::read(code);
  ASSERT_TRUE(is<PrivateCode::Race>(reading));
  const EventSpec& event = std::get<PrivateCode::Race>(reading).event;
  EXPECT_EQ(event.mapID, "hill@x");
  EXPECT_EQ(event.mapWad, mapID);
  EXPECT_EQ(event.mode, RideMode::crit);
  EXPECT_EQ(event.laps, 7);
  EXPECT_EQ(event.nonce, (0xBEEF & ~0x3Fu) | 12);
  EXPECT_EQ(invite->installedMapID(), mapID);
  MapLibrary::removeCustom({"vale@x", "hill@x"});
}

TEST(PrivateCode, OrganiserStarts) {
  const RouteDesign& home = MapLibrary::all().front();
  const Bytes key{0xA5, 0xC3, 0x01, 0x02};
  EXPECT_EQ(PrivateCode::organiserTag(key), 663);
  EXPECT_EQ(PrivateCode::organiserTag(Bytes{0xFF}), 0);
  const std::string a =
      PrivateCode::makeOrganiserStarts(RideMode::scratch, home.index, 3, march1at18 + 5, key);
  EXPECT_EQ(a, PrivateCode::makeOrganiserStarts(RideMode::scratch, home.index, 3, march1at18 + 50, key));
  const auto event = PrivateCode::decode(a);
  ASSERT_TRUE(event);
  EXPECT_TRUE(event->organiserStarts());
  EXPECT_EQ(event->organiserTag(), 663);
  EXPECT_EQ(event->nonce, 663u * 64 + 1);
  const auto custom = PrivateCode::makeCustomOrganiserStarts(RideMode::scratch, mapID, 0, 3, march1at18, key);
  ASSERT_TRUE(custom);
  EXPECT_EQ(PrivateCode::invite(*custom)->nonce, 663u * 64 + 1);
}

TEST(PrivateCode, ReadingLinks) {
  const std::string code =
      *PrivateCode::makeCustom(RideMode::scratch, mapID, 0, 2, march1at18, 7, std::nullopt);
  RaceLink::Parts link{code, mapID, "https://maps.example.invalid/x.tavikmap"};
  auto reading = PrivateCode::read(link);
  ASSERT_TRUE(is<PrivateCode::NeedsMap>(reading));
  EXPECT_EQ(std::get<PrivateCode::NeedsMap>(reading).invite.download, link.download);
  EXPECT_EQ(std::get<PrivateCode::NeedsMap>(reading).invite.mapID, mapID);
  // A link whose map contradicts the code.
  link.mapID = std::string(64, 'f');
  EXPECT_TRUE(is<PrivateCode::Invalid>(PrivateCode::read(link)));
  MapLibrary::addCustom({route("vale@x")}, mapID);
  link.mapID = mapID;
  EXPECT_TRUE(is<PrivateCode::Race>(PrivateCode::read(link)));
  MapLibrary::removeCustom({"vale@x"});
  EXPECT_TRUE(is<PrivateCode::NeedsNewerApp>(PrivateCode::read(RaceLink::Parts{"432G581G4HMZZ", {}, {}})));
}

TEST(RaceInvite, MapsAndPrefixes) {
  RaceInvite invite;
  invite.map = RaceInvite::Custom{Bytes{0x00, 0x11}, 0};
  EXPECT_TRUE(invite.wants("0011" + std::string(60, '9')));
  EXPECT_FALSE(invite.wants("0012" + std::string(60, '9')));
  EXPECT_TRUE(invite.linkMatchesCode());
  invite.mapID = "0012" + std::string(60, '9');
  EXPECT_FALSE(invite.linkMatchesCode());
  EXPECT_FALSE(invite.event());
  invite.mapID = mapID;
  EXPECT_TRUE(invite.linkMatchesCode());
  EXPECT_TRUE(invite.wants(mapID));
  EXPECT_FALSE(invite.wants("0011" + std::string(60, '9')));
  EXPECT_FALSE(RaceInvite{}.wants(mapID));

  // Two installed maps share the prefix: the one that sorts first is used.
  const std::string first = "0011" + std::string(60, '1');
  const std::string second = "0011" + std::string(60, '2');
  MapLibrary::addCustom({route("two@x")}, second);
  MapLibrary::addCustom({route("one@x")}, first);
  RaceInvite byPrefix;
  byPrefix.map = RaceInvite::Custom{Bytes{0x00, 0x11}, 0};
  ASSERT_TRUE(byPrefix.event());
  EXPECT_EQ(byPrefix.event()->mapWad, first);
  EXPECT_EQ(byPrefix.event()->mapID, "one@x");
  MapLibrary::removeCustom({"one@x", "two@x"});
}

}  // namespace
}  // namespace tavik
