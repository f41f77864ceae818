#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TavikCore/Container/MapPackage.h"
#include "TavikCore/tests/MapTestSupport.h"
#include "TavikNet/Bytes/ByteWriter.h"
#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikNet/Identity/Identity.h"

namespace tavik {
namespace {

// Package bytes written field by field, so a test can break any one of them.
struct RawPackage {
  ByteWriter out;
  explicit RawPackage(std::uint32_t count, std::uint32_t version = 1) {
    out.bytes(asBytes("TAVIKMAP"));
    out.u32(version);
    out.u32(count);
  }
  RawPackage& entry(std::string_view name, std::uint8_t encoding, ByteView data, std::int64_t unpacked = -1) {
    header(name, encoding, static_cast<std::uint32_t>(data.size()),
           static_cast<std::uint32_t>(unpacked < 0 ? data.size() : unpacked));
    out.bytes(data);
    return *this;
  }
  RawPackage& header(std::string_view name, std::uint8_t encoding, std::uint32_t stored,
                     std::uint32_t unpacked) {
    out.u16(static_cast<std::uint16_t>(name.size()));
    out.bytes(asBytes(name));
    out.u8(encoding);
    out.u32(stored);
    out.u32(unpacked);
    return *this;
  }
  RawPackage& stored(std::string_view name, std::string_view text) { return entry(name, 0, asBytes(text)); }
  Bytes bytes() const { return out.data(); }
};

void expectPackageError(ByteView bytes, const std::string& message,
                        const MapLimits& limits = MapLimits::standard) {
  try {
    MapPackage::decode(bytes, limits);
    ADD_FAILURE() << "expected: " << message;
  } catch (const MapPackageError& e) {
    EXPECT_EQ(e.message(), message);
  }
}

Identity identity(std::uint8_t seedByte) {
  Identity::Seed seed;
  seed.fill(seedByte);
  return Identity(seed, 0);
}

const std::string mapJSON =
    R"({"author":{"name":"Ann"},"format":1,"id":"hill-loop","name":"Hill Loop","routes":[],"version":1,)"
    R"("world":{"box":{"origin":[0,0],"size":1000},"lumps":[)"
    R"({"bytes":0,"kind":"city","name":"b.json","sha256":""},{"bytes":0,"kind":"city","name":"a.json","sha256":""}]}})";

MapFile lumpedMap() {
  std::vector<MapIssue> ignored;
  return MapFile::fromData(asBytes(mapJSON), ignored);
}

TEST(MapPackageTest, SmallestPackageLayout) {
  const MapPackage package{toBytes("{}"), {}, {}};
  const Bytes bytes = package.encoded(true);
  EXPECT_EQ(bytes.size(), 37u);
  EXPECT_EQ(bytes, RawPackage(1).stored("map.json", "{}").bytes());
  const MapPackage back = MapPackage::decode(bytes, MapLimits::standard);
  EXPECT_EQ(back.mapJSON, toBytes("{}"));
  EXPECT_TRUE(back.lumps.empty() && back.signatures.empty());
}

TEST(MapPackageTest, HeaderAndNameFailures) {
  const std::string notMap = "this isn't a Tavik map (a .tavikmap file starts with TAVIKMAP)";
  expectPackageError({}, notMap);
  expectPackageError(asBytes("TAVIKMAX00000000"), notMap);
  expectPackageError(asBytes("TAVIKMAP"), "the file ends inside its header");
  Bytes versionOnly = RawPackage(1).bytes();
  versionOnly.resize(12);
  expectPackageError(versionOnly, "the file ends inside its header");
  expectPackageError(
      RawPackage(1, 2).stored("map.json", "{}").bytes(),
      "the package is container version 2; this version of Tavik reads version 1. Update Tavik to open it.");
  expectPackageError(RawPackage(0).bytes(), "the package has 0 entries; it must have 1 to 32");
  expectPackageError(RawPackage(33).bytes(), "the package has 33 entries; it must have 1 to 32");

  const std::string badName = "its name isn't allowed (1–64 characters: a–z, 0–9, '.', '_' and '-')";
  struct Case {
    Bytes bytes;
    std::string message;
  } cases[] = {
      {RawPackage(1).bytes(), "entry 1: the file ends inside its name"},
      {RawPackage(1).stored("Map.json", "{}").bytes(), "entry 1: " + badName},
      {RawPackage(1).stored("theme.json", "{}").bytes(), "the first entry must be map.json, not theme.json"},
      {RawPackage(2).stored("map.json", "{}").stored("map.json", "{}").bytes(), "map.json appears twice"},
      {RawPackage(2).stored("map.json", "{}").stored(std::string(65, 'a'), "").bytes(),
       "entry 2: " + badName},
      {RawPackage(2).stored("map.json", "{}").stored(".hidden", "").bytes(), "entry 2: " + badName},
      {RawPackage(2).stored("map.json", "{}").stored("-a", "").bytes(), "entry 2: " + badName},
      {RawPackage(2).stored("map.json", "{}").stored("", "").bytes(), "entry 2: " + badName},
      {RawPackage(2).stored("map.json", "{}").stored("caf\xc3\xa9", "").bytes(), "entry 2: " + badName},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    expectPackageError(c.bytes, c.message);
  }
  Bytes cutName = RawPackage(1).bytes();
  appendBE(cutName, std::uint16_t{8});
  cutName.push_back('m');
  expectPackageError(cutName, "entry 1: the file ends inside its name");
}

TEST(MapPackageTest, EntryFailures) {
  const Bytes junk = toBytes("not a deflate stream");
  const Bytes packed = *MapPackage::deflate(toBytes(std::string(100, 'x')));
  Bytes cutHeader = RawPackage(1).bytes();
  appendBE(cutHeader, std::uint16_t{8});
  for (char c : std::string("map.json")) cutHeader.push_back(static_cast<std::uint8_t>(c));
  cutHeader.push_back(0);
  appendBE(cutHeader, std::uint32_t{2});
  struct Case {
    Bytes bytes;
    std::string message;
  } cases[] = {
      {cutHeader, "map.json: the file ends inside its header"},
      {RawPackage(1).header("map.json", 0, 5, 5).bytes(),
       "map.json: the file ends inside its data (it's cut short)"},
      {RawPackage(1).entry("map.json", 1, packed, 0).bytes(),
       "map.json: its compressed data is damaged (or isn't the size it says)"},
      {RawPackage(1).entry("map.json", 1, packed, 99).bytes(),
       "map.json: its compressed data is damaged (or isn't the size it says)"},
      {RawPackage(1).entry("map.json", 1, packed, 101).bytes(),
       "map.json: its compressed data is damaged (or isn't the size it says)"},
      {RawPackage(1).entry("map.json", 1, junk, 50).bytes(),
       "map.json: its compressed data is damaged (or isn't the size it says)"},
      {RawPackage(1).entry("map.json", 2, junk).bytes(),
       "map.json: unknown encoding 2 (0 is stored, 1 is deflate)"},
      {RawPackage(1).entry("map.json", 0, junk, 21).bytes(),
       "map.json: stored and unpacked sizes differ for an entry that isn't compressed"},
      {[&] {
         Bytes b = RawPackage(1).stored("map.json", "{}").bytes();
         b.push_back(0);
         return b;
       }(),
       "there are 1 bytes after the last entry"},
      {RawPackage(2).stored("map.json", "{}").stored("signatures.json", "[]").bytes(),
       "signatures.json: expected an object { … }, found a list [ … ]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    expectPackageError(c.bytes, c.message);
  }
  EXPECT_EQ(MapPackage::decode(RawPackage(1).entry("map.json", 1, packed, 100).bytes(), MapLimits::standard)
                .mapJSON,
            toBytes(std::string(100, 'x')));
  const auto empty =
      MapPackage::decode(RawPackage(2).stored("map.json", "{}").stored("a.bin", "").bytes(), {});
  EXPECT_EQ(empty.lumps.at("a.bin"), Bytes());
}

TEST(MapPackageTest, SizesAreRefusedBeforeAnythingIsCopiedOrInflated) {
  MapLimits limits;
  limits.packageBytes = 200;
  limits.mapJSONBytes = 100;
  limits.lumpBytes = 50;
  limits.totalRawBytes = 120;
  limits.entries = 3;

  const Bytes packed = *MapPackage::deflate(toBytes(std::string(101, 'x')));
  struct Case {
    Bytes bytes;
    std::string message;
  } cases[] = {
      {Bytes(201, 0), "the file is 201 bytes; packages can be at most 200"},
      {RawPackage(4).bytes(), "the package has 4 entries; it must have 1 to 3"},
      // A small stream that claims a large map.json is refused by its claim.
      {RawPackage(1).entry("map.json", 1, packed, 101).bytes(),
       "map.json is 101 bytes; it can be at most 100"},
      {RawPackage(2).stored("map.json", "{}").header("signatures.json", 0, 51, 51).bytes(),
       "signatures.json is 51 bytes; it can be at most 50"},
      // The total is refused at the entry that crosses it, before its data (which isn't there).
      {RawPackage(3).stored("map.json", std::string(100, ' ')).header("a.bin", 0, 21, 21).bytes(),
       "the package unpacks to more than 120 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    expectPackageError(c.bytes, c.message, limits);
  }
  // Every limit itself is allowed: 3 entries, a map.json of 100 bytes, 120 bytes in all.
  const Bytes atLimits = RawPackage(3)
                             .stored("map.json", std::string(100, ' '))
                             .stored("a.bin", std::string(10, 'a'))
                             .stored("b.bin", std::string(10, 'b'))
                             .bytes();
  EXPECT_EQ(MapPackage::decode(atLimits, limits).lumps.size(), 2u);
  expectPackageError(Bytes(25'165'825, 0),
                     "the file is 25,165,825 bytes; packages can be at most 25,165,824");
}

TEST(MapPackageTest, WritesLumpsInWorldOrderAndSignaturesLast) {
  MapPackage package{
      toBytes(mapJSON),
      {{"a.json", toBytes("A")}, {"z.bin", toBytes("Z")}, {"b.json", toBytes("B")}, {"c.bin", toBytes("C")}},
      {}};
  package = package.countersigned(identity(1));
  const Bytes bytes = package.encoded(false);
  std::vector<std::string> names;
  for (std::string_view n : {"map.json", "b.json", "a.json", "c.bin", "z.bin", "signatures.json"})
    names.emplace_back(n);
  std::size_t at = 0;
  for (const auto& n : names) {
    auto found = asText(bytes).find(n, at);
    ASSERT_NE(found, std::string_view::npos) << n;
    at = found + n.size();
  }
  const MapPackage back = MapPackage::decode(bytes, {});
  EXPECT_EQ(back.mapJSON, package.mapJSON);
  EXPECT_EQ(back.lumps, package.lumps);
  EXPECT_EQ(back.signatures, package.signatures);
  EXPECT_EQ(asText(MapPackage{toBytes("{}"), {}, {}}.encoded(false)).find("signatures.json"),
            std::string_view::npos);
}

TEST(MapPackageTest, CompressesOnlyWhatGetsSmaller) {
  const Bytes random = crypto::randomBytes(4000);
  const Bytes text = toBytes(std::string(4000, 'r'));
  const MapPackage package{toBytes(mapJSON), {{"a.json", text}, {"b.json", random}}, {}};
  const Bytes compressed = package.encoded(true);
  const Bytes plain = package.encoded(false);
  EXPECT_LT(compressed.size(), plain.size());
  EXPECT_GT(compressed.size(), random.size());  // the random lump stays stored
  for (const Bytes& bytes : {compressed, plain}) {
    const MapPackage back = MapPackage::decode(bytes, {});
    EXPECT_EQ(back.mapJSON, package.mapJSON);
    EXPECT_EQ(back.lumps, package.lumps);
  }
  // Stored entries say 0, the deflated text lump says 1.
  const auto encodingOf = [&](const Bytes& bytes, const std::string& name) {
    const std::string prefixed = std::string{'\0', static_cast<char>(name.size())} + name;
    return bytes[asText(bytes).find(prefixed) + prefixed.size()];
  };
  EXPECT_EQ(encodingOf(compressed, "b.json"), 0);
  EXPECT_EQ(encodingOf(compressed, "a.json"), 1);
  EXPECT_EQ(encodingOf(plain, "a.json"), 0);
}

TEST(MapPackageTest, RefusesToWriteLumpsTheReaderWouldNotGiveBack) {
  for (const char* name : {"map.json", "signatures.json", "Upper.json", "a/b.json"}) {
    const MapPackage package{toBytes("{}"), {{name, toBytes("x")}}, {}};
    EXPECT_THROW(package.encoded(true), MapPackageError) << name;
  }
  // A lump that world.lumps lists twice is written once.
  std::string twice = mapJSON;
  twice.replace(twice.find("a.json"), 6, "b.json");
  const MapPackage package{toBytes(twice), {{"b.json", toBytes("B")}}, {}};
  EXPECT_EQ(MapPackage::decode(package.encoded(false), {}).lumps, package.lumps);
}

TEST(MapPackageTest, FromFileFillsTheLumpsAndRefusesStrayOrMissingData) {
  const MapPackage package =
      MapPackage::fromFile(lumpedMap(), {{"a.json", toBytes("AA")}, {"b.json", toBytes("B")}});
  std::vector<MapIssue> warnings;
  const MapFile written = package.file(warnings);
  EXPECT_EQ(written.world.lumps[0].name, "b.json");
  EXPECT_EQ(written.world.lumps[0].bytes, 1);
  EXPECT_EQ(written.world.lumps[1].bytes, 2);
  EXPECT_EQ(written.world.lumps[1].sha256, hex(crypto::sha256(toBytes("AA"))));
  EXPECT_EQ(package.mapJSON, written.canonicalData());
  EXPECT_TRUE(package.signatures.empty());

  expectDecodeError(
      [] {
        MapPackage::fromFile(lumpedMap(), {{"a.json", {}}, {"b.json", {}}, {"c.json", {}}});
      },
      "world.lumps", "the lump \"c.json\" isn't named in world.lumps");
  expectDecodeError(
      [] {
        MapPackage::fromFile(lumpedMap(), {{"b.json", {}}});
      },
      "world.lumps[1]", "no data given for the lump \"a.json\"");
}

TEST(MapPackageTest, SigningAsAuthor) {
  const Identity ann = identity(1), bob = identity(2);
  const MapPackage base =
      MapPackage::fromFile(lumpedMap(), {{"a.json", toBytes("A")}, {"b.json", toBytes("B")}});

  const MapPackage byAnn = base.signedBy(ann);
  std::vector<MapIssue> warnings;
  EXPECT_EQ(byAnn.file(warnings).author.key, hex(ann.publicKey()));
  EXPECT_NE(byAnn.contentID(), base.contentID());
  ASSERT_EQ(byAnn.signatures.size(), 1u);
  EXPECT_EQ(byAnn.signatureCheck().good.size(), 1u);

  // The author again: map.json stays byte for byte, other signatures stay.
  const MapPackage cosigned = byAnn.countersigned(bob).signedBy(ann);
  EXPECT_EQ(cosigned.mapJSON, byAnn.mapJSON);
  ASSERT_EQ(cosigned.signatures.size(), 2u);
  EXPECT_EQ(cosigned.signatures[0].key, bob.publicKey());
  EXPECT_EQ(cosigned.signatures[1].key, ann.publicKey());

  // Another author: a new map ID and one signature, the new one.
  const MapPackage byBob = cosigned.signedBy(bob);
  EXPECT_EQ(byBob.file(warnings).author.key, hex(bob.publicKey()));
  ASSERT_EQ(byBob.signatures.size(), 1u);
  EXPECT_EQ(byBob.signatures[0].key, bob.publicKey());
  EXPECT_EQ(byBob.lumps, base.lumps);

  // Any change to map.json turns every signature bad.
  MapPackage changed = cosigned;
  changed.mapJSON.push_back(' ');
  EXPECT_TRUE(changed.signatureCheck().good.empty());
  EXPECT_EQ(changed.signatureCheck().bad.size(), 2u);

  const MapPackage notAMap{toBytes("{}"), {}, {}};
  EXPECT_THROW(notAMap.signedBy(ann), MapDecodeError);
}

TEST(MapPackageTest, FilesAreWrittenAndReadWithinTheLimits) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("tavik-package-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto file = folder / "hill.tavikmap";
  const MapPackage package =
      MapPackage::fromFile(lumpedMap(), {{"a.json", toBytes("A")}, {"b.json", toBytes("B")}});
  package.write(file, true);
  const MapPackage back = MapPackage::read(file, {});
  EXPECT_EQ(back.mapJSON, package.mapJSON);
  EXPECT_EQ(back.lumps, package.lumps);

  MapLimits small;
  small.packageBytes = 10;
  try {
    MapPackage::read(file, small);
    ADD_FAILURE();
  } catch (const MapPackageError& e) {
    EXPECT_EQ(e.message(), "the file is " + std::to_string(std::filesystem::file_size(file)) +
                               " bytes; packages can be at most 10");
  }
  EXPECT_THROW(MapPackage::read(folder / "missing.tavikmap", {}), std::system_error);
  std::filesystem::remove_all(folder);
}

TEST(MapPackageTest, EntryNames) {
  EXPECT_TRUE(MapPackage::isEntryName(std::string(64, 'a')));
  EXPECT_FALSE(MapPackage::isEntryName(std::string(65, 'a')));
  for (const char* good : {"map.json", "city_1-a.json", "a", "0.bin", "_x"})
    EXPECT_TRUE(MapPackage::isEntryName(good)) << good;
  for (const char* bad : {"", ".a", "-a", "A.json", "a b", "a/b"})
    EXPECT_FALSE(MapPackage::isEntryName(bad)) << bad;
}

}  // namespace
}  // namespace tavik
