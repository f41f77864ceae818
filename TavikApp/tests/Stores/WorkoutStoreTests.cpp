#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../Progress/ProgressTestSupport.h"
#include "TavikApp/WorkoutStore/WorkoutStore.h"
#include "TavikCore/Workouts/WorkoutFile.h"
#include "TavikCore/Workouts/WorkoutImport.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;
using test::ScratchFolder;

std::string workoutText(const std::string& id, const std::string& extra = "") {
  return R"({"format": "tavik-workout", "version": 1, "id": ")" + id + R"(", "name": "Hills")" + extra +
         R"(, "steps": [{"type": "steady", "duration": 600, "power": 70}]})";
}

Workout workoutNamed(const std::string& id) {
  return WorkoutFile::decode(asBytes(workoutText(id)), Workout::Origin::built).workout;
}

struct WorkoutStoreTest : ::testing::Test {
  ScratchFolder root;
  fs::path list = root / "support" / "workouts.json";
  WorkoutStoreTest() { fs::create_directories(root / "support"); }
  std::unique_ptr<WorkoutStore> open() { return std::make_unique<WorkoutStore>(list); }
};

TEST_F(WorkoutStoreTest, AFirstStartMakesTheFolderAndWritesNothing) {
  auto store = open();
  EXPECT_EQ(store->folder(), root / "support" / "Workouts");
  EXPECT_TRUE(fs::is_directory(store->folder()));
  EXPECT_TRUE(store->saved->empty());
  EXPECT_TRUE(store->files->empty());
  EXPECT_FALSE(fs::exists(list));
}

TEST_F(WorkoutStoreTest, SavingPutsNewWorkoutsFirstAndKeepsTheirDate) {
  auto store = open();
  store->save(workoutNamed("a"));
  store->save(workoutNamed("b"));
  ASSERT_EQ(store->saved->size(), 2u);
  EXPECT_EQ((*store->saved)[0].workout.id, "b");
  const auto added = (*store->saved)[1].added;
  store->save(workoutNamed("a"), WorkoutDraft{});
  EXPECT_EQ((*store->saved)[1].workout.id, "a");
  EXPECT_EQ((*store->saved)[1].added, added);
  EXPECT_TRUE((*store->saved)[1].draft);
  EXPECT_EQ(*open()->saved, *store->saved);
}

TEST_F(WorkoutStoreTest, ADamagedEntryCostsOnlyItselfAndLeavesACopy) {
  {
    auto store = open();
    store->save(workoutNamed("c"));
    store->save(workoutNamed("b"));
    store->save(workoutNamed("a"));
  }
  auto text = ScratchFolder::read(list);
  auto json = JSONValue::parse(text);
  JSONArray items = *json.asArray();
  JSONObject middle = *items[1].asObject();
  JSONObject without;
  for (const auto& m : middle.members())
    if (m.key != "added") without.set(m.key, m.value);
  items[1] = JSONValue::object(std::move(without));
  ScratchFolder::write(list, std::string(asText(JSONValue::array(items).canonicalData())));
  auto loaded = WorkoutStore::load(list, 1700000000);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0].workout.id, "a");
  EXPECT_EQ(loaded[1].workout.id, "c");
  EXPECT_TRUE(fs::exists(root / "support" / "workouts.unreadable-1700000000.json"));

  for (auto [content, copied] : {std::pair{"[]", false}, std::pair{"{}", true}}) {
    ScratchFolder other;
    ScratchFolder::write(other / "workouts.json", content);
    EXPECT_TRUE(WorkoutStore::load(other / "workouts.json", 5).empty());
    EXPECT_EQ(fs::exists(other / "workouts.unreadable-5.json"), copied) << content;
  }
}

TEST_F(WorkoutStoreTest, FolderFilesAreCheckedForClashes) {
  auto store = open();
  store->save(workoutNamed("mine"));
  const auto folder = store->folder();
  ScratchFolder::write(folder / "a.json", workoutText("twin"));
  ScratchFolder::write(folder / "b.json", workoutText("twin"));
  ScratchFolder::write(folder / "c.json", workoutText("mine"));
  ScratchFolder::write(folder / "d.json", workoutText("tester", R"(, "test": "ramp")"));
  ScratchFolder::write(folder / "e.zwo", "<workout_file/>");
  store->rescan();
  ASSERT_EQ(store->files->size(), 1u);
  EXPECT_EQ(store->fileURLs().at("twin"), folder / "a.json");
  const auto& problems = *store->fileProblems;
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0], "b.json: The id \"twin\" is already used by a.json.");
  EXPECT_EQ(problems[1],
            "c.json: The id \"mine\" is already used by one of your imported or built workouts.");
  EXPECT_EQ(problems[2].rfind("d.json: Only Tavik's own ramp test can be a test", 0), 0u);

  EXPECT_THROW(store->addFile(asBytes(workoutText(Workout::rampTest().id))), WorkoutFile::Problem);
  EXPECT_THROW(store->addFile(asBytes(workoutText("mine"))), WorkoutFile::Problem);
}

TEST_F(WorkoutStoreTest, AddingAFileReplacesTheFileThatHeldItsId) {
  auto store = open();
  ScratchFolder::write(store->folder() / "hills.json", workoutText("hill-repeats"));
  store->rescan();
  store->addFile(asBytes(workoutText("hill-repeats")));
  EXPECT_TRUE(fs::exists(store->folder() / "hill-repeats.json"));
  EXPECT_FALSE(fs::exists(store->folder() / "hills.json"));
  EXPECT_EQ(store->files->size(), 1u);

  store->save(workoutNamed("hill-repeats-2"));
  store->addFile(asBytes(workoutText("both")));
  store->save(workoutNamed("both"));  // a saved entry under a file's id, as a service might keep
  store->remove("both");
  EXPECT_FALSE(fs::exists(store->folder() / "both.json"));
  EXPECT_TRUE(store->find("both"));
  store->remove("both");
  EXPECT_FALSE(store->find("both"));
}

TEST_F(WorkoutStoreTest, ImportsTakeTheJSONRoadByExtensionInAnyCase) {
  auto store = open();
  ScratchFolder::write(root / "Intervals.JSON", workoutText("intervals"));
  store->importFile(root / "Intervals.JSON", 250);
  EXPECT_EQ(store->files->size(), 1u);
  ScratchFolder::write(root / "easy.erg",
                       "[COURSE HEADER]\nMINUTES WATTS\n[END COURSE HEADER]\n[COURSE DATA]\n0 100\n10 100\n"
                       "[END COURSE DATA]\n");
  auto first = store->importFile(root / "easy.erg", 250);
  store->importFile(root / "easy.erg", 250);
  EXPECT_EQ(store->saved->size(), 1u);
  EXPECT_EQ(store->find(first.id)->workout.id, first.id);
  EXPECT_THROW(store->importFile(root / "missing.erg", 250), WorkoutImport::Failure);
}

TEST(WorkoutShare, FilesGoToAPrivateFolderUnderNamesFromValidIds) {
  ScratchFolder root;
  const auto base = root / "share";
  auto files = WorkoutStore::shareFiles(workoutNamed("hills"), base);
  ASSERT_TRUE(files);
  EXPECT_EQ(files->json, base / "hills.json");
  EXPECT_EQ(files->zwo, base / "hills.zwo");
  struct stat info {};
  ASSERT_EQ(::stat(base.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(WorkoutStore::shareFiles(workoutNamed("hills"), base), files);  // replaced in place

  auto unsafe = workoutNamed("hills");
  for (const char* id : {"../evil", ".hidden", "-x", "", "UPPER"}) {
    unsafe.id = id;
    EXPECT_FALSE(WorkoutStore::shareFiles(unsafe, base)) << id;
  }
  fs::create_directories(root / "open");
  fs::permissions(root / "open", fs::perms::all);
  EXPECT_FALSE(WorkoutStore::shareFiles(workoutNamed("hills"), root / "open"));  // others could swap files
  fs::create_directory_symlink(base, root / "link");
  EXPECT_FALSE(WorkoutStore::shareFiles(workoutNamed("hills"), root / "link"));
  EXPECT_TRUE(WorkoutStore::shareFolder());
}

}  // namespace
}  // namespace tavik
