#include <gtest/gtest.h>

#include "TavikApp/Status/AppStatus.h"
#include "TavikApp/Status/UpdateOffer.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {
namespace {

const AppStatus::Hosts hosts{"maker.test", {"store.test", "itunes.store.test"}, "beta.test"};

AppStatus read(const std::string& members) {
  std::string text = R"({"format": "tavik-status", "version": 1)";
  if (!members.empty()) text += ", " + members;
  text += "}";
  return AppStatus::decode(asBytes(text), hosts);
}

std::string failure(const std::string& text) {
  try {
    AppStatus::decode(asBytes(text), hosts);
  } catch (const AppStatus::ReadError& e) {
    return e.description();
  }
  return "read";
}

std::vector<std::string> problems(const std::string& members) {
  return read(members).problems;
}

TEST(AppStatusReader, MinimalFileGivesTheDefaultRecord) {
  EXPECT_EQ(read(""), AppStatus{});
  EXPECT_EQ(read(R"("comment": "x", "welcome": null)").problems,
            std::vector<std::string>{"welcome: unreadable; left out"});
}

TEST(AppStatusReader, RefusesWholeFilesForTheFourFaults) {
  std::string big = R"({"format": "tavik-status", "version": 1, "pad": ")";
  big += std::string(AppStatus::maxBytes - big.size() - 2, 'x') + "\"}";
  ASSERT_EQ(big.size(), AppStatus::maxBytes);
  EXPECT_EQ(failure(big), "read");
  big.insert(big.size() - 2, "x");
  EXPECT_EQ(failure(big), "65537 bytes is too big for a status file");
  EXPECT_EQ(failure("[]"), "not a JSON object");
  EXPECT_EQ(failure("\"x\""), "not a JSON object");
  EXPECT_EQ(failure("{nope"), "not a JSON object");
  EXPECT_EQ(failure(R"({"format": "status", "version": 1})"), R"(format is "status", not "tavik-status")");
  EXPECT_EQ(failure(R"({"format": 7, "version": 1})"), R"(format is missing, not "tavik-status")");
  EXPECT_EQ(failure(R"({"format": "tavik-status", "version": 2})"),
            "version is 2, and this app reads version 1");
  EXPECT_EQ(failure(R"({"format": "tavik-status", "version": "1"})"),
            "version is missing, and this app reads version 1");
}

TEST(AppStatusReader, VersionFields) {
  EXPECT_EQ(read(R"("latest": null)"), AppStatus{});
  auto s = read(R"("latest": 1.2, "minimum": {"version": "1.2", "build": 7})");
  EXPECT_EQ(s.latest, AppStatus::Field::unreadable());
  EXPECT_EQ(s.problems,
            std::vector<std::string>{R"(latest: not a version ("1.2", or {"version": "1.2", "build": 3}))"});
  ASSERT_TRUE(s.minimum.isValue());
  EXPECT_EQ(s.minimum.version->buildText, "7");
  EXPECT_EQ(problems(R"("latest": "1.x")"),
            std::vector<std::string>{"latest: 1.x isn't whole numbers and dots"});
  EXPECT_EQ(problems(R"("latest": {"version": "1.2", "build": "b"})"),
            std::vector<std::string>{"latest: 1.2 build b isn't whole numbers and dots"});
}

TEST(AppStatusReader, WhatsNewLines) {
  std::string lines;
  for (int i = 0; i < 14; ++i)
    lines += std::string(i ? "," : "") + (i == 3 || i == 5 ? "\"  \"" : "\" l" + std::to_string(i) + "\\n\"");
  auto s = read("\"whatsNew\": [" + lines + "]");
  ASSERT_EQ(s.whatsNew.size(), 12u);
  EXPECT_EQ(s.whatsNew.front(), "l0");
  EXPECT_EQ(s.whatsNew.back(), "l13");
  auto bad = read(R"("whatsNew": ["a", 1])");
  EXPECT_TRUE(bad.whatsNew.empty());
  EXPECT_EQ(bad.problems, std::vector<std::string>{"whatsNew: unreadable; left out"});
}

TEST(AppStatusReader, Devices) {
  EXPECT_EQ(problems(R"("devices": {"iPhone": {}})"),
            std::vector<std::string>{R"(devices: "iPhone" isn't iphone, ipad or mac)"});
  EXPECT_EQ(problems(R"("devices": {"mac": 3})"),
            std::vector<std::string>{"devices.mac: unreadable; left out"});
  EXPECT_EQ(problems(R"("devices": 3)"), std::vector<std::string>{"devices: not an object; left out"});
  EXPECT_EQ(
      problems(R"("devices": {"mac": {"download": "https://store.test:8443/a"}})"),
      std::vector<std::string>{
          R"(devices.mac.download: "https://store.test:8443/a" isn't on beta.test, itunes.store.test, maker.test, store.test; left out)"});
  EXPECT_EQ(problems(R"("devices": {"mac": {"download": "http://store.test/a"}})"),
            std::vector<std::string>{
                R"(devices.mac.download: "http://store.test/a" isn't an https link; left out)"});
  auto s = read(
      R"("devices": {"mac": {"download": " https://MAKER.test/get ", "latest": "2.0", "whatsNew": []}})");
  ASSERT_TRUE(s.devices.count(StatusDevice::mac));
  EXPECT_EQ(s.devices[StatusDevice::mac].download->text, "https://MAKER.test/get");
  EXPECT_EQ(s.devices[StatusDevice::mac].whatsNew, std::vector<std::string>{});
  EXPECT_TRUE(s.problems.empty());
}

TEST(AppStatusReader, Helpers) {
  auto s = read(
      R"("helpers": {"strava": "", "trainingpeaks": null, "gallery": "https://maker.test/hs/serverless/submit"})");
  EXPECT_EQ(s.helper("strava").kind, AppStatus::HelperSetting::Kind::builtIn);
  EXPECT_EQ(s.helper("trainingpeaks").kind, AppStatus::HelperSetting::Kind::keep);
  EXPECT_EQ(s.helper("gallery").address->text, "https://maker.test/hs/serverless/submit");
  EXPECT_EQ(s.problems,
            std::vector<std::string>{"helpers.trainingpeaks: not an address; the app keeps the one it had"});

  auto list = read(R"("helpers": [])");
  EXPECT_EQ(list.unreadableHelpers, std::set<std::string>{"*"});
  EXPECT_EQ(list.helper("strava").kind, AppStatus::HelperSetting::Kind::keep);

  EXPECT_EQ(
      problems("\"helpers\": {\"" + std::string(33, 'a') + "\": \"x\"}"),
      std::vector<std::string>{"helpers: \"" + std::string(32, 'a') + "\" isn't a service name; left out"});
  auto upper = read(R"("helpers": {"Strava": "https://maker.test/hs/serverless/s"})");
  EXPECT_EQ(upper.helper("strava").kind, AppStatus::HelperSetting::Kind::builtIn);

  for (const char* outside : {"https://maker.test/other/x", "https://maker.test:444/hs/serverless/x",
                              "https://u@maker.test/hs/serverless/x", "https://maker.test/hs/serverless/../x",
                              "https://evil.test/hs/serverless/x"}) {
    testing::internal::CaptureStdout();
    auto r = read("\"helpers\": {\"strava\": \"" + std::string(outside) + "\"}");
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.helper("strava").kind, AppStatus::HelperSetting::Kind::keep) << outside;
    ASSERT_EQ(r.problems.size(), 1u) << outside;
    EXPECT_EQ(r.problems[0], "helpers.strava: \"" + std::string(outside) +
                                 "\" isn't under https://maker.test/hs/serverless/; refused");
    EXPECT_EQ(console, "[status] refused sign-in helper for strava: " + std::string(outside) +
                           " (only https://maker.test/hs/serverless/ is accepted)\n");
  }
}

TEST(AppStatusReader, NoMakerHostAcceptsNoHelper) {
  testing::internal::CaptureStdout();
  auto s = AppStatus::decode(
      asBytes(
          R"({"format": "tavik-status", "version": 1, "helpers": {"strava": "https://maker.test/hs/serverless/x"}})"),
      AppStatus::Hosts{});
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(s.helper("strava").kind, AppStatus::HelperSetting::Kind::keep);
}

TEST(AppStatusReader, Welcome) {
  auto s = read(R"("welcome": {"id": "w1", "title": " Hi ", "body": "Text", "show": "Once", "comment": 1})");
  ASSERT_TRUE(s.welcome);
  EXPECT_EQ(s.welcome->title, "Hi");
  EXPECT_EQ(s.welcome->linkTitle, "Read more");
  EXPECT_FALSE(s.welcome->link);
  EXPECT_EQ(s.welcome->show, AppStatus::Welcome::Show::once);
  EXPECT_EQ(s.problems,
            std::vector<std::string>{R"(welcome.show: "Once" isn't once or everyLaunch; shown once)"});

  EXPECT_EQ(
      problems(
          R"("welcome": {"id": "w", "title": "t", "body": "   ", "show": "x", "link": {"url": "http://a"}})"),
      std::vector<std::string>{"welcome: needs an id, a title and a body; not shown"});
  EXPECT_EQ(problems(R"("welcome": {"id": 3})"), std::vector<std::string>{"welcome: unreadable; left out"});
  auto linked = read(R"("welcome": {"id": "w", "title": "t", "body": "b", "show": "everyLaunch",
                                   "link": {"title": "More", "url": "https://maker.test/news"}})");
  EXPECT_EQ(linked.welcome->link->host, "maker.test");
  EXPECT_EQ(linked.welcome->linkTitle, "More");
  EXPECT_EQ(linked.welcomeToShow({"w"}), linked.welcome);
  EXPECT_FALSE(s.welcomeToShow({"w1"}));
  EXPECT_TRUE(s.welcomeToShow({"w2"}));
}

TEST(AppStatusReader, NetworkAndHideList) {
  auto s = read(R"("network": {"paused": "yes", "message": "down"})");
  EXPECT_FALSE(s.network.paused);
  EXPECT_FALSE(s.network.message);
  EXPECT_TRUE(s.problems.empty());
  EXPECT_EQ(problems(R"("network": {"message": {"title": "Down"}})"),
            std::vector<std::string>{"network.message: needs a title and a body; not shown"});
  EXPECT_EQ(
      problems(R"("network": {"start": null})"),
      std::vector<std::string>{"network.start: unreadable, or its signature doesn't check out; left out"});
  EXPECT_EQ(
      problems(
          R"("network": {"start": {"version": 1, "issued": 5, "routers": [], "nodes": [], "signature": "00", "maintainer": "11"}})"),
      std::vector<std::string>{"network.start: unreadable, or its signature doesn't check out; left out"});
  EXPECT_EQ(problems(R"("network": 4)"), std::vector<std::string>{"network: unreadable; left out"});
  EXPECT_EQ(problems(R"("hideList": null)"), std::vector<std::string>{"hideList: unreadable; left out"});
  EXPECT_EQ(problems(R"("specials": 1, "zaza": {})"),
            (std::vector<std::string>{"specials: not a list; left out", "zaza: not a list; left out"}));
}

TEST(AppStatusReader, FeaturedWorkout) {
  auto featured = [](const std::string& id, const std::string& about = "",
                     const std::string& url = "\"https://maker.test/w.json\"") {
    return read(R"("featuredWorkout": {"id": ")" + id + R"(", "title": "Hills", "about": ")" + about +
                R"(", "url": )" + url + "}");
  };
  for (const char* id : {"ride-1", "a1"}) EXPECT_TRUE(featured(id).featuredWorkout) << id;
  const std::string needs =
      "featuredWorkout: needs the workout's id, a title of up to 60 characters and an about of up to 240; "
      "not shown";
  for (std::string id : {std::string("Ride-1"), std::string("ride--1"), std::string("-ride"),
                         std::string("ride-"), std::string(61, 'a')}) {
    auto s = featured(id);
    EXPECT_FALSE(s.featuredWorkout) << id;
    EXPECT_EQ(s.problems, std::vector<std::string>{needs}) << id;
  }
  EXPECT_TRUE(featured("a", std::string(240, 'x')).featuredWorkout);
  EXPECT_FALSE(featured("a", std::string(241, 'x')).featuredWorkout);
  EXPECT_EQ(featured("a", "", "\"http://maker.test/w\"").problems,
            std::vector<std::string>{
                R"(featuredWorkout.url: "http://maker.test/w" isn't an https link; left out)"});
  EXPECT_EQ(featured("a", "", "null").problems,
            std::vector<std::string>{"featuredWorkout: needs a url; not shown"});
  EXPECT_TRUE(featured("a", "", "\"   \"").problems.empty());
  EXPECT_EQ(problems(R"("featuredWorkout": null)"),
            std::vector<std::string>{"featuredWorkout: unreadable; not shown"});
}

// --- decisions on a status ---

AppVersion v(const char* text, std::optional<std::string_view> build = std::nullopt) {
  return *AppVersion::make(text, build);
}

AppStatus withMac(const char* latest, const char* minimum, bool download = true) {
  std::string mac = "{";
  if (download) mac += R"("download": "https://maker.test/get")";
  if (latest) mac += std::string(download ? ", " : "") + "\"latest\": \"" + latest + "\"";
  if (minimum) mac += std::string(download || latest ? ", " : "") + "\"minimum\": \"" + minimum + "\"";
  mac += "}";
  return read("\"devices\": {\"mac\": " + mac + "}");
}

TEST(UpdateDecision, StepsOfTheTable) {
  const auto mac = StatusDevice::mac;
  EXPECT_EQ(read("").update(mac, std::nullopt, true, {}).why, "this build's own version can't be read");
  EXPECT_EQ(read(R"("latest": "2.0")").update(mac, v("1.0"), true, {}).why,
            "1.0 is behind 2.0, but there's no download link for the computer");
  EXPECT_EQ(withMac(nullptr, nullptr).update(mac, v("1.0"), true, {}).why, "no latest version");
  auto unreadableEntry = read(R"("latest": "2.0", "devices": {"mac": {"latest": 5}})");
  EXPECT_EQ(unreadableEntry.update(mac, v("1.0"), true, {}).why,
            "the latest version can't be read, so updates are ignored");
  EXPECT_EQ(withMac("1.9", "2.0").update(mac, v("1.0"), true, {}).why,
            "the minimum (2.0) is above the latest (1.9), which makes no sense, so updates are ignored");
  EXPECT_EQ(withMac("1.3", nullptr).update(mac, v("1.3"), true, {}).why, "1.3 is up to date (latest 1.3)");

  auto s = withMac("1.3", "1.1");
  auto required = s.update(mac, v("1.0"), true, {});
  EXPECT_EQ(required.prompt.kind, UpdatePrompt::Kind::required);
  EXPECT_EQ(required.why, "1.0 is below the minimum 1.1: update required");
  auto saved = s.update(mac, v("1.0"), false, {});
  EXPECT_EQ(saved.prompt.kind, UpdatePrompt::Kind::available);
  EXPECT_EQ(saved.why, "1.0 is below the minimum 1.1, from the saved copy: offered, not required");
  EXPECT_EQ(s.update(mac, v("1.0"), false, "1.3").why, "1.3 was already offered");
  EXPECT_EQ(s.update(mac, v("1.0"), true, "1.3").prompt.kind, UpdatePrompt::Kind::required);

  auto plain = withMac("1.3", nullptr);
  EXPECT_EQ(plain.update(mac, v("1.0"), true, "1.3").prompt.kind, UpdatePrompt::Kind::none);
  auto offered = plain.update(mac, v("1.0"), true, "1.2");
  EXPECT_EQ(offered.prompt.kind, UpdatePrompt::Kind::available);
  EXPECT_EQ(offered.why, "1.0 is behind 1.3: update offered");
  EXPECT_FALSE(offered.prompt.offer->belowMinimum());
  EXPECT_EQ(withMac(nullptr, "1.1", false).update(mac, v("1.0"), true, {}).why, "no latest version");
}

TEST(UpdateDecision, EntryFallsBackOnlyWhenAbsent) {
  auto fileWide =
      read(R"("latest": "1.5", "whatsNew": ["x"], "devices": {"mac": {"download": "https://maker.test/g"}})");
  auto d = fileWide.update(StatusDevice::mac, v("1.0"), true, {});
  ASSERT_EQ(d.prompt.kind, UpdatePrompt::Kind::available);
  EXPECT_EQ(d.prompt.offer->latest, v("1.5"));
  EXPECT_EQ(d.prompt.offer->whatsNew, std::vector<std::string>{"x"});
}

TEST(UpdateOffer, LabelsAndLines) {
  UpdateOffer offer{v("1.2.0", "7"),
                    v("1.2", "8"),
                    std::nullopt,
                    {},
                    WebAddress{"https://BETA.test/x", "https", "beta.test"},
                    StatusDevice::iphone};
  EXPECT_EQ(offer.downloadTitle("beta.test", {"store.test"}), "Open TestFlight");
  EXPECT_EQ(offer.versionLine(), "Build 8 of Tavik 1.2 is out. You have build 7.");
  offer.device = StatusDevice::mac;
  EXPECT_EQ(offer.downloadTitle("beta.test", {"store.test"}), "Download for your computer");
  offer.device = StatusDevice::ipad;
  offer.download = WebAddress{"https://store.test/a", "https", "store.test"};
  EXPECT_EQ(offer.downloadTitle("beta.test", {"store.test"}), "Open the App Store");
  offer.download = WebAddress{"https://other.test/a", "https", "other.test"};
  EXPECT_EQ(offer.downloadTitle("beta.test", {"store.test"}), "Download");
  offer.latest = v("1.3");
  offer.current = v("1.2");
  EXPECT_EQ(offer.versionLine(), "Tavik 1.3 is out. You have 1.2.");
}

TEST(NetworkGate, Steps) {
  const auto mac = StatusDevice::mac;
  auto paused = read(R"("network": {"paused": true, "minimum": "9.0"})");
  auto gate = paused.networkGate(mac, v("1.0"));
  ASSERT_TRUE(gate.first);
  EXPECT_EQ(gate.first->kind, AppStatus::NetworkGate::Kind::paused);
  EXPECT_FALSE(gate.first->message);
  EXPECT_EQ(gate.second, "riding with others is paused");
  EXPECT_EQ(read("").networkGate(mac, std::nullopt).second, "this build's own version can't be read");
  EXPECT_EQ(read("").networkGate(mac, v("1.0")).second, "riding with others is open");
  EXPECT_EQ(read("").helper("gallery").kind, AppStatus::HelperSetting::Kind::builtIn);

  EXPECT_FALSE(
      read(R"("minimum": "2.0", "devices": {"mac": {"minimum": "x"}})").networkGate(mac, v("1.0")).first);
  auto contradictory = read(R"("minimum": "1.5", "latest": "1.4", "network": {"minimum": "1.2"})");
  auto tooOld = contradictory.networkGate(mac, v("1.0"));
  ASSERT_TRUE(tooOld.first);
  EXPECT_EQ(tooOld.first->kind, AppStatus::NetworkGate::Kind::tooOld);
  EXPECT_EQ(tooOld.first->minimum, v("1.2"));

  auto noLatest = withMac(nullptr, "1.5").networkGate(mac, v("1.0"));
  ASSERT_TRUE(noLatest.first);
  EXPECT_EQ(noLatest.first->kind, AppStatus::NetworkGate::Kind::appTooOld);
  EXPECT_EQ(noLatest.first->download->text, "https://maker.test/get");
  EXPECT_EQ(noLatest.second, "1.0 is below the minimum 1.5: no riding with others");

  auto builds = read(R"("network": {"minimum": {"version": "1.2", "build": 7}})");
  EXPECT_EQ(builds.networkGate(mac, v("1.2", "5")).second,
            "1.2 (5) is below the minimum for riding with others, 1.2 (7)");
  EXPECT_FALSE(builds.networkGate(mac, v("1.2")).first);
  EXPECT_FALSE(read(R"("network": {"minimum": 3})").networkGate(mac, v("1.0")).first);
}

}  // namespace
}  // namespace tavik
