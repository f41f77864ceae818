#include <gtest/gtest.h>

#include "TavikCore/Books/ChartBook.h"
#include "TavikCore/Books/JPEGHeader.h"
#include "TavikCore/tests/Books/BookTestSupport.h"

namespace tavik {
namespace {

void append16(Bytes& b, std::size_t n) {
  b.push_back(static_cast<std::uint8_t>(n >> 8));
  b.push_back(static_cast<std::uint8_t>(n));
}

Bytes png(std::uint32_t width, std::uint32_t height) {
  Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  appendBE(b, width);
  appendBE(b, height);
  b.insert(b.end(), {8, 6, 0, 0, 0});
  return b;
}

// FF D8, an APP0 segment of `app0` payload bytes, then a frame header of the
// given marker, and the start of a scan.
Bytes jpeg(std::size_t width, std::size_t height, std::uint8_t frame = 0xC0, std::size_t app0 = 14) {
  Bytes b = {0xFF, 0xD8, 0xFF, 0xE0};
  append16(b, app0 + 2);
  b.resize(b.size() + app0, 'J');
  b.insert(b.end(), {0xFF, frame, 0x00, 0x11, 0x08});
  append16(b, height);
  append16(b, width);
  b.insert(b.end(), {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
  b.insert(b.end(), {0xFF, 0xDA, 0x00, 0x02});
  return b;
}

TEST(JPEGHeader, WalksMarkersToTheSequentialFrame) {
  // The worked example: APP0 of length 16, then FF C0 00 11 08 01 00 01 00.
  EXPECT_EQ(JPEGHeader::size(jpeg(256, 256)), (PictureSize{256, 256}));
  EXPECT_EQ(JPEGHeader::size(jpeg(300, 200, 0xC1)), (PictureSize{300, 200}));
  // Fill bytes and length-less markers before the frame are stepped over.
  Bytes filled = {0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0x01, 0xFF, 0xD3};
  const Bytes rest = jpeg(640, 480);
  filled.insert(filled.end(), rest.begin() + 2, rest.end());
  EXPECT_EQ(JPEGHeader::size(filled), (PictureSize{640, 480}));

  Bytes lateFrame = jpeg(512, 512, 0xC0, 0);
  Bytes padding = {0xFF, 0xD8};
  // Segments of 65,535 bytes until the frame sits past the first MiB.
  while (padding.size() < JPEGHeader::scanBytes) {
    padding.insert(padding.end(), {0xFF, 0xE1, 0xFF, 0xFF});
    padding.resize(padding.size() + 65'533, 0);
  }
  padding.insert(padding.end(), lateFrame.begin() + 2, lateFrame.end());

  Bytes truncated = jpeg(256, 256);
  truncated.resize(28);  // the frame's width cut off
  Bytes shortLength = jpeg(256, 256);
  shortLength[5] = 1;  // APP0 claims a length of 1
  for (const auto& [name, bytes] : std::vector<std::pair<std::string, Bytes>>{
           {"empty", {}},
           {"four bytes", {0xFF, 0xD8, 0xFF, 0xC0}},
           {"no start of image", png(256, 256)},
           {"progressive", jpeg(256, 256, 0xC2)},
           {"lossless", jpeg(256, 256, 0xC3)},
           {"zero width", jpeg(0, 256)},
           {"zero height", jpeg(256, 0)},
           {"frame cut short", truncated},
           {"length below 2", shortLength},
           {"frame past the first MiB", padding},
           {"scan first", {0xFF, 0xD8, 0xFF, 0xDA, 0, 2, 0xFF, 0xC0, 0, 17, 8, 1, 0, 1, 0}},
           {"not a marker", {0xFF, 0xD8, 0x00, 0xC0, 0, 17, 8, 1, 0, 1, 0}},
       })
    EXPECT_EQ(JPEGHeader::size(bytes), std::nullopt) << name;
}

TEST(ChartBook, PictureProblems) {
  const std::string sizeRule = " px: a chart's picture is square, 256\u20134096 px a side";
  struct Case {
    Bytes bytes;
    std::string name;
    std::optional<std::string> problem;
  };
  for (const auto& c : std::vector<Case>{
           {png(512, 512), "chart.png", std::nullopt},
           {png(256, 256), "chart.png", std::nullopt},
           {png(4096, 4096), "chart.png", std::nullopt},
           {jpeg(4096, 4096), "chart.jpg", std::nullopt},
           {png(255, 255), "chart.png", "is 255\u00d7255" + sizeRule},
           {png(4097, 4097), "chart.png", "is 4097\u00d74097" + sizeRule},
           {jpeg(300, 200), "chart.jpg", "is 300\u00d7200" + sizeRule},
           {jpeg(256, 256, 0xC2), "chart.jpg", "isn't a JPEG (or is a progressive one)"},
           {jpeg(256, 256), "chart.png", "isn't a PNG"},
           {png(256, 256), "chart.jpg", "isn't a JPEG (or is a progressive one)"},
       })
    EXPECT_EQ(ChartBook::pictureProblem(c.bytes, c.name), c.problem) << c.name;
}

TEST(ChartBookCheck, TestsThePictureAndTheKindsItNames) {
  const Bytes square = png(512, 512);
  const Bytes wide = jpeg(300, 200);
  const std::string pictured = R"({"title": "Isle", "picture": "chart.png"})";
  const std::optional<ChartBook::Kinds> none;

  auto fine = ChartBook::check(asBytes(pictured), {{"chart.png", square}}, false, none, none);
  ASSERT_TRUE(fine.book);
  EXPECT_TRUE(fine.issues.empty());

  auto bad = ChartBook::check(asBytes(R"({"title": "Isle", "picture": "chart.jpg"})"), {{"chart.jpg", wide}},
                              true, none, none);
  EXPECT_EQ(bad.issues,
            (std::vector<MapIssue>{MapIssue::error(
                "chart.jpg", "is 300\u00d7200 px: a chart's picture is square, 256\u20134096 px a side")}));

  auto missing = ChartBook::check(asBytes(pictured), {{"chart.jpg", wide}}, true, none, none);
  EXPECT_EQ(missing.issues,
            (std::vector<MapIssue>{
                MapIssue::error("chart.json picture", "chart.png isn't in the map"),
                MapIssue::warning("chart.jpg", "isn't used: chart.json's picture doesn't name it")}));

  // An unnamed picture only draws the warning, whatever its bytes.
  const Bytes junk = {1, 2, 3};
  auto unnamed = ChartBook::check(asBytes(R"({"title": "Isle", "painted": true})"),
                                  {{"chart.png", junk}, {"chart.jpg", junk}}, false, none, none);
  EXPECT_EQ(unnamed.issues,
            (std::vector<MapIssue>{
                MapIssue::warning("chart.png", "isn't used: chart.json's picture doesn't name it"),
                MapIssue::warning("chart.jpg", "isn't used: chart.json's picture doesn't name it"),
                MapIssue::warning("chart.json painted",
                                  "the painter needs a road network (world.network), which this "
                                  "map hasn't got: the map has no drawn map")}));

  auto both = ChartBook::check(asBytes(R"({"title": "Isle", "painted": true, "picture": "chart.png"})"),
                               {{"chart.png", square}}, false, none, none);
  EXPECT_EQ(both.issues, (std::vector<MapIssue>{MapIssue::warning(
                             "chart.json painted",
                             "the painter needs a road network (world.network), which this map "
                             "hasn't got: the picture is drawn instead")}));
  EXPECT_TRUE(ChartBook::check(asBytes(R"({"title": "Isle", "painted": true})"), {}, true, none, none)
                  .issues.empty());
}

TEST(ChartBookCheck, WarnsAboutKindsTheMapDoesNotDefine) {
  const std::string json = R"({"title": "Isle", "painted": true, "landmarks": {"mill": {}, "castle": {}},
                               "squares": ["town", "hamlet", "city"]})";
  auto known =
      ChartBook::check(asBytes(json), {}, true, ChartBook::Kinds{"castle"}, ChartBook::Kinds{"hamlet"});
  EXPECT_EQ(known.issues,
            (std::vector<MapIssue>{
                MapIssue::warning("chart.json landmarks.mill",
                                  "isn't a kind of landmark in landmarks.json: it's never drawn"),
                MapIssue::warning("chart.json squares",
                                  "\u201ctown\u201d isn't a kind of village in villages.json"),
                MapIssue::warning("chart.json squares",
                                  "\u201ccity\u201d isn't a kind of village in villages.json")}));
  auto without = ChartBook::check(asBytes(json), {}, true, std::nullopt, std::nullopt);
  ASSERT_EQ(without.issues.size(), 4u);
  EXPECT_EQ(without.issues[0], MapIssue::warning("chart.json landmarks",
                                                 "the map has no landmarks.json, so these are never drawn"));
  EXPECT_EQ(without.issues[2].message, "\u201chamlet\u201d isn't a kind of village in villages.json");
}

TEST(ChartBookCheck, ABookThatDoesNotReadIsOneError) {
  auto untitled = ChartBook::check(asBytes(R"({"painted": true})"), {}, true, std::nullopt, std::nullopt);
  EXPECT_FALSE(untitled.book);
  EXPECT_EQ(untitled.issues,
            std::vector<MapIssue>{MapIssue::error("chart.json title", "is missing (it's required)")});
  auto big = ChartBook::check(asBytes(paddedTo("{}", 262'145)), {}, true, std::nullopt, std::nullopt);
  EXPECT_EQ(big.issues, std::vector<MapIssue>{
                            MapIssue::error("chart.json", "chart.json is 262145 bytes; it may be 262144")});
}

}  // namespace
}  // namespace tavik
