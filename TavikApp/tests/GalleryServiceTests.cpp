#include "TavikApp/Gallery/GalleryService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "MakerHost.h"
#include "TavikApp/Web/RaceMapFetcher.h"
#include "TavikCore/Setup/LaunchFlags.h"
#include "TavikCore/tests/MapCheckSupport.h"
#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikFoundation/Files/UserFolders.h"
#include "TavikFoundation/Runtime/ManualLoop.h"
#include "TavikNet/Identity/Identity.h"

namespace fs = std::filesystem;

namespace tavik {
namespace {

Identity identity(std::uint8_t fill) {
  Identity::Seed seed;
  seed.fill(fill);
  return Identity(seed, 0);
}

// A PNG header of a 2 × 3 picture, with a tail that makes each picture differ.
Bytes png(char tail) {
  Bytes bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
              0,    0,   0,   2,   0,    0,    0,    3,    8, 6, 0, 0,  0,   0,   0,   0};
  bytes.push_back(static_cast<std::uint8_t>(tail));
  return bytes;
}

std::string digestOf(const Bytes& bytes) {
  return hex(crypto::sha256(bytes));
}

MapWad mapWad() {
  MapFile map = checkedMap();
  map.format = MapWad::format;
  MapWad wad;
  wad.files["map.json"] = map.canonicalData();
  return wad;
}

std::string text(const Bytes& bytes) {
  return std::string(asText(bytes));
}

TEST(GalleryLaunch, ChoosesTheIndexAddress) {
  auto source = [](std::vector<std::string> args, bool testRun) {
    args.insert(args.begin(), "tavik");
    return GalleryService::launchSource(LaunchFlags(args), "maker.test", testRun);
  };
  const std::string live = "https://maker.test/hubfs/tavik/app/gallery.json";
  EXPECT_EQ(source({}, false), live);
  EXPECT_EQ(source({}, true), std::nullopt);
  EXPECT_EQ(source({"-tavik-map", "x"}, false), std::nullopt);  // a scripted launch
  EXPECT_EQ(source({"-tavik-gallery", "live"}, true), live);
  EXPECT_EQ(source({"-tavik-gallery", "off"}, false), std::nullopt);
  EXPECT_EQ(source({"-tavik-gallery", "Live"}, false), "file://" + (fs::current_path() / "Live").string());
  EXPECT_EQ(source({"-tavik-gallery", "~/idx.json"}, true),
            "file://" + (UserFolders::home() / "idx.json").string());
  EXPECT_EQ(source({"-tavik-gallery", "https://other.test/g.json"}, true), "https://other.test/g.json");
  EXPECT_TRUE(GalleryService::resetRequested(LaunchFlags({"tavik", "-tavik-gallery-reset"})));
  EXPECT_FALSE(GalleryService::resetRequested(LaunchFlags({"tavik"})));
}

class Gallery : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    root = fs::temp_directory_path() /
           ("tavik-gallery-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    host.server().Get("/hubfs/tavik/app/gallery.json",
                      [this](const httplib::Request& req, httplib::Response& res) {
                        ++indexHits;
                        lastQuery = req.get_param_value("t");
                        if (status != 200) {
                          res.status = status;
                          return;
                        }
                        res.set_content(index, "application/json");
                      });
    host.server().Get("/bytes/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.matches[1]), 'b'), "application/octet-stream");
    });
    host.server().Get("/hubfs/tavik/gallery/(.*)",
                      [this](const httplib::Request& req, httplib::Response& res) {
                        ++previewHits;
                        const std::string name = req.matches[1];
                        if (name == "good.png") res.set_content(text(goodPicture), "image/png");
                        if (name == "other.png") res.set_content(text(png('b')), "image/png");
                        if (name == "notpng.png") res.set_content("plain text", "image/png");
                      });
    host.server().Get("/hubfs/tavik/downloads/(.*)",
                      [this](const httplib::Request& req, httplib::Response& res) {
                        if (std::string(req.matches[1]) == "gone.tavikwad") {
                          res.status = 404;
                          return;
                        }
                        res.set_content(text(wad.zipped()), "application/zip");
                      });
    host.start();
    client.emplace(host.client());
  }
  void TearDown() override {
    service.reset();
    fs::remove_all(root);
  }

  std::unique_ptr<GalleryService> make(
      std::optional<std::string> url = test::MakerHost::url(MapGallery::livePath.data())) {
    GalleryService::Options o;
    o.folder = root;
    o.fetch = [this](const std::string& address, std::int64_t limit) {
      return GalleryService::download(address, limit, *client);
    };
    o.mapFetcher = RaceMapFetcher::make(std::make_shared<const HttpClient>(*client));
    auto made = std::make_unique<GalleryService>(loop, url, keys, "maker.test", o);
    made->onGallery = [this](const MapGallery&) { ++galleries; };
    made->onRatings = [this](const GalleryRatings&) { ++ratings; };
    return made;
  }

  std::string signedIndex(std::int64_t serial, const std::vector<MapGallery::Entry>& entries = {}) {
    JSONObject doc = MapGallery::emptyDocument();
    doc.set("serial", JSONValue::signedInteger(serial));
    JSONArray list;
    for (const auto& e : entries) list.push_back(e.json());
    doc.set("zaza", JSONValue::array(list));
    return text(JSONValue::object(MapGallery::signedBy(doc, maintainer)).canonicalData());
  }

  MapGallery::Entry entry(std::vector<std::string> urls,
                          std::optional<MapGallery::Entry::Preview> preview = {}) {
    MapGallery::Entry e;
    e.id = wad.contentID();
    e.name = "Hill Loop";
    e.author.name = "Ann";
    e.urls = std::move(urls);
    e.preview = std::move(preview);
    e.routes = {{"main", "Main", 8000, 10, {}, {}}};
    return e;
  }

  // Runs what is posted, and what background work posts, until `done` holds.
  void settle(const std::function<bool()>& done) {
    loop.run();
    while (!done()) ASSERT_TRUE(loop.waitForPost());
  }
  void settleIndex() {
    settle([this] { return !*service->loading; });
  }
  void settleDownloads() {
    settle([this] { return service->downloading->empty(); });
  }

  std::string logged(const std::function<void()>& run) {
    testing::internal::CaptureStdout();
    run();
    return testing::internal::GetCapturedStdout();
  }

  fs::path root;
  test::MakerHost host;
  std::optional<HttpClient> client;  // made once the host listens on its port
  FakeClock clock;
  ManualLoop loop{clock};
  Identity maintainer = identity(1);
  std::vector<std::string> keys{hex(maintainer.publicKey())};
  MapWad wad = mapWad();
  Bytes goodPicture = png('a');
  std::string index;
  int status = 200;
  std::atomic<int> indexHits{0};
  std::atomic<int> previewHits{0};
  std::string lastQuery;
  int galleries = 0;
  int ratings = 0;
  std::unique_ptr<GalleryService> service;
};

TEST_F(Gallery, RefreshesKeepsTheNewestAndSaysWhenItCannot) {
  service = make();
  index = signedIndex(42, {entry({"https://maker.test/hubfs/tavik/downloads/a.tavikwad"})});
  std::string out = logged([&] {
    service->open(false);
    settleIndex();
  });
  ASSERT_TRUE(*service->gallery);
  EXPECT_EQ(*service->source, GalleryService::Source::network);
  EXPECT_EQ(out, "[gallery] read gallery v42: 1 maps\n");
  std::ifstream saved(root / "gallery.json", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), index);
  EXPECT_FALSE(lastQuery.empty());  // the quarter-hour "t" item
  EXPECT_EQ(galleries, 1);

  // An older edition is ignored; the same one is taken again.
  const std::string newest = index;
  index = signedIndex(41);
  out = logged([&] {
    service->refresh();
    settleIndex();
  });
  EXPECT_EQ(out, "[gallery] ignored gallery v41: v42 is newer\n");
  EXPECT_EQ((*service->gallery)->serial, 42);
  EXPECT_FALSE(*service->loading);

  status = 500;
  out = logged([&] {
    service->refresh();
    settleIndex();
  });
  EXPECT_EQ(out, "[gallery] couldn't read the gallery: HTTP 500\n");
  EXPECT_EQ(*service->problem, "Showing the gallery as it was last time: maker.test couldn't be reached.");
  EXPECT_EQ((*service->gallery)->serial, 42);

  // The next start shows the saved copy before any fetch.
  service = make();
  service->loadSaved();
  EXPECT_EQ(*service->source, GalleryService::Source::saved);
  EXPECT_EQ(service->browse(std::nullopt, "hill", MapGallery::Sort::newest, {}).size(), 1u);

  // A saved copy signed by a key no longer trusted is passed over.
  keys = {hex(identity(9).publicKey())};
  service = make();
  service->loadSaved();
  EXPECT_FALSE(*service->gallery);
  EXPECT_TRUE(service->browse(std::nullopt, "", MapGallery::Sort::newest, {}).empty());
  out = logged([&] {
    service->refresh();
    settleIndex();
  });
  EXPECT_EQ(*service->problem, "Tavik couldn't reach the map gallery. Check your connection and try again.");
}

TEST_F(Gallery, RefreshesAtMostEveryQuarterHour) {
  service = make();
  index = signedIndex(1);
  logged([&] {
    service->open(false);
    service->refresh();  // single flight: the first is under way
    settleIndex();
  });
  EXPECT_EQ(indexHits, 1);
  logged([&] {
    loop.advance(std::chrono::seconds(900));
    service->open(false);
    loop.run();
  });
  EXPECT_EQ(indexHits, 1);
  logged([&] {
    loop.advance(std::chrono::seconds(1));
    service->open(false);
    settleIndex();
    service->open(true);
    settleIndex();
  });
  EXPECT_EQ(indexHits, 3);

  auto off = make(std::nullopt);
  EXPECT_EQ(logged([&] { off->refresh(); }),
            "[gallery] not reading the gallery (a test or scripted launch; -tavik-gallery <file|url|live> "
            "turns it on)\n");
}

TEST_F(Gallery, DownloadsWithinTheLimit) {
  EXPECT_EQ(GalleryService::download("https://maker.test/bytes/4194304", 4'194'304, *client).size(),
            4'194'304u);
  try {
    GalleryService::download("https://maker.test/bytes/4194305", 4'194'304, *client);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "4194305 bytes is too big");
  }
  fs::create_directories(root);
  std::ofstream(root / "big.json") << std::string(5'000'000, 'x');
  EXPECT_EQ(GalleryService::download("file://" + (root / "big.json").string(), 10, *client).size(),
            5'000'000u);
}

TEST_F(Gallery, LoadsOnlyPreviewsTheIndexVouchesFor) {
  service = make();
  const auto good = entry({}, MapGallery::Entry::Preview{"https://maker.test/hubfs/tavik/gallery/good.png",
                                                         digestOf(goodPicture)});
  service->loadPreview(good);
  service->loadPreview(good);  // one load at a time for one picture
  settle([&] { return service->preview(good).has_value(); });
  EXPECT_EQ(service->preview(good), goodPicture);
  EXPECT_EQ(previewHits, 1);
  EXPECT_TRUE(fs::exists(root / "previews" / (digestOf(goodPicture) + ".png")));

  const auto wrongDigest = entry(
      {}, MapGallery::Entry::Preview{"https://maker.test/hubfs/tavik/gallery/good.png", digestOf(png('z'))});
  const auto notPicture = entry(
      {}, MapGallery::Entry::Preview{"https://maker.test/hubfs/tavik/gallery/notpng.png",
                                     digestOf(Bytes{'p', 'l', 'a', 'i', 'n', ' ', 't', 'e', 'x', 't'})});
  const auto sentinel = entry(
      {}, MapGallery::Entry::Preview{"https://maker.test/hubfs/tavik/gallery/other.png", digestOf(png('b'))});
  service->loadPreview(wrongDigest);
  service->loadPreview(notPicture);
  // Loads run in turn: once a later good picture shows, the two before it are done.
  service->loadPreview(sentinel);
  settle([&] { return service->preview(sentinel).has_value(); });
  EXPECT_FALSE(service->preview(wrongDigest));
  EXPECT_FALSE(service->preview(notPicture));

  // The next service takes the picture from its cache, without the network.
  service = make();
  service->loadPreview(good);
  EXPECT_EQ(service->preview(good), goodPicture);
  EXPECT_EQ(previewHits, 4);
  EXPECT_FALSE(service->preview(entry({})));
}

TEST_F(Gallery, PreviewsBesideAFileIndex) {
  fs::create_directories(root / "x" / "app");
  fs::create_directories(root / "x" / "gallery");
  std::ofstream(root / "x" / "gallery" / "p1.png", std::ios::binary) << text(goodPicture);
  service = make("file://" + (root / "x" / "app" / "gallery.json").string());
  const auto e = entry(
      {}, MapGallery::Entry::Preview{"https://maker.test/hubfs/tavik/gallery/p1.png", digestOf(goodPicture)});
  service->loadPreview(e);
  EXPECT_EQ(service->preview(e), goodPicture);
  EXPECT_EQ(previewHits, 0);
}

TEST_F(Gallery, DownloadsAMapFromItsAddressesInTurn) {
  service = make();
  const auto e = entry({"https://maker.test/hubfs/tavik/downloads/gone.tavikwad",
                        "https://maker.test/hubfs/tavik/downloads/hill.tavikwad"});
  std::string out = logged([&] {
    service->download(e);
    service->download(e);  // already under way
    EXPECT_EQ(service->downloading->count(e.id), 1u);
    settleDownloads();
  });
  EXPECT_EQ(out.rfind("[gallery] couldn't download " + e.id.substr(0, 12) + " from maker.test: ", 0), 0u);
  EXPECT_NE(out.find("[gallery] downloaded " + e.id.substr(0, 12) + " from maker.test\n"), std::string::npos);
  ASSERT_TRUE(*service->fetched);
  EXPECT_EQ((*service->fetched)->download.id(), e.id);
  EXPECT_FALSE(*service->failure);
  EXPECT_TRUE(service->downloading->empty());

  auto other = e;
  other.id = std::string(64, 'f');
  other.urls = {"https://maker.test/hubfs/tavik/downloads/hill.tavikwad"};
  logged([&] {
    service->download(other);
    settleDownloads();
  });
  ASSERT_TRUE(*service->failure);
  EXPECT_NE(service->failure->value().find("different map"), std::string::npos);

  auto none = e;
  none.urls.clear();
  service->download(none);
  settleDownloads();
  EXPECT_EQ(*service->failure, "The map couldn't be downloaded.");
  EXPECT_TRUE(service->downloading->empty());
}

}  // namespace
}  // namespace tavik
