// Network start records, ride proofs and rating messages, and rider spellings.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "TavikCore/Community/NetworkStart.h"
#include "TavikCore/Community/RideProof.h"
#include "TavikCore/Racing/RiderSpellings.h"
#include "TavikWire/Messages/JSONWire.h"

namespace tavik {
namespace {

TEST(NetworkStart, HostPorts) {
  for (const char* good : {"1.2.3.4:6881", "router.example-1.org:65535", "a:1", "h:+80"})
    EXPECT_TRUE(NetworkStart::isHostPort(good)) << good;
  for (const char* bad :
       {"host", "a:b:1", "host:0", "host:65536", "-host:1", ".host:1", "h\xC3\xA9:1", ":1", "h:", "[::1]:80"})
    EXPECT_FALSE(NetworkStart::isHostPort(bad)) << bad;
  EXPECT_TRUE(NetworkStart::isHostPort(std::string(253, 'a') + ":1"));
  EXPECT_FALSE(NetworkStart::isHostPort(std::string(254, 'a') + ":1"));
}

TEST(NetworkStart, SigningAndValidity) {
  const Identity maintainer = Identity::generate(0);
  const std::vector<std::string> trusted{hex(maintainer.publicKey())};
  NetworkStart start = NetworkStart::signedBy(2, {"r1.example:6881", "r2.example:6881"}, {"10.0.0.1:4000"},
                                              maintainer, 1'700'000'000.6);
  EXPECT_EQ(start.issued, 1'700'000'001);
  const Bytes signedBytes = start.signedBytes();
  EXPECT_EQ(std::string(signedBytes.begin(), signedBytes.end()),
            "tavik-network-start|tavik-main-2|2|1700000001|r1.example:6881,r2.example:6881|10.0.0.1:4000");
  EXPECT_TRUE(start.isValid(trusted));
  EXPECT_FALSE(start.isValid({}));
  const auto back = JSONWire::decode<NetworkStart>(JSONWire::encode(start));
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->isValid(trusted));

  NetworkStart reordered = start;
  std::swap(reordered.routers[0], reordered.routers[1]);
  EXPECT_FALSE(reordered.isValid(trusted));
  NetworkStart many =
      NetworkStart::signedBy(2, std::vector<std::string>(33, "r.example:1"), {}, maintainer, 1e9);
  EXPECT_FALSE(many.isValid(trusted));
  EXPECT_TRUE(NetworkStart::signedBy(1, {}, {}, maintainer, 1e11).isValid(trusted));
  EXPECT_FALSE(NetworkStart::signedBy(1, {}, {}, maintainer, 1e11 + 1).isValid(trusted));
  EXPECT_FALSE(NetworkStart::signedBy(0, {}, {}, maintainer, 1e9).isValid(trusted));
  EXPECT_FALSE(JSONWire::decode<NetworkStart>(
      asBytes(R"({"version":1,"issued":1,"routers":[],"signature":"","maintainer":""})")));
}

RideProof proof(double distance, double duration, std::int64_t laps) {
  return {distance, duration, laps, std::string(64, 'a'), 1.7e9};
}

TEST(RideProof, MakingAndQualifying) {
  EXPECT_FALSE(proof(5000, 60, 1).qualifies());
  EXPECT_TRUE(proof(5000, 166.7, 1).qualifies());
  EXPECT_FALSE(proof(4999.9, 600, 1).qualifies());
  EXPECT_TRUE(proof(8000, 600, 0).isPlausible());
  EXPECT_FALSE(proof(8000, 600, 0).qualifies());
  RideProof bad = proof(8000, 600, 1);
  bad.samples = std::string(64, 'A');
  EXPECT_FALSE(bad.isPlausible());
  bad.samples = std::string(63, 'a');
  EXPECT_FALSE(bad.isPlausible());
  bad = proof(8000, 600, 1);
  bad.at = 1e11 + 1;
  EXPECT_FALSE(bad.isPlausible());

  const Bytes samples{1, 2, 3};
  EXPECT_EQ(RideProof::of(9999.5, 600, 5000, samples, 1.7e9 + 0.4).laps, 2);
  EXPECT_EQ(RideProof::of(4999, 600, 5000, samples, 0).laps, 1);
  EXPECT_EQ(RideProof::of(4998.5, 600, 5000, samples, 0).laps, 0);
  for (double lap : {0.0, -1.0, std::numeric_limits<double>::infinity()})
    EXPECT_EQ(RideProof::of(9000, 600, lap, samples, 0).laps, 0);
  const RideProof odd = RideProof::of(std::nan(""), -5, 5000, samples, 1.7e9 + 0.4);
  EXPECT_EQ(odd.distance, 0);
  EXPECT_EQ(odd.duration, 0);
  EXPECT_EQ(odd.at, 1.7e9);
  EXPECT_EQ(RideProof::of(1, 1799.96, 1, samples, 0).duration, 1800.0);
  EXPECT_EQ(RideProof::of(1, 1, 1e-300, samples, 0).laps, 100'000);
  EXPECT_EQ(odd.samples, RideProof::hash(samples));
}

TEST(RatingMsg, PlausibilityAndRoundTrip) {
  RatingMsg rating{std::string(64, 'c'), "coast-loop", 4, 3, 0xFFFFFFFFFFFFFFFFULL, proof(8000, 600, 2)};
  EXPECT_TRUE(rating.isPlausible());
  EXPECT_EQ(JSONWire::decode<RatingMsg>(JSONWire::encode(rating)), rating);
  for (const auto& change : std::vector<std::function<void(RatingMsg&)>>{
           [](RatingMsg& r) { r.stars = 0; }, [](RatingMsg& r) { r.stars = 6; },
           [](RatingMsg& r) { r.rides = 0; }, [](RatingMsg& r) { r.rides = 100'001; },
           [](RatingMsg& r) { r.route = "c"; }, [](RatingMsg& r) { r.route = "Coast"; },
           [](RatingMsg& r) { r.map[3] = 'G'; }}) {
    RatingMsg r = rating;
    change(r);
    EXPECT_FALSE(r.isPlausible());
  }
}

TEST(RiderSpellings, CardsAndResults) {
  PeerCard card;
  card.gender = "f";
  EXPECT_EQ(riderGender(card), std::nullopt);
  card.gender = "F";
  EXPECT_EQ(riderGender(card), RiderGender::woman);
  card.ageBand = "70+";
  EXPECT_EQ(riderAgeBand(card), AgeBand::over70);
  ResultMsg result;
  result.gender = "male";
  EXPECT_EQ(riderGender(result), std::nullopt);
  result.gender = "M";
  EXPECT_EQ(riderGender(result), RiderGender::man);
}

}  // namespace
}  // namespace tavik
