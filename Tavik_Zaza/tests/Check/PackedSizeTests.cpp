#include "Tavik_Zaza/Check/PackedSize.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "CheckFixtures.h"
#include "TavikCore/Container/MapZip.h"
#include "TavikCore/tests/BenchFolder.h"

namespace tavik {
namespace {

using checktest::files;

std::int64_t written(const FileSet& files) {
  return static_cast<std::int64_t>(MapZip::write(MapFiles::plain(files)).size());
}

Bytes randomBytes(std::size_t size) {
  std::mt19937 random(3);
  Bytes bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

TEST(PackedSize, TheSizeTheZipWriterWrites) {
  const FileSet cases[] = {
      {},
      files({{"map.json", "{}"}}),
      files({{"empty.json", ""}, {"map.json", std::string(10'000, 'a')}}),
      checktest::withBytes(files({{"map.json", "{\"name\":\"x\"}"}}), "textures/noise.png",
                           randomBytes(5000)),
      MapFiles::shared(bench::benchFolderFiles(1.0 / 256)),
  };
  for (const auto& map : cases) {
    EXPECT_EQ(PackedSize::of(map), written(map)) << map.size() << " files";
    EXPECT_EQ(PackedSize::of(map), written(map)) << "remembered";
  }
}

TEST(PackedSize, AfterAnEditOnlyTheNewBytesCount) {
  auto map = files({{"map.json", std::string(4000, 'a')}, {"theme.json", std::string(3000, 'b')}});
  ASSERT_EQ(PackedSize::of(map), written(map));
  map["map.json"] = share(randomBytes(4000));
  EXPECT_EQ(PackedSize::of(map), written(map));
  map["map.json"] = share(std::string_view("{}"));
  EXPECT_EQ(PackedSize::of(map), written(map));
}

// Analyses of several projects run on background threads at once; they
// share what is remembered about stored sizes.
TEST(PackedSize, FromManyThreadsAtOnce) {
  auto map = MapFiles::shared(bench::benchFolderFiles(1.0 / 512));
  const auto expected = written(map);
  std::vector<std::optional<std::int64_t>> sizes(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < sizes.size(); ++i)
    threads.emplace_back([&, i] {
      FileSet own = map;
      if (i % 2) own["map.json"] = share(std::string_view("{\"id\":\"x\"}"));
      sizes[i] = PackedSize::of(own) == written(own) ? PackedSize::of(map) : std::nullopt;
    });
  for (auto& thread : threads) thread.join();
  for (const auto& size : sizes) EXPECT_EQ(size, expected);
}

TEST(PackedSize, NothingForFilesTheWriterRefuses) {
  for (auto name : {"caf\u00E9.json", "a//b.json", "../x.json", "/abs.json", "back\\slash.json"})
    EXPECT_EQ(PackedSize::of(files({{name, "{}"}})), std::nullopt) << name;
}

}  // namespace
}  // namespace tavik
