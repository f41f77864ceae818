#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Exchange/WebMapFetcher.h"
#include "TavikCore/tests/Exchange/FakeTimer.h"
#include "TavikCore/tests/MapCheckSupport.h"

namespace tavik {
namespace {

using RMD = RaceMapDownload;

Bytes zippedMap() {
  auto map = checkedMap();
  map.format = MapWad::format;
  MapWad wad;
  wad.files["map.json"] = map.canonicalData();
  return wad.zipped();
}

// Race maps served on loopback: the real web client under the download.
class RaceMapServer : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Get("/race.tavikwad", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(asText(map)), "application/zip");
    });
    server.Get("/gone", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(3 * 1'048'576, 'h'), "application/zip");
    });
    server.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/zip", [](std::size_t, httplib::DataSink& sink) {
        std::string piece(65'536, 'e');
        return sink.write(piece.data(), piece.size());
      });
    });
    server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      timer.expire();  // the time limit passes while the server holds the answer back
      std::unique_lock lock(mutex);
      opened.wait(lock, [this] { return released; });
      res.set_content("late", "text/plain");
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
  }

  void TearDown() override {
    {
      std::lock_guard lock(mutex);
      released = true;
    }
    opened.notify_all();
    server.stop();
    thread.join();
  }

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  RMD::Fetched fetch(const std::string& path) {
    auto client = std::make_shared<const HttpClient>(HttpClient::Reach::loopbackOnly);
    auto fetcher = WebMapFetcher::make(client, std::chrono::seconds(60), RMD::callersLimit);
    return RMD::fetch(
        url(path), [this](const std::string& id) { return id == wantedID; }, 2 * 1'048'576, RMD::timeLimit,
        fetcher, {}, timer, nullptr, HttpClient::Reach::loopbackOnly);
  }

  std::string failure(const std::string& path) {
    try {
      fetch(path);
    } catch (const RMD::Failure& f) {
      return f.message();
    }
    return "";
  }

  Bytes map = zippedMap();
  std::string wantedID;
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::mutex mutex;
  std::condition_variable opened;
  bool released = false;
  FakeTimer timer;
};

TEST_F(RaceMapServer, DownloadsAndChecksTheWantedMap) {
  MapWad wad = MapWad::decode(map, MapWadLimits::standard);
  wantedID = wad.contentID();
  auto fetched = fetch("/race.tavikwad");
  EXPECT_EQ(fetched.id(), wantedID);
  EXPECT_EQ(fetched.bytes, std::int64_t(map.size()));
  EXPECT_EQ(fetched.host, "127.0.0.1");
  EXPECT_TRUE(fetched.report.ok());

  wantedID = "another";
  EXPECT_EQ(
      failure("/race.tavikwad").rfind("The download is a different map (" + wad.contentID().substr(0, 12), 0),
      0u);
}

TEST_F(RaceMapServer, RefusesAnswersThatAreNotTheFile) {
  EXPECT_EQ(failure("/gone"),
            "The map's address answered 404, not the file. Check the link with whoever made the race.");
  EXPECT_EQ(failure("/huge"), "The download is over 2 MB, more than a map can be, so Tavik stopped it.");
  EXPECT_EQ(failure("/endless"), "The download is over 2 MB, more than a map can be, so Tavik stopped it.");
  EXPECT_EQ(failure("/stall"), "The download took too long (over 120 seconds), so Tavik stopped it.");
}

}  // namespace
}  // namespace tavik
