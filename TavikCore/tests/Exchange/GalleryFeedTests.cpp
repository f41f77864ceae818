#include "TavikCore/Exchange/GalleryFeed.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "TavikNet/Identity/Identity.h"

namespace tavik {
namespace {

Identity identity(std::uint8_t fill) {
  Identity::Seed seed;
  seed.fill(fill);
  return Identity(seed, 0);
}

MapGallery::Entry entry(char digit, const std::string& name, std::optional<std::string> key) {
  MapGallery::Entry e;
  e.id = std::string(64, digit);
  e.name = name;
  e.author = MapGallery::Entry::Author::make("Ann", std::move(key));
  e.urls = {"https://maps.example/a.tavikwad"};
  e.routes = {{"main", "Main", 8000, 10, {}, {}}};
  return e;
}

std::string signedIndex(const Identity& by, std::size_t padTo = 0) {
  JSONObject doc = MapGallery::emptyDocument();
  doc.set("zaza", JSONValue::array({entry('a', "Col", std::string(64, '1')).json(),
                                    entry('b', "Dune", std::nullopt).json()}));
  std::string text(asText(JSONValue::object(MapGallery::signedBy(doc, by)).canonicalData()));
  if (padTo > text.size()) text.insert(text.size() - 1, padTo - text.size(), ' ');
  return text;
}

// The live index served on loopback: the real web client under the feed.
class GalleryServer : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Get("/index", [this](const httplib::Request& req, httplib::Response& res) {
      cacheControl = req.get_header_value("Cache-Control");
      res.set_content(body, "application/json");
    });
    server.Get("/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
    });
    server.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/json", [](std::size_t, httplib::DataSink& sink) {
        std::string piece(65'536, ' ');
        return sink.write(piece.data(), piece.size());
      });
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
  }
  void TearDown() override {
    server.stop();
    thread.join();
  }
  std::optional<MapGallery> fetch(const std::string& path) {
    return GalleryFeed::fetch(client, "http://127.0.0.1:" + std::to_string(port) + path, trusted);
  }

  Identity maintainer = identity(1);
  std::vector<std::string> trusted{hex(maintainer.publicKey())};
  HttpClient client{HttpClient::Reach::loopbackOnly};
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::string body;
  std::string cacheControl;
};

TEST_F(GalleryServer, FetchesAFreshIndexWithItsLookups) {
  body = signedIndex(maintainer);
  auto gallery = fetch("/index");
  ASSERT_TRUE(gallery);
  EXPECT_EQ(cacheControl, "no-cache");
  EXPECT_EQ(GalleryFeed::names(gallery), (std::map<std::string, std::string>{
                                             {std::string(64, 'a'), "Col"}, {std::string(64, 'b'), "Dune"}}));
  EXPECT_EQ(GalleryFeed::authors(gallery),
            (std::map<std::string, std::string>{{std::string(64, 'a'), std::string(64, '1')}}));
  EXPECT_TRUE(GalleryFeed::names(std::nullopt).empty());
}

TEST_F(GalleryServer, GivesNothingForAnyFailure) {
  body = signedIndex(identity(2));  // a key the build doesn't trust
  EXPECT_FALSE(fetch("/index"));
  EXPECT_FALSE(fetch("/status/304"));
  EXPECT_FALSE(fetch("/status/500"));
  EXPECT_FALSE(fetch("/endless"));  // stopped at the cap while it arrives
  body = signedIndex(maintainer, MapGallery::maxBytes);
  EXPECT_TRUE(fetch("/index"));
  body += " ";
  EXPECT_FALSE(fetch("/index"));
}

TEST(GalleryFeedLookups, SameMapTwice) {
  MapGallery gallery;
  gallery.zaza = {entry('a', "First", std::string(64, '1')), entry('a', "Second", std::string(64, '2'))};
  EXPECT_EQ(GalleryFeed::names(gallery).at(std::string(64, 'a')), "First");
  EXPECT_EQ(GalleryFeed::authors(gallery).at(std::string(64, 'a')), std::string(64, '2'));
  EXPECT_EQ(GalleryFeed::request("https://host.example/hubfs/tavik/app/gallery.json").maxBytes, 4'194'304);
}

}  // namespace
}  // namespace tavik
