#include "Tavik_Zaza/OSM/OBJText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Tavik_Zaza/OSM/JSONLike.h"

namespace tavik {
namespace {

TEST(OBJTextNumbers, RoundHalvesAwayAndDropTrailingZeros) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {1.5, 2, "1.5"},        {2.0, 2, "2"},
      {-0.004, 2, "0"},       {0.05, 2, "0.05"},
      {0.125, 2, "0.13"},     {-3.25, 2, "-3.25"},
      {0.7, 3, "0.7"},        {1.0 / 3, 4, "0.3333"},
      {100, 2, "100"},        {12.5, 0, "13"},
      {-12.5, 0, "-13"},      {0, 3, "0"},
      {-0.0, 2, "0"},         {1005.0, 2, "1005"},
      {-0.05, 2, "-0.05"},    {std::numeric_limits<double>::infinity(), 2, "0"},
      {std::nan(""), 4, "0"}, {1e300, 0, "9223372036854775808"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OBJText::n(c.value, c.decimals), c.text) << c.value << " @" << c.decimals;
}

TEST(OBJTextMesh, WritesVerticesCoordinatesMaterialAndOffsetFaces) {
  OBJText obj({"first", "second"});
  EXPECT_EQ(obj.text, "# first\n# second\n");
  obj.vertexCount = 10;
  std::vector<OBJText::Triple> square = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1.125}, {0, 0, 1}};
  obj.mesh("wall", square, {}, {}, {0, 1, 2, 0, 2, 3});
  EXPECT_EQ(obj.text,
            "# first\n# second\n"
            "v 0 0 0 1 1 1\nv 1 0 0 1 1 1\nv 1 0 1.13 1 1 1\nv 0 0 1 1 1 1\n"
            "vt 0 0\nvt 0 0\nvt 0 0\nvt 0 0\n"
            "usemtl wall\n"
            "f 11/11 12/12 13/13\nf 11/11 13/13 14/14\n");
  EXPECT_EQ(obj.vertexCount, 14);
  EXPECT_EQ(obj.triangleCount, 2);

  // The same material again writes no usemtl; after a part it is written again.
  obj.mesh("wall", {{0, 1, 0}, {1, 1, 0}, {0, 1, 1}}, {{0.5, 0.25, 1}}, {{0.12345, 1}}, {0, 1, 2, 7});
  EXPECT_EQ(obj.text.find("usemtl", obj.text.find("v 0 1 0")), std::string::npos);
  EXPECT_NE(obj.text.find("v 0 1 0 0.5 0.25 1\nv 1 1 0 1 1 1\n"), std::string::npos);
  EXPECT_NE(obj.text.find("vt 0.1235 1\nvt 0 0\n"), std::string::npos);
  EXPECT_EQ(obj.triangleCount, 3);  // the trailing incomplete group is ignored
  obj.part("stand-3", OBJText::Triple{1.234, 0, -5});
  EXPECT_TRUE(obj.text.ends_with("o stand-3\n# pivot 1.23 0 -5\n"));
  EXPECT_TRUE(obj.material.empty());
  obj.mesh("wall", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {}, {}, {0, 1, 2});
  EXPECT_TRUE(obj.text.ends_with("usemtl wall\nf 18/18 19/19 20/20\n"));

  // Nothing for no positions or fewer than three indices.
  std::string before = obj.text;
  obj.mesh("roof", {}, {}, {}, {0, 1, 2});
  obj.mesh("roof", square, {}, {}, {0, 1});
  EXPECT_EQ(obj.text, before);
  EXPECT_EQ(obj.vertexCount, 20);
}

TEST(OSMColour, ReadsCodesAndNames) {
  EXPECT_EQ(OSMColour::parse(" #ABC "), OSMColour::rgb(0xAABBCC));
  EXPECT_EQ(OSMColour::parse("#a0b1c2"), OSMColour::rgb(0xA0B1C2));
  EXPECT_EQ(OSMColour::parse("Dark Green"), OSMColour::rgb(0x4A6A4A));
  EXPECT_EQ(OSMColour::parse("darkgreen"), OSMColour::rgb(0x4A6A4A));
  EXPECT_EQ(OSMColour::parse("Light Grey"), OSMColour::rgb(0xC8C8C4));
  for (const char* bad : {"#abcd", "rgb(1,2,3)", "#ggg", "", "   ", "#", "mauve", "#+12345"})
    EXPECT_EQ(OSMColour::parse(bad), std::nullopt) << bad;
  EXPECT_EQ(OSMColour::parse(std::nullopt), std::nullopt);
  auto c = OSMColour::rgb(0xFF8000);
  EXPECT_DOUBLE_EQ(c[0], 1);
  EXPECT_DOUBLE_EQ(c[1], 128.0 / 255);
  EXPECT_DOUBLE_EQ(c[2], 0);
}

TEST(JSONLike, WritesOneLineInAFixedLayout) {
  EXPECT_EQ(JSONLike("a \"b\"\n").text(), R"("a \"b\"\n")");
  EXPECT_EQ(JSONLike("tab\there\\").text(), R"("tab\u0009here\\")");
  EXPECT_EQ(JSONLike("é/x").text(), "\"é/x\"");
  struct Case {
    double n;
    const char* text;
  } numbers[] = {{12.0, "12"},  {0.1, "0.1"},    {1.23456, "1.2346"},
                 {2.5, "2.5"},  {-0.00001, "0"}, {std::nan(""), "0"},
                 {-0.0, "0"},   {-3, "-3"},      {999999999999999, "999999999999999"},
                 {-2.5e-5, "0"}};
  for (const auto& c : numbers) EXPECT_EQ(JSONLike(c.n).text(), c.text) << c.n;
  EXPECT_EQ(JSONLike::pt({12.34, -40.56}).text(), "[12.3, -40.6]");
  EXPECT_EQ(JSONLike::pt({105.04, 45}).text(), "[105, 45]");
  EXPECT_EQ(JSONLike(JSONLike::List{}).text(), "[]");
  EXPECT_EQ(JSONLike(JSONLike::Object{}).text(), "{  }");
  EXPECT_EQ(JSONLike({{"model", "base:pine"}, {"yaw", 211}}).text(),
            R"({ "model": "base:pine", "yaw": 211 })");
  EXPECT_EQ(JSONLike({{"yaw", 211}, {"model", "base:pine"}}).text(),
            R"({ "yaw": 211, "model": "base:pine" })");
  EXPECT_EQ(JSONLike(JSONLike::List{true, false, JSONLike::List{1, 2.5}}).text(), "[true, false, [1, 2.5]]");
}

}  // namespace
}  // namespace tavik
