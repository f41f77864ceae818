#include "TavikCore/Workouts/WorkoutCatalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tavik {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the test's temporary directory.
class Folder {
 public:
  explicit Folder(const std::string& name) : path_(fs::temp_directory_path() / ("tavik-catalog-" + name)) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Folder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

  void write(const std::string& name, const std::string& text) const { std::ofstream(path_ / name) << text; }

  // A workout file of the given id lasting `seconds`.
  void workout(const std::string& file, const std::string& id, int seconds,
               const std::string& extra = "") const {
    write(file, R"({"format": "tavik-workout", "version": 1, "id": ")" + id + R"(", "name": "N", "steps": [
                   {"type": "steady", "duration": )" +
                    std::to_string(seconds) + R"(, "power": 60}]})" + extra);
  }

 private:
  fs::path path_;
};

TEST(WorkoutCatalog, ReadsJSONFilesInNameOrder) {
  Folder folder("read");
  folder.workout("a.json", "a", 60);
  folder.workout("B.JSON", "b", 60);
  folder.write("notes.txt", "not a workout");
  folder.write("broken.json", "{\n\n oops");
  fs::create_directories(folder.path() / "c.json");
  auto read = WorkoutCatalog::read(folder.path(), Workout::Origin::imported);
  ASSERT_EQ(read.entries.size(), 2u);
  EXPECT_EQ(read.entries[0].file.filename(), "B.JSON");  // capitals sort first
  EXPECT_EQ(read.entries[1].entry.workout.id, "a");
  EXPECT_EQ(read.entries[1].entry.workout.origin, Workout::Origin::imported);
  EXPECT_EQ(read.problems, (std::vector<std::string>{
                               "broken.json: Not valid JSON (line 3): check for a missing comma, quote or "
                               "bracket.",
                               "c.json: Couldn't be read."}));
  auto missing = WorkoutCatalog::read(folder.path() / "nowhere", Workout::Origin::imported);
  EXPECT_TRUE(missing.entries.empty());
  EXPECT_TRUE(missing.problems.empty());
}

TEST(WorkoutCatalog, BundlesDropDuplicatesAndSortByLength) {
  Folder folder("bundle");
  folder.workout("a.json", "x-44", 44 * 60 + 50);
  folder.write("a.json", R"({"format": "tavik-workout", "version": 1, "id": "x-44", "name": "N", "order": 2,
      "steps": [{"type": "steady", "duration": 2690, "power": 60}]})");
  folder.workout("b.json", "x-45b", 45 * 60 + 10);
  folder.write("c.json", R"({"format": "tavik-workout", "version": 1, "id": "x-45", "name": "N", "order": 1,
      "steps": [{"type": "steady", "duration": 2700, "power": 60}]})");
  folder.workout("d.json", "x-30", 1800);
  folder.workout("e.json", "x-30", 1200);
  folder.write("f.json", R"({"format": "tavik-workout", "version": 1, "id": "first-ramp", "name": "R",
      "test": "ramp", "steps": [{"type": "ramp", "duration": 60, "power": 60}]})");
  folder.write("g.json", R"({"format": "tavik-workout", "version": 1, "id": "second-ramp", "name": "R",
      "test": "ramp", "steps": [{"type": "ramp", "duration": 60, "power": 60}]})");
  auto bundle = WorkoutCatalog::bundle(folder.path());
  std::vector<std::string> ids;
  for (const auto& w : bundle.library) ids.push_back(w.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"x-30", "x-45", "x-44", "x-45b"}));
  EXPECT_EQ(bundle.library[0].origin, Workout::Origin::library);
  EXPECT_EQ(bundle.problems,
            (std::vector<std::string>{"e.json: the id \"x-30\" is already taken by another workout."}));
  ASSERT_TRUE(bundle.rampTest);
  EXPECT_EQ(bundle.rampTest->id, "first-ramp");
  EXPECT_FALSE(bundle.find("second-ramp"));
  EXPECT_EQ(bundle.find("first-ramp")->id, "first-ramp");
  EXPECT_EQ(bundle.lengths(), (std::vector<std::int64_t>{30, 45}));
}

TEST(WorkoutCatalog, WithoutARampTestFile) {
  Folder folder("noramp");
  folder.workout("a.json", "ramp-test", 600);
  folder.workout("b.json", "only", 600);
  auto bundle = WorkoutCatalog::bundle(folder.path());
  Workout ramp = bundle.ramp();
  EXPECT_EQ(ramp, Workout("ramp-test", "Ramp Test", Workout::Focus::test, "", {}, Workout::Origin::test));
  // The ramp test's id wins over a library workout with the same id.
  EXPECT_EQ(bundle.find("ramp-test"), ramp);
  EXPECT_EQ(bundle.find("only")->id, "only");
  EXPECT_FALSE(bundle.find("imported-one"));

  auto none = WorkoutCatalog::bundle(std::nullopt);
  EXPECT_TRUE(none.library.empty());
  EXPECT_EQ(none.problems, (std::vector<std::string>{"There's no Workouts folder in the app."}));
}

TEST(WorkoutLibrary, TheBuiltInWorkoutsRead) {
  const auto& bundled = WorkoutCatalog::bundled();
  EXPECT_TRUE(bundled.problems.empty()) << bundled.problems.front();
  ASSERT_FALSE(Workout::library().empty());
  EXPECT_EQ(Workout::rampTest().id, "ramp-test");
  EXPECT_EQ(Workout::rampTest().origin, Workout::Origin::test);
  EXPECT_FALSE(Workout::rampTest().steps().empty());
  ASSERT_TRUE(Workout::find("ss-30"));
  EXPECT_EQ(Workout::find("ss-30")->minutes(), 30);
  EXPECT_FALSE(Workout::find("nowhere"));
  // Every training focus but cadence and race simulation has a workout to suggest.
  for (auto focus : {Workout::Focus::recovery, Workout::Focus::endurance, Workout::Focus::tempo,
                     Workout::Focus::sweetSpot, Workout::Focus::threshold, Workout::Focus::vo2,
                     Workout::Focus::climbing, Workout::Focus::sprint, Workout::Focus::anaerobic}) {
    EXPECT_TRUE(std::any_of(Workout::library().begin(), Workout::library().end(), [&](const Workout& w) {
      return w.focus == focus;
    })) << rawValue(focus);
  }
  std::int64_t previous = 0;
  for (const auto& w : Workout::library()) {
    EXPECT_GE(w.minutes(), previous) << w.id;
    previous = w.minutes();
    // Built-in files write themselves back unchanged.
    EXPECT_EQ(WorkoutFile::decode(WorkoutFile::encode(w), w.origin).workout, w) << w.id;
  }
  EXPECT_TRUE(std::is_sorted(Workout::lengths().begin(), Workout::lengths().end()));
}

}  // namespace
}  // namespace tavik
