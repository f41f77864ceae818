#include "TavikCore/Workouts/VirtualGears.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {
namespace {

struct MemoryDefaults : IntegerDefaults {
  std::map<std::string, std::int64_t, std::less<>> values;
  std::optional<std::int64_t> integer(std::string_view key) const override {
    auto found = values.find(key);
    return found == values.end() ? std::nullopt : std::optional(found->second);
  }
  void setInteger(std::string_view key, std::int64_t value) override { values[std::string(key)] = value; }
};

TEST(VirtualGears, DevelopmentTable) {
  const double expected[] = {2.100, 2.261, 2.434, 2.621, 2.822, 3.038, 3.271, 3.521, 3.791, 4.082, 4.394,
                             4.731, 5.094, 5.484, 5.904, 6.357, 6.844, 7.368, 7.933, 8.541, 9.195, 9.900};
  for (int i = 0; i < 22; ++i) EXPECT_NEAR(VirtualGears::development()[i], expected[i], 0.0005) << i;
}

TEST(VirtualGears, SpeedAndPower) {
  VirtualGears g;
  EXPECT_NEAR(g.speed(90), 6.59, 0.005);
  EXPECT_NEAR(g.target(90, 0, 75, 1, 30, 1500), 77.9, 0.1);
  EXPECT_EQ(g.target(0, 0, 75, 1, 30, 1500), 30);
  EXPECT_EQ(g.target(4, 0, 75, 1, 30, 1500), 30);  // 0.29 m/s is hardly pedalling
  VirtualGears top{22};
  EXPECT_EQ(top.target(90, 20, 85, 1, 30, 1500), 1500);
  EXPECT_EQ(g.target(90, 0, 75, 1, 200, 100), 100);  // the ceiling wins
  VirtualGears beyond = VirtualGears::fromJSON(JSONValue::parse(R"({"gear": 30})"));
  EXPECT_EQ(beyond.gear, 30);
  EXPECT_EQ(beyond.speed(60), VirtualGears::development()[21]);
  EXPECT_EQ(VirtualGears{-5}.speed(60), VirtualGears::development()[0]);
}

TEST(VirtualGears, Shifting) {
  VirtualGears g{22};
  g.up();
  EXPECT_EQ(g.gear, 22);
  EXPECT_TRUE(g.isHardest());
  g.gear = 1;
  g.down();
  EXPECT_EQ(g.gear, 1);
  EXPECT_TRUE(g.isEasiest());
  g.gear = 11;
  g.shift(-30);
  EXPECT_EQ(g.gear, 1);
  g.gear = 11;
  g.shift(30);
  EXPECT_EQ(g.gear, 22);
  g.shift(std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(g.gear, 22);
  EXPECT_EQ(g.title(), "22");
  EXPECT_EQ(VirtualGears::direction(3, 8), 1);
  EXPECT_FALSE(VirtualGears::direction(8, 4));
  EXPECT_EQ(VirtualGears::direction(9, 4), -1);
}

TEST(VirtualGears, RememberedAndStored) {
  MemoryDefaults defaults;
  EXPECT_EQ(VirtualGears::saved(defaults), 11);
  VirtualGears::save(defaults, 40);
  EXPECT_EQ(defaults.values["tavik.gear"], 40);
  EXPECT_EQ(VirtualGears::saved(defaults), 22);
  VirtualGears::save(defaults, 0);
  EXPECT_EQ(VirtualGears::saved(defaults), 1);
  EXPECT_EQ(VirtualGears{7}.toJSON(), JSONValue::parse(R"({"gear": 7})"));
  EXPECT_THROW(VirtualGears::fromJSON(JSONValue::parse("{}")), MapDecodeError);
  EXPECT_THROW(VirtualGears::fromJSON(JSONValue::parse(R"({"gear": "3"})")), MapDecodeError);
}

}  // namespace
}  // namespace tavik
