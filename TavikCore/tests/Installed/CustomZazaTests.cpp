#include "TavikCore/Installed/CustomZaza.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>

#include "TavikCore/BuiltInPacks/BuiltInPacks.h"
#include "TavikCore/Library/MapLibrary.h"
#include "TavikCore/tests/MapCheckSupport.h"

namespace fs = std::filesystem;

namespace tavik {
namespace {

MapWad wadOf(const std::string& name, std::int64_t version = 1, const std::string& key = "hill-loop",
             const std::string& author = "Ann") {
  MapFile map = checkedMap();
  map.format = MapWad::format;
  map.name = name;
  map.version = version;
  map.id = key;
  map.author.name = author;
  MapWad wad;
  wad.files["map.json"] = map.canonicalData();
  return wad;
}

MapReport checked(const MapWad& wad) {
  return MapValidation::check(wad, MapLimits::standard, MapWadLimits::standard, {});
}

bool hasIncoming(const fs::path& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.path().filename().string().rfind(CustomZaza::incomingPrefix, 0) == 0) return true;
  return false;
}

class Store : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    root = fs::temp_directory_path() /
           ("tavik-zaza-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(root / "drop");
    store = make();
  }
  void TearDown() override {
    store->removeAll();  // unregisters every route from the shared map library
    fs::remove_all(root);
  }

  CustomZaza::Options options() {
    CustomZaza::Options o;
    o.folder = root / "Zaza";
    o.dropFolder = root / "drop";
    o.shareFolder = root / "share";
    o.supportEmail = "support@maker.test";
    o.now = [] { return 1000.5; };
    o.log = [this](const std::string& line) { lines.push_back(line); };
    o.bundledFiles = [this] { return bundled; };
    return o;
  }
  std::unique_ptr<CustomZaza> make() { return std::make_unique<CustomZaza>(options()); }
  // A new store over the same folder, as at the next start.
  void restart() {
    store = make();
    store->loadInstalled();
  }
  fs::path packed(const MapWad& wad, const fs::path& where) {
    fs::create_directories(where.parent_path());
    wad.write(where);
    return where;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& m : *store->installed) out.push_back(m.name);
    return out;
  }
  std::string readText(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path root;
  std::vector<std::string> lines;
  std::vector<fs::path> bundled;
  std::unique_ptr<CustomZaza> store;
};

TEST_F(Store, InstallsRegistersAndReloadsAcrossRestarts) {
  const MapWad wad = wadOf("Hill Loop");
  auto record = store->install(checked(wad), "https://maps.example/hill.tavikwad");
  EXPECT_EQ(record.id, wad.contentID());
  ASSERT_EQ(record.routes.size(), 1u);
  const std::string route = record.routes[0].id;
  EXPECT_EQ(route, "main@" + record.id.substr(0, 12));
  EXPECT_TRUE(MapLibrary::find(route));
  EXPECT_EQ(store->map(route)->id, record.id);
  EXPECT_FALSE(store->map("main"));  // a route key alone names no map
  EXPECT_EQ(lines.back(), "[maps] map " + record.id.substr(0, 12) + " added: Hill Loop, Main");
  EXPECT_FALSE(hasIncoming(store->folder()));

  // Installing the same content again returns the record and writes nothing.
  lines.clear();
  EXPECT_EQ(store->install(checked(wad)).id, record.id);
  EXPECT_TRUE(lines.empty());

  for (int start = 0; start < 2; ++start) {
    restart();
    EXPECT_EQ(names(), std::vector<std::string>{"Hill Loop"});
    EXPECT_EQ(store->origin(record.id), "https://maps.example/hill.tavikwad");
    EXPECT_TRUE(MapLibrary::find(route));
  }
}

TEST_F(Store, KeepsButSkipsAMapWhoseFilesChanged) {
  auto record = store->install(checked(wadOf("Hill Loop")));
  std::ofstream(store->folder() / record.id / "map.json", std::ios::app) << " ";
  lines.clear();
  restart();
  EXPECT_TRUE(store->installed->empty());
  EXPECT_EQ(lines, std::vector<std::string>{"[maps] kept map " + record.id.substr(0, 12) +
                                            " no longer loads: its files have changed since it was added"});
  EXPECT_TRUE(fs::exists(store->folder() / record.id));
}

TEST_F(Store, ListsByNameAsAFileBrowserDoes) {
  store->install(checked(wadOf("Map 10", 1, "key-a")));
  store->install(checked(wadOf("Map 2", 1, "key-b")));
  store->install(checked(wadOf("map 2", 1, "key-c")));
  const auto& list = *store->installed;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2].name, "Map 10");
  EXPECT_LT(list[0].id, list[1].id);  // equal names by map ID
}

TEST_F(Store, StagingThatFailsLeavesNoIncomingFolder) {
  auto o = options();
  o.stagingHook = [](const fs::path&) {
    throw std::system_error(ENOSPC, std::generic_category(), "disk full");
  };
  CustomZaza failing(o);
  const MapWad wad = wadOf("Hill Loop");
  EXPECT_THROW(failing.install(checked(wad)), std::system_error);
  EXPECT_FALSE(hasIncoming(failing.folder()));
  EXPECT_FALSE(fs::exists(failing.folder() / wad.contentID()));
  EXPECT_TRUE(failing.installed->empty());

  MapFile broken = checkedMap();
  broken.format = MapWad::format;
  broken.routes.clear();
  MapWad bad;
  bad.files["map.json"] = broken.canonicalData();
  try {
    store->install(checked(bad));
    ADD_FAILURE();
  } catch (const MapWadError& e) {
    EXPECT_EQ(e.message(), "it doesn't check out");
  }
  EXPECT_FALSE(hasIncoming(store->folder()));
}

TEST_F(Store, OffersWaitForConsent) {
  const MapWad wad = wadOf("Hill Loop");
  const fs::path file = packed(wad, root / "Documents" / "Inbox" / "hill.tavikwad");
  store->offer(file);
  EXPECT_FALSE(*store->checking);
  ASSERT_TRUE(*store->pending);
  EXPECT_EQ((*store->pending)->id, wad.contentID());
  EXPECT_FALSE((*store->pending)->checkedByTavik);
  // A file the rider opened from their own folders is never deleted.
  EXPECT_TRUE(fs::exists(file));
  auto route = store->confirm();
  EXPECT_FALSE(*store->pending);
  EXPECT_EQ(route, "main@" + wad.contentID().substr(0, 12));
  EXPECT_FALSE(store->confirm());

  // A copy in the app's own drop folder is deleted once checked, pass or fail.
  const fs::path dropped = packed(wad, root / "drop" / "hill.tavikwad");
  store->offer(dropped);
  EXPECT_FALSE(fs::exists(dropped));
  EXPECT_TRUE(*store->pending);  // already installed, still offered
  std::ofstream(root / "drop" / "junk.tavikwad") << "not a zip";
  store->offer(root / "drop" / "junk.tavikwad");
  EXPECT_FALSE(fs::exists(root / "drop" / "junk.tavikwad"));
  ASSERT_TRUE(*store->failure);
  EXPECT_EQ(store->failure->value().rfind("junk.tavikwad isn't a map Tavik can open: ", 0), 0u);
}

TEST_F(Store, ListsTheFirstThreeProblems) {
  MapFile map = checkedMap();
  map.format = MapWad::format;
  map.routes.clear();
  map.name.clear();
  MapWad wad;
  wad.files["map.json"] = map.canonicalData();
  const auto errors = checked(wad).errors();
  ASSERT_GE(errors.size(), 2u);
  store->offer(packed(wad, root / "broken.tavikwad"));
  ASSERT_TRUE(*store->failure);
  const std::string& text = **store->failure;
  EXPECT_EQ(text.rfind("It doesn't check out. ", 0), 0u);
  EXPECT_NE(text.find(" \u00b7 "), std::string::npos);
  if (errors.size() > 3) {
    const std::string more = " (and " + std::to_string(errors.size() - 3) + " more)";
    EXPECT_EQ(text.substr(text.size() - more.size()), more);
  }
  EXPECT_FALSE(*store->pending);
}

TEST_F(Store, HidesUnhidesAndRefuses) {
  auto record = store->install(checked(wadOf("Hill Loop")));
  store->hide(record.id.substr(1), "x", "y");  // 63 characters
  std::string upper = record.id;
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  store->hide(upper, "x", "y");
  EXPECT_TRUE(store->hidden().empty());

  lines.clear();
  store->hide(record.id, "Hill Loop", "Ann");
  store->hide(record.id, "Hill Loop", "Ann");
  EXPECT_EQ(lines, std::vector<std::string>{"[maps] map " + record.id.substr(0, 12) + " hidden: Hill Loop"});
  EXPECT_TRUE(store->installed->empty());
  EXPECT_FALSE(MapLibrary::find(record.routes[0].id));
  EXPECT_TRUE(fs::exists(store->folder() / record.id));
  EXPECT_EQ(
      *store->refusal(record.id),
      "You've hidden Hill Loop. To add it or race on it, bring it back in Settings, under Hidden maps.");
  EXPECT_THROW(store->install(checked(wadOf("Hill Loop"))), MapWadError);

  restart();  // a hidden map is not loaded at start
  EXPECT_TRUE(store->installed->empty());
  EXPECT_EQ(store->hidden().size(), 1u);
  auto invite = [](Bytes prefix, std::optional<std::string> mapID = std::nullopt) {
    RaceInvite i;
    i.map = RaceInvite::Custom{std::move(prefix), 0};
    i.mapID = std::move(mapID);
    return i;
  };
  EXPECT_FALSE(store->refusal(invite(Bytes{0xff, 0xfe})));
  EXPECT_TRUE(store->refusal(invite(*bytesFromHex(record.id.substr(0, 12)))));
  EXPECT_TRUE(store->refusal(invite({}, record.id)));
  EXPECT_FALSE(store->refusal(invite(*bytesFromHex(record.id.substr(0, 12)), std::string(64, 'f'))));
  EXPECT_FALSE(store->refusal(RaceInvite{}));  // the game's own map

  store->unhide(record.id);
  EXPECT_EQ(names(), std::vector<std::string>{"Hill Loop"});
  EXPECT_TRUE(MapLibrary::find(record.routes[0].id));
}

TEST_F(Store, MaintainersWithdrawMaps) {
  auto record = store->install(checked(wadOf("Hill Loop")), "https://maps.example/a");
  auto other = store->install(checked(wadOf("Other", 1, "other-loop")));
  store->offer(packed(wadOf("Pending", 1, "pending-loop"), root / "p.tavikwad"));
  const std::string pendingID = (*store->pending)->id;
  const auto dropped = store->adoptMaintainersHidden({record.id, pendingID, "bad"});
  EXPECT_EQ(dropped, std::vector<std::string>{record.routes[0].id});
  EXPECT_EQ(names(), std::vector<std::string>{"Other"});
  EXPECT_FALSE(fs::exists(store->folder() / record.id));
  EXPECT_FALSE(store->origin(record.id));
  EXPECT_EQ(store->withdrawn(), (std::vector<CustomZaza::HiddenMap>{{record.id, "Hill Loop", "Ann"}}));
  EXPECT_FALSE(*store->pending);
  EXPECT_EQ(*store->failure, store->refusal(pendingID));
  EXPECT_EQ(store->maintainersHidden->size(), 2u);
  EXPECT_TRUE(store->adoptMaintainersHidden({record.id, pendingID}).empty());
  EXPECT_EQ(store->withdrawn().size(), 1u);
  store->dismissWithdrawn();
  EXPECT_TRUE(store->withdrawn().empty());
  EXPECT_EQ(store->installed->front().id, other.id);
}

TEST_F(Store, KeepsTheLatestTwoHundredReports) {
  std::optional<std::string> link;
  for (int i = 0; i < 201; ++i)
    link = store->report("id" + std::to_string(i), "Col & Co?", "Ann", MapReportReason::broken);
  ASSERT_EQ(store->hiding->reports.size(), 200u);
  EXPECT_EQ(store->hiding->reports.front().id, "id1");
  EXPECT_EQ(store->hiding->reports.back().at, 1000.5);
  ASSERT_TRUE(link);
  EXPECT_EQ(
      link->rfind(
          "mailto:support@maker.test?subject=Map%20report%3A%20Col%20%26%20Co%3F%20%28broken%29&body=", 0),
      0u);
  restart();
  EXPECT_EQ(store->hiding->reports.size(), 200u);
}

TEST_F(Store, ReadsHiddenFileLeniently) {
  fs::create_directories(root / "Zaza");
  const std::string good(64, 'a');
  std::ofstream(root / "Zaza" / "hidden.json")
      << R"({"hidden": [{"id": ")" << good << R"(", "name": "A", "author": "B"}, {"id": ")"
      << std::string(64, 'B')
      << R"(", "name": "C", "author": "D"}], "reports": [{"id": "x", "name": "n", "author": "a", "reason": "broken", "at": "now"}]})";
  store = make();
  EXPECT_EQ(store->hidden(), (std::vector<CustomZaza::HiddenMap>{{good, "A", "B"}}));
  EXPECT_TRUE(store->hiding->reports.empty());
  EXPECT_EQ(readText(root / "Zaza" / "hidden.json"),
            R"({"hidden":[{"author":"B","id":")" + good + R"(","name":"A"}],"reports":[],"withdrawn":[]})");
}

TEST_F(Store, OriginsDropBadEntries) {
  fs::create_directories(root / "Zaza");
  const std::string a(64, 'a'), b(64, 'b'), c(64, 'c');
  std::ofstream(root / "Zaza" / "origins.json")
      << R"({")" << a << R"(": " https://ok.example/a ", ")" << b << R"(": "http://plain.example/", ")" << c
      << R"(": "https://user:pw@host.example/", "short": "https://ok.example/"})";
  store = make();
  EXPECT_EQ(*store->origins, (std::map<std::string, std::string>{{a, "https://ok.example/a"}}));
  EXPECT_EQ(readText(root / "Zaza" / "origins.json"), R"({")" + a + R"(":"https://ok.example/a"})");
}

TEST_F(Store, RemovesOneOrAll) {
  auto record = store->install(checked(wadOf("Hill Loop")), "https://maps.example/a");
  fs::create_directories(store->folder() / std::string(64, 'A'));
  lines.clear();
  store->remove(std::string(64, 'f'));
  EXPECT_TRUE(lines.empty());
  store->remove(record.id);
  EXPECT_EQ(lines, std::vector<std::string>{"[maps] map " + record.id.substr(0, 12) + " deleted: Hill Loop"});
  EXPECT_FALSE(fs::exists(store->folder() / record.id));
  EXPECT_FALSE(MapLibrary::find(record.routes[0].id));

  auto again = store->install(checked(wadOf("Hill Loop")));
  store->hide(std::string(64, 'd'), "n", "a");
  store->removeAll();
  EXPECT_TRUE(store->installed->empty());
  EXPECT_FALSE(fs::exists(store->folder() / again.id));
  EXPECT_TRUE(fs::exists(store->folder() / std::string(64, 'A')));  // not a map ID
  EXPECT_EQ(readText(store->folder() / "origins.json"), "{}");
  EXPECT_TRUE(store->hidden().empty());
}

TEST_F(Store, FileNames) {
  const std::pair<std::string, std::string> cases[] = {
      {"Col du Galibier", "col-du-galibier"},          {"Tour  de  l'\u00cele", "tour-de-l-le"},
      {"\u0421\u0442\u0440\u0430\u0434\u0430", "map"}, {"\u00e9 \u00e8", "-"},
      {std::string(60, 'X'), std::string(40, 'x')},
  };
  for (const auto& [name, stem] : cases) EXPECT_EQ(CustomZaza::fileName(name), stem) << name;
  EXPECT_EQ(CustomZaza::routeKey("main@0123456789ab"), "main");
  EXPECT_EQ(CustomZaza::routeKey("a@b@c"), "a");
  EXPECT_EQ(CustomZaza::routeKey("plain"), "plain");
}

TEST_F(Store, SharesIntoAPrivateFolder) {
  auto record = store->install(checked(wadOf("Col du Galibier")));
  auto file = store->shareableFile(record.id);
  ASSERT_TRUE(file);
  EXPECT_EQ(*file, root / "share" / ("share-" + record.id.substr(0, 12)) / "col-du-galibier.tavikwad");
  EXPECT_EQ(MapWad::readContents(*file, MapWadLimits::standard).contentID(), record.id);
  struct stat info {};
  ASSERT_EQ(::stat((root / "share").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(store->shareableFile(record.id), file);  // the second replaces the first

  // A file link planted where the copy goes is replaced, not followed.
  fs::remove(*file);
  fs::create_symlink(root / "elsewhere", *file);
  ASSERT_TRUE(store->shareableFile(record.id));
  EXPECT_FALSE(fs::is_symlink(*file));
  EXPECT_FALSE(fs::exists(root / "elsewhere"));

  // A share folder others may enter is refused.
  fs::permissions(root / "share", fs::perms::others_exec, fs::perm_options::add);
  EXPECT_FALSE(store->shareableFile(record.id));
  EXPECT_FALSE(store->shareableFile(std::string(64, 'f')));
}

class Bundled : public Store {
 protected:
  fs::path bundle(const MapWad& wad, const std::string& name) {
    auto file = packed(wad, root / "bundle" / name);
    bundled.push_back(file);
    return file;
  }
};

TEST_F(Bundled, InstallsTheShippedPack) {
  MapFile pack = BuiltInPacks::packs().at(0).file;
  pack.format = MapWad::format;
  MapWad wad;
  wad.files["map.json"] = pack.canonicalData();
  bundle(wad, "meadow.tavikwad");
  std::ofstream(root / "bundle" / "junk.tavikwad") << "no map";
  bundled.push_back(root / "bundle" / "junk.tavikwad");
  EXPECT_TRUE(store->addBundled().empty());
  ASSERT_EQ(store->installed->size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_TRUE(store->installed->front().bundled);
  EXPECT_EQ(store->bundledCopies->at(pack.id).id, wad.contentID());

  restart();  // the record and the flag come back from "bundled.json"
  EXPECT_TRUE(store->installed->front().bundled);
  store->remove(wad.contentID());
  EXPECT_TRUE(store->bundledCopies->at(pack.id).deleted);
  restart();
  store->addBundled();  // removed by the rider: stays removed
  EXPECT_TRUE(store->installed->empty());
}

TEST_F(Bundled, ANewerVersionReplacesTheOlder) {
  auto old = store->install(checked(wadOf("Hill Loop", 2)));
  store->install(checked(wadOf("Hill Loop", 1, "hill-loop", "Someone else")));  // another kind
  const MapWad v3 = wadOf("Hill Loop", 3);
  bundle(v3, "hill.tavikwad");
  lines.clear();
  auto moved = store->addBundled();
  const std::string newRoute = "main@" + v3.contentID().substr(0, 12);
  EXPECT_EQ(moved, (std::map<std::string, std::string>{{old.routes[0].id, newRoute}}));
  EXPECT_EQ(store->installed->size(), 2u);
  EXPECT_FALSE(store->map(old.routes[0].id));
  EXPECT_EQ(store->bundledCopies->at("hill-loop").version, 3);
  EXPECT_EQ(lines.back(), "[maps] map " + old.id.substr(0, 12) +
                              " (Hill Loop version 2) replaced by version 3, which comes with Tavik");

  // An installed copy of the same or a newer version is never replaced.
  bundled = {};
  bundle(wadOf("Hill Loop", 1), "hill.tavikwad");
  EXPECT_TRUE(store->addBundled().empty());
  EXPECT_EQ(store->bundledCopies->at("hill-loop").id, v3.contentID());
}

TEST_F(Bundled, DropsRecordsWithMalformedIDs) {
  fs::create_directories(root / "Zaza");
  const std::string kind = R"("kind": {"key": "k", "author": "Ann"}, "version": 1, "deleted": false)";
  std::ofstream(root / "Zaza" / "bundled.json")
      << R"({"good": {"id": ")" << std::string(64, 'a') << R"(", )" << kind << R"(}, "upper": {"id": ")"
      << std::string(64, 'A') << R"(", )" << kind << "}}";
  store = make();
  EXPECT_EQ(store->bundledCopies->size(), 1u);
  EXPECT_EQ(store->bundledIDs, std::set<std::string>{std::string(64, 'a')});
  EXPECT_EQ(readText(root / "Zaza" / "bundled.json").find("upper"), std::string::npos);
}

TEST_F(Bundled, AHiddenMapIsNotPutBack) {
  const MapWad wad = wadOf("Hill Loop");
  store->hide(wad.contentID(), "Hill Loop", "Ann");
  bundle(wad, "hill.tavikwad");
  store->addBundled();
  EXPECT_TRUE(store->installed->empty());
  EXPECT_EQ(store->bundledCopies->at("hill-loop").id, wad.contentID());
}

}  // namespace
}  // namespace tavik
