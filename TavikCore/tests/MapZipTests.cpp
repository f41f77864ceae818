#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "TavikCore/tests/ZipFixture.h"

namespace tavik {
namespace {

using testing::deflated;
using testing::stored;
using testing::ZipEntry;
using testing::ZipFixture;

std::string refusal(const Bytes& archive, const MapZip::Limits& limits = MapZip::Limits::standard) {
  try {
    MapZip::read(archive, limits);
  } catch (const MapZip::ZipError& e) {
    return e.message();
  }
  return "(read)";
}

Bytes randomBytes(std::size_t n, unsigned seed = 1) {
  std::mt19937 gen(seed);
  Bytes out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(gen());
  return out;
}

TEST(MapZipDeflate, InflatesOnlyToTheExactLength) {
  Bytes text = toBytes(std::string(5000, 'a') + "map");
  auto packed = MapPackage::deflate(text);
  ASSERT_TRUE(packed);
  EXPECT_EQ(MapPackage::inflate(*packed, 5003), text);
  EXPECT_FALSE(MapPackage::inflate(*packed, 5002));
  EXPECT_FALSE(MapPackage::inflate(*packed, 5004));
  EXPECT_FALSE(MapPackage::inflate(*packed, 0));
  EXPECT_FALSE(MapPackage::inflate(ByteView(*packed).first(packed->size() - 2), 5003));
  EXPECT_FALSE(MapPackage::inflate(toBytes("not deflate at all"), 18));
  Bytes trailing = *packed;
  trailing.push_back(0);
  EXPECT_FALSE(MapPackage::inflate(trailing, 5003));
  EXPECT_FALSE(MapPackage::deflate({}));
  EXPECT_FALSE(MapPackage::inflate({}, 1));
}

TEST(MapZipCRC, MatchesTheStandardCheckValue) {
  EXPECT_EQ(MapZip::crc32({}), 0u);
  EXPECT_EQ(MapZip::crc32(asBytes("123456789")), 0xCBF43926u);
}

TEST(MapZipWriter, EmptyArchiveIsTheEndRecordAlone) {
  Bytes expected = {0x50, 0x4B, 0x05, 0x06};
  expected.resize(22, 0);
  EXPECT_EQ(MapZip::write({}), expected);
  EXPECT_TRUE(MapZip::read(expected).empty());
  EXPECT_TRUE(MapZip::looksLikeZip(expected));
}

TEST(MapZipWriter, SortsNamesAndDeflatesOnlyWhenSmaller) {
  MapZip::Files files{
      {"b", toBytes("some bytes")}, {"a", {}}, {"zeros", Bytes(1000, 0)}, {"noise", randomBytes(500)}};
  Bytes zip = MapZip::write(files);
  EXPECT_TRUE(MapZip::looksLikeZip(zip));
  // Local headers in name order; method at offset 8.
  std::vector<std::pair<std::string, int>> seen;
  std::size_t at = 0;
  while (readBE<std::uint32_t>(zip, at) == 0x504B0304) {
    std::size_t nameLength = zip[at + 26] | zip[at + 27] << 8;
    std::size_t stored = zip[at + 18] | zip[at + 19] << 8 | zip[at + 20] << 16;
    seen.emplace_back(std::string(asText(ByteView(zip).subspan(at + 30, nameLength))), zip[at + 8]);
    EXPECT_EQ(zip[at + 12], 0x21);  // 1 January 1980
    at += 30 + nameLength + stored;
  }
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"a", 0}, {"b", 0}, {"noise", 0}, {"zeros", 8}}));
  EXPECT_EQ(MapZip::read(zip), files);
  EXPECT_EQ(MapZip::write(files), zip);
}

TEST(MapZipWriter, RefusesWhatTheFormatCannotHold) {
  EXPECT_THROW(MapZip::write({{std::string(65536, 'a'), {}}}), std::length_error);
  MapZip::Files many;
  for (int i = 0; i < 65536; ++i) many.emplace(std::to_string(i), Bytes{});
  EXPECT_THROW(MapZip::write(many), std::length_error);
  many.erase(many.begin());
  EXPECT_EQ(
      MapZip::write(many).size(), 65535 * (30 + 46) + 22 + 2 * [&] {
        std::size_t names = 0;
        for (const auto& [name, bytes] : many) names += name.size();
        return names;
      }());
}

TEST(MapZipWriter, RoundTripsManyFiles) {
  MapZip::Files files;
  for (int i = 0; i < 40; ++i)
    files["models/m" + std::to_string(i) + ".obj"] =
        toBytes(std::string(i * 37, static_cast<char>('a' + i % 26)));
  files["map.json"] = randomBytes(3000, 9);
  EXPECT_EQ(MapZip::read(MapZip::write(files)), files);
}

TEST(MapZipReader, FindsTheEndRecordBehindAComment) {
  ZipFixture zip{{stored("map.json", "{}")}};
  zip.comment = Bytes(65535, 'c');
  EXPECT_EQ(MapZip::read(zip.build()).at("map.json"), toBytes("{}"));
  Bytes oneMore = zip.build();
  oneMore.push_back('c');
  EXPECT_EQ(refusal(oneMore), "this isn't a zip (no end of central directory record)");
}

TEST(MapZipReader, RefusesBrokenStructure) {
  auto with = [](auto change) {
    ZipFixture zip{{stored("map.json", "{}"), stored("theme.json", "{}")}};
    change(zip);
    return zip.build();
  };
  Bytes good = with([](ZipFixture&) {});
  auto patched = [&](std::size_t at, std::uint8_t value) {
    Bytes b = good;
    b[at] = value;
    return b;
  };
  std::size_t end = good.size() - 22;
  std::size_t dir =
      readBE<std::uint32_t>(Bytes{good[end + 19], good[end + 18], good[end + 17], good[end + 16]}, 0);
  Bytes zip64 = good;
  Bytes locator = {0x50, 0x4B, 0x06, 0x07};
  locator.resize(20, 0);
  zip64.insert(zip64.begin() + end, locator.begin(), locator.end());
  struct Case {
    Bytes archive;
    std::string message;
  };
  const Case cases[] = {
      {{}, "this isn't a zip (it's too short)"},
      {Bytes(21, 0), "this isn't a zip (it's too short)"},
      {Bytes(100, 0), "this isn't a zip (no end of central directory record)"},
      {zip64, "it's a zip64 file; maps are far smaller than that needs, so it isn't read"},
      {patched(end + 4, 1), "it's a zip split over several files, which isn't read"},
      {patched(end + 8, 1), "it's a zip split over several files, which isn't read"},
      {with([](ZipFixture& z) { z.totalOverride = 0xFFFF; }), "it's a zip64 file, which isn't read"},
      {patched(end + 12, good[end + 12] + 1),
       "the zip's central directory isn't where its end record says (bytes before or after it)"},
      {patched(dir, 0), "entry 1: its central directory record is damaged"},
      {patched(dir + 30, 0xFF), "entry 1: its central directory record runs past the directory"},
      {patched(dir + 34, 1), "entry 1: it's on another disk"},
      {with([](ZipFixture& z) { z.totalOverride = 1; }),
       "the central directory has bytes after its last record"},
      {with([](ZipFixture& z) {
         z.entries[1].name = "map.json";
         z.entries[1].localName = "map.json";
       }),
       "map.json appears twice"},
      {with([](ZipFixture& z) { z.prefix = toBytes("MZ stub"); }),
       "there are bytes before map.json that belong to no entry"},
      {with([](ZipFixture& z) { z.entries[0].flags = 1; }), "map.json is encrypted, which isn't read"},
      {with([](ZipFixture& z) { z.entries[0].method = 12; }),
       "map.json is compressed with method 12; only stored (0) and deflate (8) are read"},
      {with([](ZipFixture& z) { z.entries[0].external = 0xA1FF0000; }),
       "map.json is a link, which isn't allowed"},
      {patched(0, 0), "map.json: its local header is damaged"},
      {with([](ZipFixture& z) { z.entries[0].localName = "map.jsoN"; }),
       "map.json: its local header names another file"},
      {patched(6, 2), "map.json: its local header and its directory record disagree"},
      {patched(14, 0), "map.json: its local header and its directory record give different sizes"},
      {with([](ZipFixture& z) {
         z.entries[0].descriptor = true;
         z.entries[0].flags = 8;
       }),
       "(read)"},
      {with([](ZipFixture& z) {
         z.entries[0].descriptor = true;
         z.entries[0].flags = 8;
         z.entries[0].crc ^= 1;
       }),
       "map.json: its CRC-32 is wrong (the file is damaged)"},
      {with([](ZipFixture& z) { z.entries[0].crc ^= 1; }),
       "map.json: its CRC-32 is wrong (the file is damaged)"},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(c.archive), c.message);
}

TEST(MapZipReader, RefusesDataThatRunsIntoTheDirectoryOrBytesBetweenEntries) {
  // A stored size that claims the directory as data.
  ZipFixture big{{stored("map.json", "{}")}};
  Bytes b = big.build();
  b[18] = 0x40;  // local stored size
  std::size_t dir = b.size() - 22 - 46 - 8;
  b[dir + 20] = 0x40;  // central stored size
  EXPECT_EQ(refusal(b), "map.json: its data runs into the central directory");

  // Two entries whose headers claim the same bytes.
  ZipFixture twice{{stored("a.json", "1"), stored("b.json", "2")}};
  Bytes t = twice.build();
  std::size_t second = t.size() - 22 - 46 - 6;
  t[second + 42] = 0;  // b.json's offset points at a.json
  EXPECT_EQ(refusal(t), "b.json overlaps the entry before it");
}

TEST(MapZipReader, NameRules) {
  const std::pair<std::string, std::string> cases[] = {
      {"a/../b", "a/../b: “.” and “..” aren't allowed in a name"},
      {"./a", "./a: “.” and “..” aren't allowed in a name"},
      {"a//b", "a//b: an empty part in a name isn't allowed"},
      {"/a", "/a: an absolute path isn't allowed"},
      {"C:x", "C:x: an absolute path isn't allowed"},
      {"a\\b", "a\\b: a backslash isn't allowed in a name"},
      {std::string(256, 'a'), "entry 1: its name isn't allowed (1–255 characters of printable ASCII)"},
      {"caf\xC3\xA9", "entry 1: its name isn't allowed (1–255 characters of printable ASCII)"},
      {"tab\t", "entry 1: its name isn't allowed (1–255 characters of printable ASCII)"},
      {std::string(255, 'a'), "(read)"},
  };
  // The writer refuses what the reader would, with the reader's message, so
  // nothing it writes is refused or shown mangled elsewhere.
  auto writeRefusal = [](const MapZip::Files& files) -> std::string {
    try {
      return MapZip::read(MapZip::write(files)) == files ? "(read)" : "(read back differently)";
    } catch (const MapZip::ZipError& e) {
      return e.message();
    }
  };
  for (const auto& [name, message] : cases) {
    ZipFixture zip{{stored(name, "x")}};
    EXPECT_EQ(refusal(zip.build()), message) << name;
    EXPECT_EQ(writeRefusal({{name, toBytes("x")}}), message) << name;
  }
  ZipFixture empty{{stored("", "x")}};
  EXPECT_EQ(refusal(empty.build()), "entry 1: its name isn't allowed (1–255 characters of printable ASCII)");
  EXPECT_EQ(writeRefusal({{"", toBytes("x")}}),
            "entry 1: its name isn't allowed (1–255 characters of printable ASCII)");
  // Entries count in the written order, the byte order of the names.
  EXPECT_EQ(writeRefusal({{"map.json", {}}, {"models/caf\xC3\xA9.obj", {}}, {"a.json", {}}}),
            "entry 3: its name isn't allowed (1–255 characters of printable ASCII)");
}

TEST(MapZipReader, DropsFoldersAndClutterAndRemovesTheCommonFolder) {
  ZipFixture zip{{stored("MyMap/", ""), stored("MyMap/map.json", "{}"), stored("MyMap/models/tree.obj", "v"),
                  stored("__MACOSX/MyMap/._map.json", "junk"), stored("MyMap/.DS_Store", "junk"),
                  stored("MyMap/models/", "")}};
  MapZip::Limits limits;
  limits.files = 2;
  auto files = MapZip::read(zip.build(), limits);
  EXPECT_EQ(files, (MapZip::Files{{"map.json", toBytes("{}")}, {"models/tree.obj", toBytes("v")}}));

  ZipFixture pair{{stored("a/x", "1"), stored("b/y", "2")}};
  EXPECT_EQ(MapZip::read(pair.build()).count("a/x"), 1u);
  ZipFixture mixed{{stored("map.json", "1"), stored("MyMap/x", "2")}};
  EXPECT_EQ(MapZip::read(mixed.build()).count("MyMap/x"), 1u);

  ZipFixture folderWithData{{stored("MyMap/", "x")}};
  EXPECT_EQ(refusal(folderWithData.build()), "MyMap/ is a folder with data in it");
}

TEST(MapZipReader, CommonFolderAndClutterRules) {
  using V = std::vector<std::string>;
  EXPECT_EQ(MapZip::commonFolder({}), "");
  EXPECT_EQ(MapZip::commonFolder(V{"M/a", "M/b/c"}), "M/");
  EXPECT_EQ(MapZip::commonFolder(V{"M/a", "N/b"}), "");
  EXPECT_EQ(MapZip::commonFolder(V{"a", "M/b"}), "");
  EXPECT_EQ(MapZip::commonFolder(V{"M/"}), "");
  for (const char* p : {"__MACOSX", "__MACOSX/x", "a/.DS_Store", ".DS_Store", "a/.DS_Store/"})
    EXPECT_TRUE(MapZip::isSkipped(p)) << p;
  for (const char* p : {"__MACOSXY", "a/__MACOSX", ".DS_Store2", "models/oak.obj"})
    EXPECT_FALSE(MapZip::isSkipped(p)) << p;
}

TEST(MapZipReader, AppliesEveryLimitBeforeUnpacking) {
  MapZip::Limits limits;
  limits.fileBytes = 100;
  ZipFixture big{{stored("map.json", std::string(200, 'x'))}};
  EXPECT_EQ(refusal(big.build(), limits), "the file is 314 bytes; a map can be at most 100");

  limits = {};
  limits.records = 2;
  ZipFixture three{{stored("a/", ""), stored("b/", ""), stored("map.json", "1")}};
  EXPECT_EQ(refusal(three.build(), limits), "the zip has 3 entries; at most 2");

  limits = {};
  limits.files = 1;
  ZipFixture two{{stored("map.json", "1"), stored("theme.json", "2")}};
  EXPECT_EQ(refusal(two.build(), limits), "the map has 2 files; at most 1");

  // Sizes are judged from the directory: a claim of 5 MB is refused without inflating.
  ZipEntry liar = deflated("map.json", Bytes(10, 'a'));
  liar.raw = 4194305;
  EXPECT_EQ(refusal(ZipFixture{{liar}}.build()),
            "map.json is 4,194,305 bytes unzipped; it can be at most 4,194,304");
  ZipEntry lump = deflated("theme.json", Bytes(10, 'a'));
  lump.raw = 16777217;
  EXPECT_EQ(refusal(ZipFixture{{lump}}.build()),
            "theme.json is 16,777,217 bytes unzipped; it can be at most 16,777,216");

  limits = {};
  limits.totalRawBytes = 15;
  ZipFixture sum{{stored("a.json", std::string(10, 'a')), stored("b.json", std::string(10, 'b'))}};
  EXPECT_EQ(refusal(sum.build(), limits), "the map unzips to more than 15 bytes");
}

TEST(MapZipReader, ChecksEachEntrysData) {
  ZipEntry sizes = stored("map.json", "{}");
  sizes.raw = 3;
  EXPECT_EQ(refusal(ZipFixture{{sizes}}.build()), "map.json: stored, but its two sizes differ");

  ZipEntry wrongLength = deflated("map.json", Bytes(100, 'a'));
  wrongLength.raw = 99;
  EXPECT_EQ(refusal(ZipFixture{{wrongLength}}.build()),
            "map.json: its compressed data is damaged, or doesn't unzip to the 99 bytes it says");

  ZipEntry empty = deflated("empty.json", Bytes{1});
  empty.data = {0x03, 0x00};
  empty.raw = 0;
  empty.crc = 0;
  EXPECT_EQ(MapZip::read(ZipFixture{{empty}}.build()).at("empty.json"), Bytes{});
  empty.data.resize(17, 0);
  EXPECT_EQ(refusal(ZipFixture{{empty}}.build()), "empty.json: an empty file with 17 bytes of data");
}

}  // namespace
}  // namespace tavik

namespace tavik {
namespace {

Bytes dataFile(const std::string& name) {
  std::ifstream in(std::string(TAVIK_TEST_DATA) + "/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(MapZipReader, ReadsArchivesOfOtherWriters) {
  // Info-ZIP: folder entries, extra fields, Unix modes.
  auto infozip = MapZip::read(dataFile("infozip.zip"));
  EXPECT_EQ(infozip.size(), 2u);
  EXPECT_EQ(infozip.at("map.json"), toBytes("{\"format\":2}\n"));
  EXPECT_EQ(infozip.at("models/oak.obj").size(), 240u);
  // A streaming writer: sizes in data descriptors after each entry's data.
  auto streamed = MapZip::read(dataFile("streamed.zip"));
  EXPECT_EQ(streamed.size(), 3u);
  EXPECT_EQ(streamed.at("models/oak.obj").size(), 320u);
  // A symbolic link stored as a link is refused.
  try {
    MapZip::read(dataFile("infozip-link.zip"));
    FAIL();
  } catch (const MapZip::ZipError& e) {
    EXPECT_EQ(e.message(), "MyMap/link.json is a link, which isn't allowed");
  }
}

// Runs Info-ZIP's unzip (an outside reader) on an archive; gives its exit
// status and what it printed.
std::pair<int, std::string> unzip(const std::string& options, const Bytes& archive) {
  auto path = std::filesystem::temp_directory_path() / ("tavik-unzip-" + std::to_string(::getpid()) + "-" +
                                                        std::to_string(MapZip::crc32(archive)) + ".zip");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(archive.data()), archive.size());
  std::string command = "unzip " + options + " '" + path.string() + "' 2>&1";
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {-1, "(unzip didn't start)"};
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  int status = ::pclose(pipe);
  std::filesystem::remove(path);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(MapZipWriter, ArchivesReadInAnOutsideReader) {
  MapZip::Files files{{"map.json", toBytes("{\"format\":2}\n")},
                      {"models/oak.obj", toBytes(std::string(2000, 'v'))},
                      {"textures/bark.png", randomBytes(300)},
                      {"empty.json", {}},
                      {"notes with spaces.txt", toBytes("x")}};
  Bytes zip = MapZip::write(files);
  auto [tested, testOutput] = unzip("-tqq", zip);
  EXPECT_EQ(tested, 0) << testOutput;
  auto [listed, names] = unzip("-Z1", zip);
  EXPECT_EQ(listed, 0) << names;
  EXPECT_EQ(names, "empty.json\nmap.json\nmodels/oak.obj\nnotes with spaces.txt\ntextures/bark.png\n");
}

// Streaming writers leave an entry's sizes to a zip64 extra field even for
// the smallest files; such entries are named as zip64, not as damaged.
TEST(MapZipReader, RefusesZip64LocalHeadersAsZip64) {
  for (const char* name : {"zip64-local.zip", "zip64-streamed.zip"}) {
    Bytes archive = dataFile(name);
    EXPECT_EQ(refusal(archive), "map.json: it's a zip64 entry, which isn't read") << name;
    EXPECT_EQ(unzip("-tqq", archive).first, 0) << name;
  }
  // A zip64 extra field before a data descriptor makes the descriptor's
  // sizes 64 bits wide, whatever the header's own size fields say.
  Bytes zip64Extra = {0x01, 0x00, 0x10, 0x00};
  zip64Extra.resize(20, 0);
  ZipEntry streamed = stored("map.json", "{}");
  streamed.flags = 8;
  streamed.descriptor = true;
  streamed.localExtra = zip64Extra;
  EXPECT_EQ(refusal(ZipFixture{{streamed}}.build()), "map.json: it's a zip64 entry, which isn't read");
  // Without a descriptor the header's own sizes hold, and other extra fields
  // are passed over as before.
  ZipEntry sized = stored("map.json", "{}");
  sized.localExtra = zip64Extra;
  EXPECT_EQ(refusal(ZipFixture{{sized}}.build()), "(read)");
  streamed.localExtra = {0x55, 0x54, 0x05, 0x00, 0x03, 0, 0, 0, 0};
  EXPECT_EQ(refusal(ZipFixture{{streamed}}.build()), "(read)");
}

}  // namespace
}  // namespace tavik

namespace tavik {
namespace {

// Maps big enough that entries are packed and unpacked on several threads.
TEST(MapZipLarge, ParallelWorkKeepsOrderAndTheFirstFailure) {
  MapZip::Files files;
  for (int i = 0; i < 24; ++i)
    files["models/m" + std::to_string(i) + ".obj"] = Bytes(1 << 20, static_cast<std::uint8_t>(i));
  files["textures/noise.png"] = Bytes(3 << 20);
  std::mt19937 gen(2);
  for (auto& b : files["textures/noise.png"]) b = static_cast<std::uint8_t>(gen());
  Bytes zip = MapZip::write(files);
  EXPECT_EQ(MapZip::write(files), zip);
  EXPECT_EQ(MapZip::read(zip), files);

  testing::ZipEntry a = testing::stored("a.json", std::string(3 << 20, 'a'));
  testing::ZipEntry b = testing::stored("b.json", std::string(3 << 20, 'b'));
  a.crc ^= 1;
  b.crc ^= 1;
  for (int run = 0; run < 5; ++run)
    EXPECT_EQ(refusal(ZipFixture{{a, b}}.build()), "a.json: its CRC-32 is wrong (the file is damaged)");
}

}  // namespace
}  // namespace tavik
