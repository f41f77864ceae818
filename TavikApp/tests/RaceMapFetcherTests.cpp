#include <gtest/gtest.h>

#include "MakerHost.h"
#include "TavikApp/Web/RaceMapFetcher.h"

namespace tavik {
namespace {

std::vector<std::size_t> chunkSizes(RaceMapDownload::Response& response) {
  std::vector<std::size_t> sizes;
  while (auto chunk = response.next()) sizes.push_back(chunk->size());
  EXPECT_FALSE(response.next());  // after the end, nothing again
  return sizes;
}

TEST(RaceMapFetcher, WholeChunksOverHttps) {
  test::MakerHost host;
  httplib::Headers seen;
  host.server().Get(R"(/map/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
    seen = req.headers;
    res.set_content(std::string(std::stoul(req.matches[1]), 'm'), "application/octet-stream");
  });
  host.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  host.start();
  const auto fetch = RaceMapFetcher::make(std::make_shared<HttpClient>(host.client()));
  const HttpCancel never;

  auto exact = fetch("https://maker.test/map/65536", never);
  EXPECT_EQ(exact.status, 200);
  EXPECT_EQ(exact.declaredLength, 65'536);
  EXPECT_EQ(chunkSizes(exact), (std::vector<std::size_t>{65'536}));
  EXPECT_EQ(seen.find("User-Agent")->second, "Tavik");
  EXPECT_EQ(seen.count("Accept"), 0u);

  auto over = fetch("https://maker.test/map/65537", never);
  EXPECT_EQ(chunkSizes(over), (std::vector<std::size_t>{65'536, 1}));
  auto empty = fetch("https://maker.test/map/0", never);
  EXPECT_EQ(empty.declaredLength, 0);
  EXPECT_TRUE(chunkSizes(empty).empty());
  auto missing = fetch("https://maker.test/missing", never);
  EXPECT_EQ(missing.status, 404);
  missing.cancel();
}

TEST(RaceMapFetcher, RegroupsUnevenPieces) {
  std::vector<Bytes> pieces{Bytes(40'000, 1), Bytes(40'000, 2), Bytes(10, 3)};
  RaceMapDownload::Response response;
  response.next = [&, i = std::size_t(0)]() mutable -> std::optional<Bytes> {
    if (i == pieces.size()) return std::nullopt;
    return pieces[i++];
  };
  auto chunked = RaceMapFetcher::chunked(response);
  auto first = chunked.next();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->size(), 65'536u);
  EXPECT_EQ((*first)[39'999], 1);
  EXPECT_EQ((*first)[40'000], 2);
  EXPECT_EQ(chunked.next()->size(), 80'010u - 65'536u);
  EXPECT_FALSE(chunked.next());
}

}  // namespace
}  // namespace tavik
