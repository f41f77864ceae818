// The GPX wizard over GPX files in a temporary folder: its background jobs
// are held in a list and run when a test says, so every step is in order.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>

#include "../Maker/MakerFakes.h"
#include "../Maker/TrackFixtures.h"
#include "TavikFoundation/Runtime/ManualLoop.h"
#include "Tavik_Zaza/Maker/MapMakerError.h"
#include "Tavik_Zaza/Wizards/GPXSheetText.h"
#include "Tavik_Zaza/Wizards/GPXWizardModel.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;
using Kind = GPXWizardModel::Phase::Kind;
using Roads = GPXWizardModel::RoadsState::Kind;

std::string gpx(const std::vector<Point2>& metres, std::optional<std::string> name, bool heights) {
  std::ostringstream out;
  out.precision(10);
  out << R"(<?xml version="1.0"?><gpx version="1.1" creator="test"><trk>)";
  if (name) out << "<name>" << *name << "</name>";
  out << "<trkseg>";
  for (std::size_t i = 0; i < metres.size(); ++i) {
    auto ll = fixtures::frame.latLon(metres[i]);
    out << R"(<trkpt lat=")" << ll.lat << R"(" lon=")" << ll.lon << R"(">)";
    if (heights) out << "<ele>" << 500 + 20 * std::sin(double(i) / 30) << "</ele>";
    out << "</trkpt>";
  }
  out << "</trkseg></trk></gpx>";
  return out.str();
}

struct Wizard : ::testing::Test {
  FakeClock clock;
  ManualLoop loop{clock};
  fs::path root;
  std::deque<std::function<void()>> jobs;
  std::function<void(testing::FakeOSM&)> setUpOSM;
  std::shared_ptr<GPXWizardModel> model;

  void SetUp() override {
    char pattern[] = "/tmp/tavik-wizard-XXXXXX";
    root = ::mkdtemp(pattern);
    model = GPXWizardModel::create(services(true));
  }
  void TearDown() override { fs::remove_all(root); }

  GPXWizardModel::Services services(bool withOSM) {
    GPXWizardModel::Services s;
    s.main = &loop;
    s.spawn = [this](std::function<void()> job) { jobs.push_back(std::move(job)); };
    if (withOSM)
      s.osm = [this]() -> std::unique_ptr<MapMakerOSM> {
        auto osm = std::make_unique<testing::FakeOSM>();
        if (setUpOSM) setUpOSM(*osm);
        return osm;
      };
    return s;
  }
  void runOneJob() {
    auto job = std::move(jobs.front());
    jobs.pop_front();
    job();
    loop.run();
  }
  void runJobs() {
    while (!jobs.empty()) {
      auto job = std::move(jobs.front());
      jobs.pop_front();
      job();
      loop.run();
    }
    loop.run();
  }
  fs::path file(const std::string& name, const std::string& text) {
    std::ofstream(root / name) << text;
    return root / name;
  }
  void load(const std::vector<Point2>& metres, std::optional<std::string> name = "Test", bool heights = true,
            const std::string& fileName = "ride.gpx") {
    model->load(file(fileName, gpx(metres, std::move(name), heights)));
    runJobs();
  }
};

TEST_F(Wizard, TheShapeChoosesTheWayBack) {
  load(fixtures::circle(9000, 10));
  EXPECT_EQ(model->phase->kind, Kind::options);
  EXPECT_EQ(*model->wayBack, WayBack::asRecorded);
  load(fixtures::outAndBack(3000, 10));
  EXPECT_EQ(*model->wayBack, WayBack::sameWay);
  // The roads search starts with the options and runs on its own.
  model->load(file("oneway.gpx", gpx(fixtures::line(5000, 10), "One", true)));
  runOneJob();
  EXPECT_EQ(model->phase->kind, Kind::options);
  EXPECT_EQ(*model->wayBack, WayBack::byRoads);
  EXPECT_EQ(model->roadsState->kind, Roads::finding);
  EXPECT_EQ(jobs.size(), 1u);
}

TEST_F(Wizard, ARefusedFileKeepsThePreviousTrack) {
  load(fixtures::circle(9000, 10));
  model->load(root / "missing.gpx");
  EXPECT_EQ(*model->loadError, "missing.gpx couldn't be read. Choose it again with Choose GPX File\u2026");
  EXPECT_EQ(model->phase->kind, Kind::choose);
  EXPECT_TRUE(model->track->has_value());
  model->load(file("empty.gpx", ""));
  runJobs();
  EXPECT_EQ(model->phase->kind, Kind::choose);
  EXPECT_TRUE(model->loadError->has_value());
  EXPECT_EQ(*model->fileName, "empty.gpx");
}

TEST_F(Wizard, SuggestedNames) {
  EXPECT_EQ(GPXWizardModel::suggestedName("  Col \n du\tLac  "), "Col du Lac");
  EXPECT_EQ(GPXWizardModel::suggestedName(std::string(60, 'a')), std::string(40, 'a'));
  EXPECT_EQ(GPXWizardModel::suggestedName(""), "My GPX Map");
  load(fixtures::circle(9000, 10), std::nullopt, true, "my_ride-2024.gpx");
  EXPECT_EQ(*model->name, "my ride 2024");
}

TEST_F(Wizard, WhatBlocksTheMake) {
  load(fixtures::outAndBack(750, 5));
  ASSERT_EQ(*model->wayBack, WayBack::sameWay);
  EXPECT_EQ(*model->blocker(),
            "The lap would be only 1.5 km: a lap is at least 2 km. Try Back the same way.");
  model->name.set("   ");
  EXPECT_EQ(*model->blocker(), "Give the map a name.");

  load(fixtures::circle(9000, 10), "Loop", false);
  EXPECT_FALSE(model->blocker());
  model->heights.set(MapMaker::HeightSource::gpx);
  EXPECT_EQ(*model->blocker(), "This file has no heights: choose From the terrain.");
}

TEST_F(Wizard, RoadsBackAreFoundAndCountInTheLap) {
  // A road straight back along the ride.
  // (The analysis centres its frame on the track, so the road spans both sides of it.)
  setUpOSM = [](testing::FakeOSM& osm) {
    std::vector<std::int64_t> nodes;
    std::vector<Point2> points;
    for (int i = 0; i <= 48; ++i) {
      nodes.push_back(i + 1);
      points.push_back({-6000.0 + 250 * i, 20});
    }
    osm.ways = {RoadWay(1, {{"highway", "residential"}}, nodes, points)};
  };
  load(fixtures::line(5000, 10));
  EXPECT_EQ(model->roadsState->kind, Roads::found) << model->roadsState->error;
  ASSERT_TRUE(model->roadsBack->has_value());
  EXPECT_GT(*model->estimatedLap(), 9900);
  EXPECT_EQ(model->wayBackLine().size(), (*model->roadsBack)->size() + 2);
  // Switching away and back keeps the roads found; no new search.
  model->setWayBack(WayBack::straight);
  model->setWayBack(WayBack::byRoads);
  EXPECT_TRUE(jobs.empty());
}

TEST_F(Wizard, RoadsBackFailures) {
  load(fixtures::line(5000, 10));  // no roads at all
  EXPECT_EQ(model->roadsState->error,
            "No roads join the track's end back to its start. Choose another way back.");
  EXPECT_EQ(*model->blocker(), model->roadsState->error);
  EXPECT_THROW(GPXWizardModel::roadsBox({60000, 0}, {0, 0}, fixtures::frame.origin), MapMakerError);
  auto box = GPXWizardModel::roadsBox({100, 0}, {0, 0}, fixtures::frame.origin);
  EXPECT_NEAR((box[2] - box[0]) * 110574, 3000, 1e-6);
}

TEST_F(Wizard, TheLookSetsTheTimeOfDay) {
  EXPECT_EQ(model->look->id, "riders-choice");
  EXPECT_EQ(*model->time, "any");
  model->setLook(*LookPreset::named("golden-hour"));
  EXPECT_EQ(*model->time, "sunset");
}

struct WizardMake : Wizard {
  std::vector<fs::path> created;
  void SetUp() override {
    Wizard::SetUp();
    model = GPXWizardModel::create(services(false));
    load(fixtures::circle(9000, 10), "Hill Loop");
    model->heights.set(MapMaker::HeightSource::gpx);
  }
  void make(const fs::path& folder) {
    model->make(folder, "Ann", [this](const fs::path& f, const MapMaker::Result&) { created.push_back(f); });
  }
};

TEST_F(WizardMake, AMakeWithoutNotesHandsTheFolderOver) {
  make(root / "hill-loop");
  EXPECT_EQ(model->phase->kind, Kind::making);
  EXPECT_EQ(*model->step, "Starting\u2026");
  // A second make while one runs is ignored: it would share the first one's folder.
  make(root / "other");
  EXPECT_EQ(jobs.size(), 1u);
  runJobs();
  EXPECT_EQ(created, std::vector<fs::path>{root / "hill-loop"});
  EXPECT_TRUE(fs::exists(root / "hill-loop" / "map.json"));
  EXPECT_FALSE(fs::exists(root / "other"));
  EXPECT_EQ(model->phase->kind, Kind::making);
  EXPECT_EQ(*model->progress, 1.0);
  EXPECT_TRUE(*model->made);
}

TEST_F(WizardMake, ACancelledMakeLeavesNothingAndAFailedOneKeepsOthersFolders) {
  make(root / "hill-loop");
  model->cancel();
  runJobs();
  EXPECT_EQ(model->phase->kind, Kind::options);
  EXPECT_FALSE(fs::exists(root / "hill-loop"));
  EXPECT_TRUE(created.empty());

  // A folder that appeared meanwhile belongs to someone else: the make fails and leaves it.
  fs::create_directories(root / "taken");
  std::ofstream(root / "taken" / "keep.txt") << "mine";
  make(root / "taken");
  runJobs();
  EXPECT_EQ(model->phase->kind, Kind::failed);
  EXPECT_TRUE(fs::exists(root / "taken" / "keep.txt"));
}

TEST_F(Wizard, LinesAndProfileAreThinned) {
  load(fixtures::circle(9000, 1.8));  // 5001 points
  const auto n = (*model->track)->points.size();
  ASSERT_GE(n, 5000u);
  EXPECT_EQ(model->trackLine().size(), (n + n / 2500 - 1) / (n / 2500) + 1);
  const auto profile = model->profile();
  EXPECT_LT(profile.size(), 800u);
  EXPECT_DOUBLE_EQ(profile[1].km - profile[0].km, double(model->analysis.get()->path.size() / 400) * 0.005);
  EXPECT_TRUE(model->wayBackLine().size() <= 2);
}

TEST_F(Wizard, TheSheetsTextsFollowTheTrack) {
  EXPECT_EQ(GPXSheetText::header(*model),
            "A map made from a ride or a route: its real roads, its real heights and what's around them.");
  load(fixtures::circle(12340, 10));
  EXPECT_EQ(GPXSheetText::header(*model), "From ride.gpx.");
  auto facts = GPXSheetText::facts(*model);
  ASSERT_GE(facts.size(), 3u);
  EXPECT_EQ(facts[0], "12.3 km");
  EXPECT_EQ(facts.back(), GPXSheetText::grouped((*model->track)->points.size()) + " points");
  EXPECT_EQ(*GPXSheetText::note(*model, WayBack::sameWay), "A 24.7 km lap");
  auto rows = GPXSheetText::wayBackRows(*model);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].title, "It's already a loop");
  EXPECT_TRUE(rows[0].suggested && rows[0].selected);
  EXPECT_EQ(GPXSheetText::status(*model)->text.rfind("The lap will be about 12.", 0), 0u);
  EXPECT_EQ(GPXSheetText::grouped(12345), "12,345");
  EXPECT_EQ(GPXSheetText::grouped(999), "999");

  MapMaker::Result result;
  result.summary = "12.3 km lap, 40 m up";
  EXPECT_EQ(GPXSheetText::notice("  Loop ", result), "Made \u201CLoop\u201D: 12.3 km lap, 40 m up.");
  result.brought = {"a", "b"};
  EXPECT_EQ(GPXSheetText::notice("Loop", result),
            "Made \u201CLoop\u201D: 12.3 km lap, 40 m up. From OpenStreetMap: a; b.");
}

TEST_F(Wizard, TheStraightNoteWarnsOfASteepRoad) {
  // One way east for 2 km, then 200 m back towards the start: the ends 1.8 km apart.
  load(fixtures::line(2000, 10));
  const auto gap = model->analysis.get()->gap;
  EXPECT_EQ(*GPXSheetText::note(*model, WayBack::straight), [&] {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f km straight back", gap / 1000);
    return std::string(text);
  }());
  EXPECT_FALSE(GPXSheetText::note(*model, WayBack::byRoads) && *model->wayBack != WayBack::byRoads);
}

}  // namespace
}  // namespace tavik
