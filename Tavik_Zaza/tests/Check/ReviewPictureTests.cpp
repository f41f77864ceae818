#include "Tavik_Zaza/Check/ReviewPicture.h"

#include <gtest/gtest.h>

#include "CheckFixtures.h"

namespace tavik {
namespace {

using checktest::files;
using checktest::png;
using checktest::withBytes;
using Kind = ReviewPicture::Kind;

// A JPEG's start and its frame header: 64 by 32 pixels.
Bytes jpeg() {
  return {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x20, 0x00, 0x40, 0x03,
          0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9};
}

std::vector<std::string> paths(const std::vector<ReviewPicture>& pictures) {
  std::vector<std::string> out;
  for (const auto& picture : pictures) out.push_back(picture.path);
  return out;
}

const ReviewPicture& at(const std::vector<ReviewPicture>& pictures, const std::string& path) {
  for (const auto& picture : pictures)
    if (picture.path == path) return picture;
  throw std::runtime_error("no picture " + path);
}

TEST(ReviewPicture, ListedByKindThenPathWithHeaderSizes) {
  FileSet map;
  for (auto path : {"textures/b.png", "textures/a.png", "preview.png", "heights.png", "chart.png"})
    map = withBytes(map, path, png(8, 4));
  map = withBytes(map, "billboards/sign.jpg", jpeg());
  map = withBytes(map, "models/tree.obj", toBytes("v 0 0 0\n"));
  map = withBytes(map, "notes.png", png(2, 2));  // not a file a map may hold
  auto pictures = ReviewPicture::all(map);
  EXPECT_EQ(paths(pictures),
            (std::vector<std::string>{"preview.png", "chart.png", "textures/a.png", "textures/b.png",
                                      "billboards/sign.jpg", "heights.png"}));
  std::vector<Kind> kinds;
  for (const auto& picture : pictures) kinds.push_back(picture.kind);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::card, Kind::chart, Kind::texture, Kind::texture, Kind::billboard,
                                      Kind::heights}));
  const auto& board = at(pictures, "billboards/sign.jpg");
  EXPECT_EQ(board.width, 64);
  EXPECT_EQ(board.height, 32);
  EXPECT_EQ(board.bytes, static_cast<std::int64_t>(jpeg().size()));
  EXPECT_EQ(at(pictures, "preview.png").usedIn, std::vector<std::string>{"The map's card in Tavik"});
  EXPECT_EQ(at(pictures, "heights.png").usedIn, std::vector<std::string>{"map.json"});
  EXPECT_EQ(at(pictures, "textures/a.png").width, 8);
  EXPECT_EQ(at(pictures, "textures/a.png").height, 4);
}

TEST(ReviewPicture, UsesAreJSONFilesNamingThePictureFileExactly) {
  auto map = files({{"theme.json", R"({"ground":{"texture":"grass.png"},"other":"road.png"})"},
                    {"props.json", R"({"props":[{"image":"grass.png"},{"image":"road.PNG"}]})"},
                    {"villages.json", R"({"texture":"textures/road.png"})"},
                    {"signs.json", R"({"areas":{"sign.jpg":"x"}})"},
                    {"signatures.json", R"({"x":"grass.png","y":"moss.png"})"},
                    {"landmarks.json", R"({"broken":)"},
                    {"chart.json", "{}"}});
  for (auto path :
       {"textures/grass.png", "textures/road.png", "textures/moss.png", "billboards/sign.jpg", "chart.jpg"})
    map = withBytes(map, path, png(2, 2));
  auto pictures = ReviewPicture::all(map);
  EXPECT_EQ(at(pictures, "textures/grass.png").usedIn,
            (std::vector<std::string>{"props.json", "theme.json"}));
  // Named with its folder, or in other letters, is no use; the theme still uses it.
  EXPECT_EQ(at(pictures, "textures/road.png").usedIn, std::vector<std::string>{"theme.json"});
  EXPECT_TRUE(at(pictures, "textures/moss.png").usedIn.empty());
  // A street name of the signs book counts as a text too.
  EXPECT_EQ(at(pictures, "billboards/sign.jpg").usedIn, std::vector<std::string>{"signs.json"});
  EXPECT_EQ(at(pictures, "chart.jpg").usedIn, std::vector<std::string>{"chart.json"});
  map.erase("chart.json");
  EXPECT_TRUE(at(ReviewPicture::all(map), "chart.jpg").usedIn.empty());
}

TEST(ReviewPicture, UnreadableHeadersAreListedWithoutSides) {
  auto truncated = png(16, 16);
  truncated.resize(20);
  auto pictures =
      ReviewPicture::all(withBytes(files({{"textures/x.png", "not a picture"}}), "preview.png", truncated));
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0].width, 0);
  EXPECT_EQ(pictures[0].height, 0);
  EXPECT_EQ(pictures[0].bytes, 20);
  EXPECT_EQ(pictures[1].width, 0);
  EXPECT_EQ(pictures[1].bytes, 13);
}

TEST(ReviewPicture, KindTitles) {
  for (auto kind : {Kind::card, Kind::chart, Kind::texture, Kind::billboard, Kind::heights})
    EXPECT_EQ(ReviewPicture::kindFromRaw(ReviewPicture::rawValue(kind)), kind);
  EXPECT_EQ(ReviewPicture::rawValue(Kind::card), "The map's card");
  EXPECT_EQ(ReviewPicture::rawValue(Kind::heights), "The ground's heights");
  EXPECT_EQ(ReviewPicture::kindFromRaw("texture"), std::nullopt);
}

}  // namespace
}  // namespace tavik
