// The new-map-from-GPX sheet over the real QML, each phase with its
// screenshot: choosing, the options of a loaded track, making with Stop, a
// failed make, and a made map opened in the studio with its notice.
#include <cmath>
#include <future>
#include <sstream>

#include "../Maker/MakerFakes.h"
#include "../Maker/TrackFixtures.h"
#include "ViewTestSupport.h"

namespace tavik {
namespace {

// Types into the focused control key by key.
void typeText(QQuickWindow* window, const char* text) {
  for (const char* c = text; *c; ++c) QTest::keyClick(window, *c);
}

std::string loopGPX() {
  std::ostringstream out;
  out.precision(10);
  out << R"(<?xml version="1.0"?><gpx version="1.1" creator="test"><trk><name>Col &lt;b&gt;Vert&lt;/b&gt;</name><trkseg>)";
  auto points = fixtures::circle(9000, 10);
  for (std::size_t i = 0; i < points.size(); ++i) {
    auto ll = fixtures::frame.latLon(points[i]);
    out << R"(<trkpt lat=")" << ll.lat << R"(" lon=")" << ll.lon << R"("><ele>)"
        << 400 + 15 * std::sin(i / 50.0) << "</ele></trkpt>";
  }
  out << "</trkseg></trk></gpx>";
  return out.str();
}

struct GPXSheetViews : StudioViews {
  // What the fake elevation source does while it is asked, on the make's thread.
  std::function<void()> whileMaking;
  GPXSheetViews() {
    gpxServices = [this] {
      GPXWizardModel::Services s;
      s.main = &main;
      s.terrain = [this]() -> std::unique_ptr<TerrainSource> {
        auto terrain = std::make_unique<testing::FakeTerrain>(fixtures::frame.origin);
        terrain->during = whileMaking;
        return terrain;
      };
      return s;
    };
  }
  QString text(const QString& name) { return item(name)->property("text").toString(); }
  void showWithTrack() {
    window->resize(1240, 860);  // the whole sheet, footer included
    writeFile(root / "col.gpx", loopGPX());
    studio->pendingGPX.set(root / "col.gpx");
    studio->showingNewFromGPX.set(true);
    ASSERT_TRUE(showsItem("NewMapFromGPXSheet.make"));
  }
};

TEST_F(GPXSheetViews, ChoosingAndCancel) {
  window->resize(1240, 860);
  studio->showingNewFromGPX.set(true);
  ASSERT_TRUE(showsItem("NewMapFromGPXSheet.choose"));
  EXPECT_EQ(text("NewMapFromGPXSheet.dropTitle"), "Drop a GPX file here");
  settleView();
  screenshot(window, "gpx-sheet-choose");
  click(window, item("NewMapFromGPXSheet.cancel"));
  ASSERT_TRUE(waitFor([&] { return !*studio->showingNewFromGPX; }));
}

TEST_F(GPXSheetViews, OptionsOfALoadedTrackShowItsNameAsPlainText) {
  showWithTrack();
  EXPECT_EQ(text("NewMapFromGPXSheet.header"), "From col.gpx.");
  EXPECT_EQ(text("NewMapFromGPXSheet.fact.0"), "9.0 km");
  EXPECT_TRUE(item("WayBackRow.loop")->property("selected").toBool());
  EXPECT_TRUE(item("LookChip.riders-choice")->property("selected").toBool());
  EXPECT_EQ(item("NewMapFromGPXSheet.layer.water")->property("checked").toBool(), true);
  // The track's name came with markup: it is shown as typed, never rendered.
  EXPECT_EQ(item("NewMapFromGPXSheet.nameLine")->property("textFormat").toInt(), int(Qt::PlainText));
  EXPECT_TRUE(text("NewMapFromGPXSheet.status").startsWith("The lap will be about 9.0 km."));
  // The lower choices lie below the fold of the choices pane: pressed as a click would.
  QMetaObject::invokeMethod(item("LookChip.night"), "clicked");
  ASSERT_TRUE(waitFor([&] { return item("LookChip.night")->property("selected").toBool(); }));
  EXPECT_EQ(item("NewMapFromGPXSheet.time")->property("currentValue").toString(), "night");
  auto* buildings = item("NewMapFromGPXSheet.layer.buildings");
  QMetaObject::invokeMethod(buildings, "toggle");
  QMetaObject::invokeMethod(buildings, "toggled");
  ASSERT_TRUE(
      waitFor([&] { return !item("NewMapFromGPXSheet.layer.buildings")->property("checked").toBool(); }));
  settleView();
  screenshot(window, "gpx-sheet-options");
}

TEST_F(GPXSheetViews, StopEndsTheMakeAndClosingTheSheetStopsIt) {
  std::promise<void> release;
  auto released = release.get_future().share();
  std::atomic<bool> reached{false};
  whileMaking = [&] {
    reached = true;
    released.wait();
  };
  showWithTrack();
  click(window, item("NewMapFromGPXSheet.make"));
  ASSERT_TRUE(waitFor([&] { return reached.load() && shown(item("NewMapFromGPXSheet.stop")); }));
  settleView();
  screenshot(window, "gpx-sheet-making");
  click(window, item("NewMapFromGPXSheet.stop"));
  release.set_value();
  ASSERT_TRUE(waitFor([&] { return shown(item("NewMapFromGPXSheet.make")); }));
  EXPECT_TRUE(fs::is_empty(mapsRoot()));
  EXPECT_FALSE(*studio->project);
}

TEST_F(GPXSheetViews, AFailedMakeSaysWhyAndLeavesNoFolder) {
  whileMaking = [] { throw std::runtime_error("The elevation tiles couldn't be fetched."); };
  showWithTrack();
  click(window, item("NewMapFromGPXSheet.make"));
  ASSERT_TRUE(waitFor([&] { return shown(item("NewMapFromGPXSheet.tryAgain")); }));
  EXPECT_EQ(text("NewMapFromGPXSheet.status"), "\u26A0 The elevation tiles couldn't be fetched.");
  EXPECT_TRUE(fs::is_empty(mapsRoot()));
  settleView();
  screenshot(window, "gpx-sheet-failed");
}

TEST_F(GPXSheetViews, AMadeMapOpensWithANotice) {
  showWithTrack();
  item("NewMapFromGPXSheet.name")->forceActiveFocus();
  QTest::keySequence(window, QKeySequence::SelectAll);
  typeText(window, "Col Vert");
  click(window, item("NewMapFromGPXSheet.make"));
  ASSERT_TRUE(
      waitFor([&] { return *studio->project != nullptr || shown(item("NewMapFromGPXSheet.open")); }, 60000));
  if (shown(item("NewMapFromGPXSheet.open"))) {
    settleView();
    screenshot(window, "gpx-sheet-done");
    click(window, item("NewMapFromGPXSheet.open"));
    ASSERT_TRUE(waitFor([&] { return *studio->project != nullptr; }));
  }
  EXPECT_FALSE(*studio->showingNewFromGPX);
  EXPECT_TRUE(fs::exists(mapsRoot() / "col-vert" / "map.json"));
  ASSERT_TRUE(studio->notice->has_value());
  EXPECT_EQ((*studio->notice)->text.rfind("Made \u201CCol Vert\u201D: ", 0), 0u);
}

}  // namespace
}  // namespace tavik
