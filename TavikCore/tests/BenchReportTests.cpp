// The reports of the benchmark maps (bench/MapValidationBench and
// bench/FolderValidationBench) are held, issue by issue and figure by figure,
// in tests/data/bench-reports.txt, written by the checks before they were
// made faster. Speed work must leave every report as it was.
//
// TAVIK_RECORD_REPORTS=<file> writes the reports there instead of comparing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "TavikCore/Check/MapValidation.h"
#include "TavikCore/Model/HeightGrid.h"
#include "TavikCore/tests/BenchFolder.h"
#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikNet/Identity/Identity.h"

namespace tavik {
namespace {

// The package at its limits: 24 MiB, 32 routes, 250,000 road points, a 16 MB city.
MapFile::Network network() {
  MapFile::Network net;
  for (std::size_t k = 0; k < 4000; ++k) {
    double y = 10 + static_cast<double>(k) * 2;
    auto id = std::to_string(k);
    net.nodes.push_back({"n" + id, {100, y}, 0});
    MapFile::Road road{"R" + id, "tarmac", "n" + id, "n" + id, {}, std::nullopt};
    std::size_t count = 62 + (k < 2000 ? 1 : 0);
    for (std::size_t i = 0; i < count; ++i) {
      bool out = i < count / 2;
      double x = 100 + static_cast<double>(out ? i : count - 1 - i) * 150;
      road.points.push_back({x, y + (out ? 0 : 1), 0});
    }
    net.roads.push_back(std::move(road));
  }
  return net;
}

MapFile::Route route(std::size_t r) {
  MapFile::Route route;
  route.id = "route-" + std::to_string(r);
  route.name = "Route " + std::to_string(r);
  for (int i = 0; i < 100; ++i) {
    double a = i * 2 * 3.14159265358979 / 100;
    route.points.push_back({std::round(8000 + 3000 * std::cos(a)), std::round(8000 + 3000 * std::sin(a))});
  }
  for (int j = 0; j < 40; ++j) route.legs.push_back({470, j % 2 ? 2.0 : -2.0, std::nullopt, "road"});
  route.nodes = {"n0"};
  return route;
}

Bytes cityJSON(std::mt19937_64& rng, const std::string& streetName) {
  std::uniform_int_distribution<int> coord(0, 99'999);
  auto pair = [&] { return "[" + std::to_string(coord(rng)) + "," + std::to_string(coord(rng)) + "]"; };
  std::string text = R"({"route":[],"thames":[],"thamesCentre":[],"lakes":[],"greens":[],"bridges":[],)"
                     R"("rails":[],"footprints":[],"lap":12000,"buildings":[)";
  for (int b = 0; b < 60'000; ++b)
    text += (b ? "," : "") + std::string(R"({"name":"Hall )") + std::to_string(b) + R"(","outline":[)" +
            pair() + "," + pair() + "," + pair() + "," + pair() + "]}";
  text += R"(],"trees":[)";
  for (int t = 0; t < 200'000; ++t) text += (t ? "," : "") + pair();
  text += R"(],"streets":[)";
  for (int s = 0; text.size() < 16'000'000 - 64; ++s)
    text += (s ? "," : "") + std::string(R"({"name":")") + streetName + " " + std::to_string(s) +
            R"(","line":[)" + pair() + "," + pair() + "]}";
  return toBytes(text + "]}");
}

std::string sha256Hex(ByteView bytes) {
  auto digest = crypto::sha256(bytes);
  return hex(Bytes(digest.begin(), digest.end()));
}

// `flawed` leaves it unsigned, names streets with links, and adds a lump
// that map.json doesn't name, so lumps and signatures file issues too.
Bytes packageAtLimits(bool flawed) {
  std::mt19937_64 rng(17);
  Identity::Seed seed;
  seed.fill(7);
  Identity author(seed, 0);
  MapFile map;
  map.id = "limits";
  map.name = "Limits";
  map.author = {"Ann", hex(author.publicKey())};
  map.world.box = {{0, 0}, 20'000};
  map.world.network = network();
  for (std::size_t r = 0; r < 32; ++r) map.routes.push_back(route(r));
  Bytes city = cityJSON(rng, flawed ? "see www.example.com" : "Street");
  std::map<std::string, Bytes> lumps{{"city.json", city}};
  for (const char* name : {"photos-1.bin", "photos-2.bin"}) {
    Bytes blob(9'900'000);
    for (auto& b : blob) b = static_cast<std::uint8_t>(rng());
    lumps[name] = std::move(blob);
  }
  for (const auto& [name, lump] : lumps)
    map.world.lumps.push_back({name, name == "city.json" ? "city" : "city-photos", sha256Hex(lump),
                               static_cast<std::int64_t>(lump.size())});
  for (auto& r : map.routes) r.city = "city.json";
  if (flawed) lumps["stray.bin"] = Bytes(10, 1);
  MapPackage package{map.canonicalData(), lumps, {}};
  if (!flawed) package.signatures.push_back({author.publicKey(), author.sign(package.signedMessage())});
  return package.encoded(true);
}

// The folder of `scale` (1: 512 files of about 128 MiB).
Bytes folderAtScale(double scale) {
  MapWad wad;
  wad.files = bench::benchFolderFiles(scale);
  return wad.zipped();
}

template <class Map>
void figures(std::ostream& out, const char* name, const Map& map) {
  for (const auto& [key, value] : map) out << name << " " << key << " " << value << "\n";
}

// Everything a report shows, one fact a line.
std::string reportText(const MapReport& r) {
  std::ostringstream out;
  out.precision(17);
  out << "contentHash " << (r.contentHash ? hex(*r.contentHash) : "-") << "\n";
  out << "canonical " << r.canonical << "\n";
  out << "signedBy " << (r.signedBy ? hex(*r.signedBy) : "-") << "\n";
  for (const auto& key : r.endorsedBy) out << "endorsedBy " << hex(key) << "\n";
  out << "checkedByTavik " << r.checkedByTavik << "\n";
  for (const auto& issue : r.issues) out << "issue " << issue.description() << "\n";
  for (const auto& s : r.routes) {
    out << "route " << s.id << " " << s.designID << " " << s.name << " " << s.lapLength << " " << s.ascent
        << " " << s.forks << " " << s.physicsHash << " " << s.multiplayer << "\n";
    for (const auto& banner : s.banners) out << "banner " << banner << "\n";
  }
  for (const auto& m : r.models) out << "model " << m << "\n";
  figures(out, "texture", r.textures);
  figures(out, "triangles", r.triangles);
  figures(out, "farTriangles", r.farTriangles);
  figures(out, "lighterTriangles", r.lighterTriangles);
  figures(out, "hiTriangles", r.hiTriangles);
  figures(out, "offGround", r.offGround);
  out << "modelFamilies " << r.modelFamilies << "\n";
  out << "preview " << (r.preview ? std::to_string(*r.preview) : "-") << "\n";
  if (r.heights)
    out << "heights " << r.heights->width << " " << r.heights->height << " " << r.heights->bytes << " "
        << r.heights->cell << " " << r.heights->roadGap << " " << r.heights->roadGapAt << "\n";
  out << "skins " << r.skins.size() << " cast " << r.cast.size() << " theme " << r.theme.has_value()
      << " file " << r.file.has_value() << " wad " << (r.wad ? r.wad->files.size() : 0) << " package "
      << r.package.has_value() << "\n";
  return out.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(BenchReports, AreTheReportsTheChecksGaveBeforeTheyWereMadeFaster) {
  std::string text;
  for (bool flawed : {false, true})
    text += "== package" + std::string(flawed ? " flawed" : "") + "\n" +
            reportText(MapValidation::check(packageAtLimits(flawed), MapLimits::standard, false));
  for (double scale : {1.0, 20.0 / 128}) {
    auto report = MapValidation::check(folderAtScale(scale), MapLimits::standard, MapWadLimits::standard, {});
    text += "== folder " + std::to_string(scale) + "\n" + reportText(report);
  }
  if (const char* record = std::getenv("TAVIK_RECORD_REPORTS")) {
    std::ofstream(record) << text;
    GTEST_SKIP() << "recorded to " << record;
  }
  std::ifstream in(std::string(TAVIK_TEST_DATA) + "/bench-reports.txt");
  std::stringstream expected;
  expected << in.rdbuf();
  ASSERT_FALSE(expected.str().empty());
  auto want = lines(expected.str()), got = lines(text);
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    EXPECT_EQ(i < got.size() ? got[i] : "(none)", i < want.size() ? want[i] : "(none)") << "line " << i + 1;
    if (HasFailure() && i > 20) break;
  }
}

}  // namespace
}  // namespace tavik
