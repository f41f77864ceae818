#include <gtest/gtest.h>

#include <fstream>

#include "MakerHost.h"
#include "TavikApp/Maps/MapDownloads.h"
#include "TavikCore/tests/MapCheckSupport.h"
#include "TavikFoundation/Runtime/ManualLoop.h"
#include "TavikNet/Identity/Identity.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

Identity identity(std::uint8_t fill) {
  Identity::Seed seed;
  seed.fill(fill);
  return Identity(seed, 0);
}

const Identity maintainer = identity(7);
const std::vector<std::string> trusted{hex(maintainer.publicKey())};

MapPackage signedPackage() {
  MapPackage package{checkedMap().canonicalData(), {}, {}};
  package.signatures.push_back({maintainer.publicKey(), maintainer.sign(package.signedMessage())});
  return package;
}

class MapDownloadsTest : public testing::Test {
 protected:
  MapDownloadsTest()
      : loop(clock),
        folder(fs::temp_directory_path() / ("tavik-mapdownloads-" + std::to_string(::getpid()))) {
    fs::remove_all(folder);
  }
  ~MapDownloadsTest() override { fs::remove_all(folder); }

  std::unique_ptr<MapDownloads> make(std::vector<std::string> keys = trusted) {
    return std::make_unique<MapDownloads>(
        loop, folder, std::move(keys),
        [this](const std::string& url) {
          std::lock_guard lock(mutex);
          fetched.push_back(url);
          if (!body) throw MapDownload::Failure("HTTP 404");
          return *body;
        },
        [this](const MapDownload::Checked& checked, const fs::path&) {
          registered.push_back(checked.dataKey);
        });
  }

  std::string settle(MapDownloads& downloads) {
    testing::internal::CaptureStdout();
    loop.run();
    while (!downloads.idle() && loop.waitForPost()) loop.run();
    return testing::internal::GetCapturedStdout();
  }

  FakeClock clock;
  ManualLoop loop;
  fs::path folder;
  std::mutex mutex;
  std::optional<Bytes> body;
  std::vector<std::string> fetched;
  std::vector<std::string> registered;
};

TEST_F(MapDownloadsTest, DownloadsOnceKeepsAndReloadsAtStart) {
  const auto package = signedPackage();
  body = package.encoded(true);
  const MapOffer offer{package.contentID(), *WebAddress::parse("https://maker.test/a.tavikmap"), {}};
  auto downloads = make();
  downloads->offer({offer});
  const std::string log = settle(*downloads);
  EXPECT_EQ(log,
            "[maps] map " + offer.id.substr(0, 12) + " downloaded: " + checkedMap().routes[0].name + "\n");
  EXPECT_TRUE(fs::exists(folder / (offer.id + ".tavikmap")));
  EXPECT_TRUE(fs::exists(folder / (offer.id + ".offer.json")));
  ASSERT_EQ(downloads->installed().count(offer.id), 1u);

  downloads->offer({offer});
  EXPECT_EQ(settle(*downloads), "");
  EXPECT_EQ(fetched.size(), 1u);

  MapOffer moved = offer;
  moved.url = *WebAddress::parse("https://maker.test/b.tavikmap");
  downloads->offer({moved});
  EXPECT_NE(settle(*downloads).find(" updated: "), std::string::npos);
  EXPECT_EQ(fetched.size(), 1u);  // the same ID is the same map: not fetched again
  downloads.reset();

  registered.clear();
  auto next = make();
  next->loadInstalled();
  settle(*next);
  EXPECT_EQ(next->installed().size(), 1u);
  EXPECT_EQ(registered.size(), 1u);
}

TEST_F(MapDownloadsTest, FailuresAreRecordedPerMap) {
  const auto package = signedPackage();
  const MapOffer offer{package.contentID(), *WebAddress::parse("https://maker.test/a.tavikmap"), {}};
  auto keyless = make({});
  keyless->offer({offer});
  settle(*keyless);
  EXPECT_EQ(keyless->failures().at(offer.id), MapDownloads::noKeyMessage);
  EXPECT_TRUE(fetched.empty());
  keyless.reset();

  auto downloads = make();
  downloads->offer({offer});
  EXPECT_EQ(settle(*downloads),
            "[maps] map " + offer.id.substr(0, 12) + " from https://maker.test/a.tavikmap: HTTP 404\n");
  EXPECT_EQ(downloads->failures().at(offer.id), "HTTP 404");
  EXPECT_TRUE(downloads->installed().empty());
}

TEST_F(MapDownloadsTest, UnreadableRecordsAreSkippedSilently) {
  fs::create_directories(folder);
  std::ofstream(folder / "a.offer.json") << R"({"id": "x", "url": "not a url", "indexes": {}})";
  std::ofstream(folder / "b.offer.json") << "{";
  auto downloads = make();
  downloads->loadInstalled();
  EXPECT_EQ(settle(*downloads), "");
  EXPECT_TRUE(downloads->failures().empty());
}

class MapPackageDownload : public testing::Test {
 protected:
  void SetUp() override {
    host.server().Get("/map", [this](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(std::string(size, 'm'), "application/octet-stream");
    });
    host.start();
  }
  std::string failure(const std::string& url) {
    try {
      MapDownloads::download(url, host.client());
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
  test::MakerHost host;
  int status = 200;
  std::size_t size = 10;
};

TEST_F(MapPackageDownload, LimitsSchemeAndStatus) {
  EXPECT_EQ(failure("HTTPS://maker.test/map"), "");
  EXPECT_EQ(failure("http://maker.test/map"), "not an https link");
  size = 25'165'824;
  EXPECT_EQ(failure("https://maker.test/map"), "");
  size += 1;
  EXPECT_EQ(failure("https://maker.test/map"), "over 25165824 bytes is too big for a map");
  size = 3;
  status = 404;
  EXPECT_EQ(failure("https://maker.test/map"), "HTTP 404");
}

}  // namespace
}  // namespace tavik
