// The specials feed: status-file bytes read into specials, and refreshes from
// files, paths and a loopback web server installing them in the calendar.
#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "TavikCore/Race/EventCalendar.h"
#include "TavikCore/Race/SpecialsFeed.h"

namespace tavik {
namespace {

std::string entry(const std::string& id, const std::string& start, const std::string& extra = "") {
  return R"({"id":")" + id + R"(","title":"T","start":")" + start +
         R"(","ride":"scratch","map":"meadow-loop","laps":3)" + extra + "}";
}

std::string statusFile(const std::string& specials) {
  return R"({"format":"tavik-status","version":1,"motd":"hello","specials":[)" + specials + "]}";
}

const std::string threeAndABadOne = statusFile(
    entry("a", "2026-11-21T10:00:00Z") + "," + entry("b", "2026-11-21T10:30:00Z", R"(,"km":"ten")") + "," +
    entry("c", "2026-11-21T11:00:00Z") + "," + entry("d", "2026-11-21T11:30:00Z"));

std::optional<SpecialEvent::Reading> readText(const std::string& text) {
  return SpecialsFeed::read(asBytes(text));
}

TEST(SpecialsFeed, ReadsOnlyStatusFiles) {
  const auto reading = readText(threeAndABadOne);
  ASSERT_TRUE(reading);
  EXPECT_EQ(reading->specials.size(), 3u);
  EXPECT_EQ(reading->problems, std::vector<std::string>{"specials[1]: unreadable; left out"});
  EXPECT_TRUE(readText(R"({"format":"tavik-status","version":1})")->specials.empty());
  EXPECT_TRUE(readText(R"({"format":"tavik-status","version":1,"specials":null})"));
  for (const char* bad :
       {R"({"format":"tavik-status","version":2})", R"({"format":"tavik-status"})",
        R"({"format":"Tavik-status","version":1})", R"({"version":1})",
        R"({"format":"tavik-status","version":"1"})",
        R"({"format":"tavik-status","version":1,"specials":{}})", "<html>oops</html>", "[]", ""})
    EXPECT_FALSE(readText(bad)) << bad;
  // 65,536 bytes are still read; one more is not.
  std::string padded = statusFile("");
  padded.insert(1, R"("pad":")" + std::string(SpecialsFeed::maxBytes - padded.size() - 9, 'x') + "\",");
  ASSERT_EQ(padded.size(), SpecialsFeed::maxBytes);
  EXPECT_TRUE(readText(padded));
  padded.insert(1, " ");
  EXPECT_FALSE(readText(padded));
}

class SpecialsFeedRefresh : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("tavik-specials-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    server.Get("/status.json", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("User-Agent") == "Tavik" ? threeAndABadOne : "{}",
                      "application/json");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content(statusFile(""), "application/json");
    });
    server.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/json", [](std::size_t, httplib::DataSink& sink) {
        std::string piece(16'384, ' ');
        return sink.write(piece.data(), piece.size());
      });
    });
    server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex);
      released.wait(lock, [this] { return done; });
      res.set_content(statusFile(""), "application/json");
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    options.reach = HttpClient::Reach::loopbackOnly;
    options.home = folder;
  }

  void TearDown() override {
    {
      std::lock_guard lock(mutex);
      done = true;
    }
    released.notify_all();
    server.stop();
    thread.join();
    std::filesystem::remove_all(folder);
    EventCalendar::setSpecials({});
  }

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
  std::filesystem::path write(const std::string& name, const std::string& text) {
    std::ofstream(folder / name) << text;
    return folder / name;
  }

  std::filesystem::path folder;
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::mutex mutex;
  std::condition_variable released;
  bool done = false;
  SpecialsFeed::Options options;
};

TEST_F(SpecialsFeedRefresh, InstallsWhatAWebServerSends) {
  EXPECT_EQ(SpecialsFeed::refresh(url("/status.json"), options),
            "3 specials; specials[1]: unreadable; left out");
  ASSERT_EQ(EventCalendar::specials().size(), 3u);
  EXPECT_EQ(EventCalendar::specials()[2].id, "d");
  // The status code is not looked at.
  EXPECT_EQ(SpecialsFeed::refresh(url("/missing"), options), "0 specials");
  EXPECT_TRUE(EventCalendar::specials().empty());
  EXPECT_EQ(SpecialsFeed::refresh(url("/endless"), options), url("/endless") + " isn't a status file");
}

TEST_F(SpecialsFeedRefresh, FailuresLeaveTheCalendarAlone) {
  SpecialsFeed::refresh(url("/status.json"), options);
  options.timeout = std::chrono::milliseconds(200);
  const std::string stalled = SpecialsFeed::refresh(url("/stall"), options);
  EXPECT_EQ(stalled.rfind("couldn't read " + url("/stall") + ": ", 0), 0u) << stalled;
  EXPECT_EQ(SpecialsFeed::refresh("https://exa mple.com/x", options), "can't read https://exa mple.com/x");
  const std::string remote = SpecialsFeed::refresh("https://example.com/status.json", options);
  EXPECT_EQ(remote.rfind("couldn't read https://example.com/status.json: ", 0), 0u) << remote;
  EXPECT_EQ(SpecialsFeed::refresh("ftp://127.0.0.1/x", options).rfind("couldn't read ", 0), 0u);
  EXPECT_EQ(EventCalendar::specials().size(), 3u);
}

TEST_F(SpecialsFeedRefresh, ReadsFilesAndPaths) {
  const auto one = write("one.json", statusFile(entry("only", "2026-11-21T10:00:00Z")));
  EXPECT_EQ(SpecialsFeed::refresh(one.string(), options), "1 special");
  EXPECT_EQ(SpecialsFeed::refresh("~/one.json", options), "1 special");
  EXPECT_EQ(SpecialsFeed::refresh("file://" + one.string(), options), "1 special");
  const auto spaced = write("with space.json", statusFile(""));
  EXPECT_EQ(SpecialsFeed::refresh(spaced.string(), options), "0 specials");
  EXPECT_EQ(SpecialsFeed::refresh("file://" + (folder / "with%20space.json").string(), options),
            "0 specials");
  const auto html = write("page.html", "<html></html>");
  EXPECT_EQ(SpecialsFeed::refresh(html.string(), options),
            "file://" + html.string() + " isn't a status file");
  const std::string missing = SpecialsFeed::refresh((folder / "Live").string(), options);
  EXPECT_EQ(missing.rfind("couldn't read file://" + (folder / "Live").string() + ": ", 0), 0u) << missing;
  EXPECT_EQ(SpecialsFeed::refresh(spaced.string(), options), "0 specials");
  EXPECT_EQ(SpecialsFeed::refresh(folder.string(), options).rfind("couldn't read ", 0), 0u);
  EXPECT_TRUE(EventCalendar::specials().empty());
}

TEST_F(SpecialsFeedRefresh, TheLiveFileChangesItsQueryEveryQuarterHour) {
  EXPECT_EQ(SpecialsFeed::refresh("live", options), "can't read live");  // no host set
  options.webHost = "127.0.0.1:" + std::to_string(port);
  const auto asked = [&](double now) {
    options.now = [now] { return now; };
    const std::string report = SpecialsFeed::refresh("live", options);
    return report.substr(0, report.find(": ", 14));
  };
  const std::string base =
      "couldn't read https://127.0.0.1:" + std::to_string(port) + "/hubfs/tavik/app/status.json?t=";
  EXPECT_EQ(asked(900 * 2'000'000 + 1.5), base + "2000000");
  EXPECT_EQ(asked(900 * 2'000'000 + 899.9), base + "2000000");
  EXPECT_EQ(asked(900 * 2'000'001), base + "2000001");
  // "Live" is a path, not the live file.
  EXPECT_EQ(SpecialsFeed::refresh("Live", options).rfind("couldn't read file://", 0), 0u);
}

}  // namespace
}  // namespace tavik
