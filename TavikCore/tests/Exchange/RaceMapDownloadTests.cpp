#include <gtest/gtest.h>

#include <atomic>

#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Exchange/RaceMapDownload.h"
#include "TavikCore/tests/Exchange/FakeTimer.h"
#include "TavikCore/tests/MapCheckSupport.h"

namespace tavik {
namespace {

using RMD = RaceMapDownload;

// A server's answer: a status, an announced length, the pieces of its body;
// with `stall`, the body waits after its pieces until the transfer is stopped.
struct FakeServer {
  long status = 200;
  std::optional<std::int64_t> declared;
  std::vector<Bytes> pieces;
  bool stall = false;
  FakeTimer* expireWhenStalled = nullptr;

  std::atomic<int> calls{0}, reads{0}, cancels{0};
  std::mutex mutex;
  std::condition_variable stopped;

  RMD::Fetcher fetcher() {
    return [this](const std::string&, const HttpCancel&) {
      ++calls;
      auto at = std::make_shared<std::size_t>(0);
      return RMD::Response{status, declared,
                           [this, at]() -> std::optional<Bytes> {
                             ++reads;
                             if (*at < pieces.size()) return pieces[(*at)++];
                             if (stall) {
                               std::unique_lock lock(mutex);
                               if (expireWhenStalled) expireWhenStalled->expire();
                               stopped.wait(lock, [&] { return cancels > 0; });
                               throw std::runtime_error("connection closed");
                             }
                             return std::nullopt;
                           },
                           [this] {
                             std::lock_guard lock(mutex);
                             ++cancels;
                             stopped.notify_all();
                           }};
    };
  }
};

MapWad wadOf(MapFile map) {
  map.format = MapWad::format;
  MapWad wad;
  wad.files["map.json"] = map.canonicalData();
  return wad;
}

const std::string goodURL = "https://Maps.Example.COM/race.tavikwad";

std::string failure(
    FakeServer& server, const std::string& url = goodURL, std::int64_t limit = 2 * 1'048'576,
    RMD::Wants wants = [](const std::string&) { return true; }) {
  FakeTimer timer;
  if (server.stall) server.expireWhenStalled = &timer;
  try {
    RMD::fetch(url, wants, limit, RMD::timeLimit, server.fetcher(), {}, timer);
  } catch (const RMD::Failure& f) {
    return f.message();
  }
  return "";
}

TEST(RaceMapDownload, RefusesAddressesThatAreNotHttps) {
  for (std::string url : {"http://maps.example/a.tavikwad", "https:///a.tavikwad", "maps.example/a"}) {
    FakeServer server;
    EXPECT_EQ(failure(server, url), "The map's address isn't an https link, so Tavik won't download it.");
    EXPECT_EQ(server.calls, 0);
  }
}

TEST(RaceMapDownload, StatusAndSizeFailuresStopTheTransfer) {
  FakeServer missing;
  missing.status = 404;
  EXPECT_EQ(failure(missing),
            "The map's address answered 404, not the file. Check the link with whoever made the race.");
  EXPECT_EQ(missing.cancels, 1);

  FakeServer announced;
  announced.declared = 2 * 1'048'576 + 1;
  EXPECT_EQ(failure(announced), "The download is over 2 MB, more than a map can be, so Tavik stopped it.");
  EXPECT_EQ(announced.reads, 0);
  EXPECT_EQ(announced.cancels, 1);

  FakeServer growing;
  growing.pieces = {Bytes(1'048'576), Bytes(1'048'576), Bytes(1)};
  EXPECT_EQ(failure(growing), "The download is over 2 MB, more than a map can be, so Tavik stopped it.");
  EXPECT_EQ(growing.reads, 3);

  FakeServer exact;  // exactly the limit is read, then found not to be a map
  exact.declared = 2 * 1'048'576;
  exact.pieces = {Bytes(2 * 1'048'576)};
  EXPECT_EQ(failure(exact).rfind("The download isn't a map Tavik can open: ", 0), 0u);
}

TEST(RaceMapDownload, AStalledDownloadEndsAtTheTimeLimit) {
  FakeServer slow;
  slow.pieces = {Bytes(10)};
  slow.stall = true;
  EXPECT_EQ(failure(slow), "The download took too long (over 120 seconds), so Tavik stopped it.");
  EXPECT_GE(slow.cancels, 1);
}

TEST(RaceMapDownload, TheFetchersOwnErrorsPassUnchanged) {
  FakeTimer timer;
  RMD::Fetcher broken = [](const std::string&, const HttpCancel&) -> RMD::Response {
    throw std::logic_error("no network");
  };
  EXPECT_THROW(RMD::fetch(
                   goodURL, [](const std::string&) { return true; }, 100, RMD::timeLimit, broken, {}, timer),
               std::logic_error);
  HttpCancel cancel;
  cancel.cancel();
  FakeServer server;
  server.pieces = {Bytes(3)};
  EXPECT_THROW(RMD::fetch(
                   goodURL, [](const std::string&) { return true; }, 100, RMD::timeLimit, server.fetcher(),
                   {}, timer, &cancel),
               RMD::Cancelled);
  EXPECT_EQ(server.cancels, 1);
}

TEST(RaceMapDownload, ChecksTheMapItGot) {
  FakeServer notAMap;
  notAMap.pieces = {toBytes("TAVIKMAP not a zip")};
  std::string message = failure(notAMap);
  EXPECT_EQ(message.rfind("The download isn't a map Tavik can open: ", 0), 0u);
  EXPECT_GT(message.size(), std::string("The download isn't a map Tavik can open: ").size());

  auto wad = wadOf(checkedMap());
  FakeServer other;
  other.pieces = {wad.zipped()};
  EXPECT_EQ(failure(other, goodURL, 2 * 1'048'576, [](const std::string&) { return false; }),
            "The download is a different map (" + wad.contentID().substr(0, 12) +
                "…) from the one this race is on, so it wasn't added. Ask whoever made the race for the "
                "right file.");

  auto bad = checkedMap();
  for (int i = 0; i < 4; ++i) {
    auto route = bad.routes[0];
    route.id = "r" + std::to_string(i);
    route.legs = {leg(10, 0)};  // far shorter than the drawn lap
    bad.routes.push_back(route);
  }
  FakeServer broken;
  broken.pieces = {wadOf(bad).zipped()};
  message = failure(broken);
  ASSERT_EQ(message.rfind("The race's map doesn't check out: ", 0), 0u) << message;
  std::size_t dots = 0;
  for (std::size_t at = message.find(" · "); at != std::string::npos; at = message.find(" · ", at + 1))
    ++dots;
  EXPECT_EQ(dots, 2u) << message;
}

TEST(RaceMapDownload, GivesTheReportOfTheWantedMap) {
  auto wad = wadOf(checkedMap());
  auto zipped = wad.zipped();
  FakeServer server;
  server.declared = std::int64_t(zipped.size());
  server.pieces = {Bytes(zipped.begin(), zipped.begin() + 10), Bytes(zipped.begin() + 10, zipped.end())};
  FakeTimer timer;
  std::string asked;
  auto fetched = RMD::fetch(
      goodURL,
      [&](const std::string& id) {
        asked = id;
        return true;
      },
      RMD::callersLimit, RMD::timeLimit, server.fetcher(), {}, timer);
  EXPECT_EQ(fetched.host, "maps.example.com");
  EXPECT_EQ(fetched.url, goodURL);
  EXPECT_EQ(fetched.bytes, std::int64_t(zipped.size()));
  EXPECT_EQ(fetched.id(), wad.contentID());
  EXPECT_EQ(asked, wad.contentID());
  EXPECT_TRUE(fetched.report.ok());
  EXPECT_EQ(timer.asked, std::chrono::seconds(120));
  EXPECT_EQ(RMD::host("not a link"), "not a link");
}

}  // namespace
}  // namespace tavik
