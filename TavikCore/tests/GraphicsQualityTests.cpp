#include "TavikCore/Settings/GraphicsQuality.h"

#include <gtest/gtest.h>

#include <set>

namespace tavik {
namespace {

using G = GraphicsQuality;

struct FakeDevice : GraphicsDevice {
  FakeDevice(std::string name, std::set<int> families, bool lowPower = false)
      : name_(std::move(name)), families_(std::move(families)), lowPower_(lowPower) {}
  std::string name() const override { return name_; }
  bool supportsFamily(int family) const override { return families_.contains(family); }
  bool isLowPower() const override { return lowPower_; }
  std::string name_;
  std::set<int> families_;
  bool lowPower_;
};

GraphicsAdvice advice(FakeDevice device, std::uint64_t memory = 16'000'000'000) {
  return GraphicsAdvice(std::make_shared<FakeDevice>(std::move(device)), memory);
}

TEST(GraphicsQualityTests, WithoutADeviceTheAdviceIsModerate) {
  const GraphicsAdvice plenty(nullptr, 1ull << 40);
  for (const GraphicsAdvice* none : {&GraphicsAdvice::shared(), &plenty}) {
    EXPECT_EQ(none->recommended(), G::balanced);
    EXPECT_FALSE(none->ultraCapable());
    EXPECT_EQ(none->offered(), (std::vector<G>{G::spectacular, G::balanced, G::smooth}));
    EXPECT_EQ(none->deviceDescription(), "this Mac");
    EXPECT_EQ(none->recommendationReason(),
              "Detailed needs an A15, M1 or newer chip to hold a steady frame rate.");
  }
}

TEST(GraphicsQualityTests, RecommendsByFamilyNameMemoryAndPower) {
  struct Case {
    const char* what;
    GraphicsAdvice advice;
    G expected;
  };
  const Case cases[] = {
      {"newest with enough memory", advice({"Chip", {9, 8}}, 7'500'000'000), G::ultra},
      {"newest one byte short", advice({"Chip", {9, 8}}, 7'499'999'999), G::spectacular},
      {"A15 era", advice({"Chip", {8, 7}}), G::spectacular},
      {"A14 era without M", advice({"Apple A14 GPU", {7}}), G::balanced},
      {"named M1, old families", advice({"Apple M1", {}}, 0), G::spectacular},
      {"older and low power", advice({"Old", {}, true}), G::smooth},
      {"older, not low power", advice({"Old", {}, false}), G::balanced},
  };
  for (const Case& c : cases) EXPECT_EQ(c.advice.recommended(), c.expected) << c.what;
  EXPECT_EQ(cases[1].advice.offered().size(), 4u);
  EXPECT_TRUE(cases[1].advice.ultraCapable());
  EXPECT_EQ(cases[0].advice.recommendationReason(),
            "Its chip is one of the newest: it draws the most detail at a steady frame rate.");
  EXPECT_EQ(cases[5].advice.recommendationReason(),
            "Its chip is from before the A14: Basic keeps the frame rate steady.");
}

TEST(GraphicsQualityTests, DeviceDescriptionDropsGPU) {
  EXPECT_EQ(advice({"Apple M2 Max GPU", {8}}).deviceDescription(), "this Mac (Apple M2 Max)");
  EXPECT_EQ(advice({"A GPU GPU card", {8}}).deviceDescription(), "this Mac (A card)");
}

TEST(GraphicsQualityTests, LevelsTextsAndStoredForms) {
  EXPECT_EQ(lower(lower(G::ultra)), G::balanced);
  EXPECT_EQ(lower(G::smooth), G::smooth);
  EXPECT_EQ(rawValue(G::balanced), "batterySaver");
  EXPECT_EQ(fromRawValue<G>("batterySaver"), G::balanced);
  EXPECT_EQ(fromRawValue<G>("balanced"), std::nullopt);
  EXPECT_EQ(allCases<G>(), (std::array<G, 4>{G::ultra, G::spectacular, G::balanced, G::smooth}));
  EXPECT_EQ(title(G::spectacular), "Detailed");
  EXPECT_EQ(title(G::smooth), "Basic");
  EXPECT_EQ(facts(G::spectacular),
            "full resolution, anti-aliasing, sun shadows, glow and film effects, scenery out to 2.7 km");
  EXPECT_EQ(readEnum<G>(JSONValue::string("smooth"), "graphics"), G::smooth);
  EXPECT_THROW(readEnum<G>(JSONValue::string("balanced"), "graphics"), MapDecodeError);
}

}  // namespace
}  // namespace tavik
