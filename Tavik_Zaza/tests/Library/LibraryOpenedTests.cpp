#include "LibraryTestSupport.h"

namespace tavik {
namespace {

using Entry = Library::Entry;
using Kind = Entry::Kind;

struct Opened : LibraryTest {
  std::vector<std::string> stored() {
    std::vector<std::string> out;
    if (auto value = defaults->value(Library::bookmarksKey))
      for (const auto& item : *value->asArray()) out.push_back(*item.asString());
    return out;
  }
  std::size_t storedRecent() {
    auto text = defaults->string(Library::recentKey);
    return text ? JSONValue::parse(*text).asArray()->size() : 0;
  }
};

TEST_F(Opened, AnOwnMapIsNeverAddedToTheOpenedList) {
  addMap(mapsRoot() / "alps", "Alps");
  make();
  auto item = library->open(mapsRoot() / "alps");
  EXPECT_EQ(item.kind, Kind::mine);
  EXPECT_TRUE(library->opened->empty());
  EXPECT_TRUE(stored().empty());
}

TEST_F(Opened, OpeningTwiceKeepsOneEntryAtTheFront) {
  addMap(root / "one", "One");
  addMap(root / "two", "Two");
  make();
  library->open(root / "one");
  library->open(root / "two");
  library->open(root / "one/");
  EXPECT_EQ(names(*library->opened), (std::vector<std::string>{"One", "Two"}));
  EXPECT_EQ(stored(), (std::vector<std::string>{(root / "one").string(), (root / "two").string()}));
}

TEST_F(Opened, ItemsWithoutANameFollowTheFileNameRule) {
  MapProject::write({{"map.json", share("{}")}}, root / "coast-ride");
  MapWad{{{"map.json", toBytes("{}")}}}.write(root / "misty-lake.tavikwad");
  MapWad{{{"map.json", mapJSON("Packed Name")}}}.write(root / "packed.tavikwad");
  make();
  EXPECT_EQ(library->open(root / "coast-ride").name, "Coast Ride");
  auto lake = library->open(root / "misty-lake.tavikwad");
  EXPECT_EQ(lake.name, "Misty Lake");
  EXPECT_EQ(lake.symbol(), "text-x-generic");
  EXPECT_EQ(library->open(root / "packed.tavikwad").name, "Packed Name");
}

TEST_F(Opened, OnlyThe30NewestComeBackAfterARestart) {
  make();
  for (int i = 0; i < 31; ++i)
    library->open(addMap(root / ("m" + std::to_string(i)), "Map " + std::to_string(i)));
  EXPECT_EQ(library->opened->size(), 31u);
  EXPECT_EQ(stored().size(), 30u);
  make();
  EXPECT_EQ(library->opened->size(), 30u);
  EXPECT_EQ(library->opened->front().name, "Map 30");
  EXPECT_EQ(library->opened->back().name, "Map 1");
}

TEST_F(Opened, VanishedItemsAreForgottenAtTheNextStart) {
  make();
  library->open(addMap(root / "lost-map-json", "A"));
  MapWad{{{"map.json", mapJSON("B")}}}.write(root / "gone.tavikwad");
  library->open(root / "gone.tavikwad");
  library->open(addMap(root / "kept", "Kept"));
  fs::remove(root / "lost-map-json/map.json");
  fs::remove(root / "gone.tavikwad");
  defaults->set(
      Library::bookmarksKey,
      JSONValue::array({JSONValue::string("relative/path"), JSONValue::string((root / "kept").string()),
                        JSONValue::string((root / "gone.tavikwad").string())}));
  make();
  EXPECT_EQ(names(*library->opened), std::vector<std::string>{"Kept"});
  EXPECT_EQ(stored(), std::vector<std::string>{(root / "kept").string()});
  defaults->set(Library::bookmarksKey, JSONValue::string("not a list"));
  make();
  EXPECT_TRUE(library->opened->empty());
}

TEST_F(Opened, TheRecentListKeepsThe12Newest) {
  make();
  std::vector<Entry> items;
  for (int i = 0; i < 13; ++i) {
    items.push_back(library->open(addMap(root / ("m" + std::to_string(i)), "Map " + std::to_string(i))));
    library->noteOpened(items.back());
    clock.advance(seconds(1));
  }
  EXPECT_EQ(storedRecent(), 12u);
  EXPECT_EQ(library->recent->front(), items[12]);
  library->noteOpened(items[1]);
  EXPECT_EQ(storedRecent(), 12u);
  EXPECT_EQ(library->recent->front(), items[1]);
  auto list = JSONValue::parse(*defaults->string(Library::recentKey));
  const auto& first = *list.asArray()->front().asObject();
  EXPECT_EQ(*first.find("id")->asString(), items[1].id());
  // 2026-01-01 + 13 s, as seconds since 2001-01-01
  EXPECT_DOUBLE_EQ(*first.find("date")->asNumber(), 1767225600.0 + 13 - 978307200.0);
}

TEST_F(Opened, RemovingAnOpenedItemForgetsItEverywhere) {
  addMap(mapsRoot() / "alps", "Alps");
  index.packs = {"meadow"};
  make();
  auto item = library->open(addMap(root / "elsewhere", "Elsewhere"));
  library->noteOpened(item);
  auto project = library->project(item);
  for (const auto& other : {library->mine->front(), library->builtIn->front()})
    library->removeFromList(other);
  EXPECT_EQ(library->mine->size(), 1u);
  library->removeFromList(item);
  EXPECT_TRUE(library->opened->empty());
  EXPECT_TRUE(library->recent->empty());
  EXPECT_EQ(storedRecent(), 0u);
  EXPECT_TRUE(stored().empty());
  EXPECT_FALSE(library->cachedProject(item));
  EXPECT_TRUE(fs::exists(root / "elsewhere/map.json"));
  settle(project);
}

TEST_F(Opened, StoredRecentDataOfTheWrongShapeCountsAsEmpty) {
  addMap(mapsRoot() / "alps", "Alps");
  for (const char* bad : {"{}", "[{\"id\":\"x\"}]", "[{\"id\":1,\"date\":2}]", "not json"}) {
    defaults->set(Library::recentKey, JSONValue::string(bad));
    make();
    EXPECT_TRUE(library->recent->empty()) << bad;
  }
  library->noteOpened(library->mine->front());
  EXPECT_EQ(storedRecent(), 1u);
  EXPECT_EQ(library->recent->size(), 1u);
}

}  // namespace
}  // namespace tavik
