#include <gtest/gtest.h>

#include "MakerHost.h"
#include "TavikApp/Status/AppStatusService.h"
#include "TavikApp/Web/CappedDownload.h"
#include "TavikCore/Setup/LaunchFlags.h"

namespace tavik {
namespace {

using test::MakerHost;
using Kind = HttpClient::Failure::Kind;

class StatusDownload : public testing::Test {
 protected:
  void SetUp() override {
    host.server().Get("/status", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      seen = req.headers;
      res.status = status;
      res.set_content(body, "application/json");
    });
    host.server().Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream",
                                       [](std::size_t offset, httplib::DataSink& sink) {
                                         const std::string block(16'384, 'x');
                                         if (offset >= 1'048'576) {
                                           sink.done();
                                           return true;
                                         }
                                         return sink.write(block.data(), block.size());
                                       });
    });
    host.start();
  }

  Bytes fetch(const AppStatusService::Timing& timing = {}) {
    return AppStatusService::download(MakerHost::url("/status?t=1"), host.client(), timing);
  }

  MakerHost host;
  std::mutex mutex;
  httplib::Headers seen;
  int status = 200;
  std::string body;
};

std::string readError(const std::function<void()>& run) {
  try {
    run();
  } catch (const AppStatus::ReadError& e) {
    return e.description();
  }
  return "no error";
}

TEST_F(StatusDownload, SendsOnlyItsOwnHeadersOverHttps) {
  body = std::string(65'536, ' ');
  EXPECT_EQ(fetch().size(), 65'536u);
  std::lock_guard lock(mutex);
  EXPECT_EQ(seen.find("User-Agent")->second, "Tavik");
  EXPECT_EQ(seen.find("Accept")->second, "application/json");
  EXPECT_EQ(seen.count("Accept-Encoding"), 0u);
  EXPECT_EQ(seen.count("Cookie"), 0u);
}

TEST_F(StatusDownload, RefusesOversizedBodiesAndEveryStatusBut200) {
  body = std::string(65'537, ' ');
  EXPECT_EQ(readError([&] { fetch(); }), "65537 bytes is too big for a status file");
  body = "{}";
  for (int code : {204, 304, 404, 500}) {
    status = code;
    EXPECT_EQ(readError([&] { fetch(); }), "HTTP " + std::to_string(code));
  }
}

TEST_F(StatusDownload, ReadsFileAddressesWholeWhateverTheirSize) {
  const auto path = std::filesystem::temp_directory_path() / "tavik-status-download.json";
  { std::ofstream(path) << std::string(70'000, ' '); }
  EXPECT_EQ(AppStatusService::download("file://" + path.string(), host.client()).size(), 70'000u);
  std::filesystem::remove(path);
  EXPECT_THROW(AppStatusService::download("file://" + path.string(), host.client()), std::runtime_error);
}

TEST_F(StatusDownload, StopsOnTimeLimits) {
  // The total limit, shortened: no real stall beyond it.
  HttpRequest request{.url = MakerHost::url("/stall"), .timeout = std::chrono::milliseconds(300)};
  try {
    host.client().perform(request);
    FAIL() << "no time-out";
  } catch (const HttpClient::Failure& f) {
    EXPECT_EQ(f.kind, Kind::timedOut);
  }
  // The idle limit: one stall of a second, with the total limit far away.
  request.timeout = std::chrono::seconds(30);
  request.idleTimeout = std::chrono::seconds(1);
  try {
    host.client().perform(request);
    FAIL() << "no time-out";
  } catch (const HttpClient::Failure& f) {
    EXPECT_EQ(f.kind, Kind::timedOut);
  }
}

TEST_F(StatusDownload, CappedDownloadLimits) {
  const auto client = host.client();
  HttpRequest request{.url = MakerHost::url("/status")};
  body = std::string(100, 'a');
  EXPECT_EQ(CappedDownload::data(client, request, 100).body.size(), 100u);
  body.clear();
  EXPECT_EQ(CappedDownload::data(client, request, 100).body, "");
  body = std::string(101, 'a');
  try {
    CappedDownload::data(client, request, 100);
    FAIL();
  } catch (const HttpClient::Failure& f) {
    EXPECT_EQ(f.kind, Kind::tooBig);
  }
  status = 404;
  body = "missing";
  EXPECT_EQ(CappedDownload::data(client, request, 100).status, 404);

  HttpRequest chunked{.url = MakerHost::url("/chunked")};
  try {
    CappedDownload::data(client, chunked, 100);
    FAIL();
  } catch (const HttpClient::Failure& f) {
    EXPECT_EQ(f.kind, Kind::tooBig);
  }
}

TEST(StatusSource, RequestAddressCarriesTheQuarterHour) {
  const auto at = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
  EXPECT_EQ(AppStatusService::requestURL("https://maker.test/s.json", false, at),
            "https://maker.test/s.json?t=1888888");
  EXPECT_EQ(AppStatusService::requestURL("https://maker.test/s.json", true, at),
            "https://maker.test/s.json?t=1700000000");
  EXPECT_EQ(AppStatusService::requestURL("https://maker.test/s.json?x=1&t=5", false, at),
            "https://maker.test/s.json?x=1&t=5&t=1888888");
  EXPECT_EQ(AppStatusService::requestURL("file:///tmp/s.json", false, at), "file:///tmp/s.json");
  EXPECT_EQ(AppStatusService::requestURL("ftp://maker.test/s", false, at), "ftp://maker.test/s");
  EXPECT_NE(AppStatusService::requestURL("HTTPS://maker.test/s", false, at).find("t=1888888"),
            std::string::npos);
}

TEST(StatusSource, SetupFromLaunchArguments) {
  const AppStatus::Hosts hosts{"maker.test", {}, {}};
  const std::string live = "https://maker.test/hubfs/tavik/app/status.json";
  auto setup = [&](std::vector<std::string> args, bool testRun = false) {
    args.insert(args.begin(), "tavik");
    return AppStatusService::Setup::fromLaunch(LaunchFlags(args), hosts, "0.9", "3", testRun);
  };
  EXPECT_EQ(setup({}).source, live);
  EXPECT_FALSE(setup({}, true).source);
  EXPECT_FALSE(setup({"-tavik-app-version", "1.0"}).source);
  EXPECT_EQ(setup({"-tavik-status", "live"}, true).source, live);
  EXPECT_FALSE(setup({"-tavik-status", "off"}).source);
  EXPECT_EQ(setup({"-tavik-status", "Live"}).source,
            "file://" + (std::filesystem::current_path() / "Live").string());
  EXPECT_FALSE(setup({"-tavik-status"}).source);
  EXPECT_EQ(setup({"-tavik-status", "file:///tmp/s.json"}).source, "file:///tmp/s.json");
  EXPECT_EQ(setup({"-tavik-status", "~/status.json"}).source->rfind("file:///", 0), 0u);
  auto versioned = setup({"-tavik-app-version", "1.0", "-tavik-app-build", "7", "-tavik-status", "live"});
  EXPECT_EQ(versioned.current, AppVersion::make("1.0", "7"));
  EXPECT_EQ(setup({}).current, AppVersion::make("0.9", "3"));
  EXPECT_FALSE(
      AppStatusService::Setup::fromLaunch(LaunchFlags({"tavik"}), hosts, "", std::nullopt, false).current);
  EXPECT_TRUE(setup({"-tavik-status-reset"}).reset);
  EXPECT_FALSE(AppStatusService::Setup::fromLaunch(LaunchFlags({"tavik"}), {}, "1", {}, false).source);
}

}  // namespace
}  // namespace tavik
