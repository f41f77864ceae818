#include "Tavik_Zaza/Check/PackedSize.h"

#include <gtest/gtest.h>

#include <random>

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

TEST(PackedSize, NothingForFilesTheWriterRefuses) {
  for (auto name : {"caf\u00E9.json", "a//b.json", "../x.json", "/abs.json", "back\\slash.json"})
    EXPECT_EQ(PackedSize::of(files({{name, "{}"}})), std::nullopt) << name;
}

}  // namespace
}  // namespace tavik
