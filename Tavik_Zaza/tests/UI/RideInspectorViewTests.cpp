// The ride inspector over a test ride held in memory: its adapter and its
// panel, with screenshots of the simulated and the trainer forms.
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

#include "../Studio/FakeRide.h"
#include "Tavik_Zaza/UI/RideInspectorModel.h"
#include "UITestSupport.h"

namespace tavik {
namespace {

struct RideInspectorView : ::testing::Test {
  FakeRide ride;
  std::unique_ptr<RideInspectorModel> model;
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;

  void SetUp() override {
    ride.numbers = RideInspector::Riding{251.4, 10, 1500, 3, 2, 3599.9, false, 0, 0, 0};
    model = std::make_unique<RideInspectorModel>(ride);
  }
  void show() {
    engine.rootContext()->setContextProperty("inspector", model.get());
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport QtQuick.Controls\n"
        "ApplicationWindow { width: 290; height: 820; visible: true\n"
        "  RideInspector { anchors.fill: parent } }",
        QUrl("qrc:/TavikZaza/RideInspectorPreview.qml"));
    window.reset(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_NE(window, nullptr) << component.errorString().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  QQuickItem* item(const QString& name) { return findItem(window.get(), name); }
  QString text(const QString& name) { return item(name)->property("text").toString(); }
  QString value(const QString& name) { return item(name)->property("value").toString(); }
};

TEST_F(RideInspectorView, TheRowsFollowTheRide) {
  EXPECT_FALSE(model->hasMeter());
  auto numbers = model->numbers();
  QStringList rows;
  for (const auto& row : numbers)
    rows.append(row.toMap()["label"].toString() + " " + row.toMap()["value"].toString());
  EXPECT_EQ(rows, (QStringList{"Power 251 W", "Speed 36.0 km/h", "Distance 1.50 km", "Lap 2 of 2",
                               "Time 59:59", "Gradient +0.0%"}));
  QSignalSpy fps(model.get(), &RideInspectorModel::fpsChanged);
  ride.reading = RideInspector::FrameReading{29, 34.5, 50.1};
  ride.stats = {3, 179, 29, 50.1};
  ride.numbers->race = true;
  ride.numbers->position = 3;
  ride.numbers->fieldSize = 12;
  ride.numbers->lap.reset();
  model->update();
  EXPECT_EQ(fps.count(), 1);
  model->update();
  EXPECT_EQ(fps.count(), 1);  // an equal value does not notify
  EXPECT_EQ(model->fpsTone(), "red");
  EXPECT_EQ(model->worstTone(), "orange");
  EXPECT_EQ(model->soFar(), "60 fps on average, 29 at worst");
  rows.clear();
  for (const auto& row : model->numbers()) rows.append(row.toMap()["label"].toString());
  EXPECT_EQ(rows, (QStringList{"Power", "Speed", "Distance", "Time", "Place", "Gradient"}));
}

TEST_F(RideInspectorView, TheSimulatedRiderPanel) {
  ride.reading = RideInspector::FrameReading{58, 17.2, 31};
  ride.stats = {4, 236, 55, 40};
  ride.opts.style = RideInspector::Options::Style::steady;
  ride.opts.watts = 795;
  model->update();
  show();
  EXPECT_EQ(text("RideInspector.ridingName"), "Hill Loop");
  EXPECT_EQ(text("RideInspector.routeName"), "Test ride \u00B7 Main");
  EXPECT_TRUE(shown(item("RideInspector.meter")));
  EXPECT_FALSE(shown(item("RideInspector.building")));
  EXPECT_TRUE(shown(item("RideInspector.steady")));
  EXPECT_FALSE(shown(item("RideInspector.harderEasier")));
  EXPECT_EQ(value("RideInspector.number.Lap"), "2 of 2");
  screenshot(window.get(), "ride-inspector-steady");

  click(window.get(), item("RideInspector.plus"));
  EXPECT_EQ(ride.opts.watts, 800);
  click(window.get(), item("RideInspector.plus"));
  EXPECT_EQ(ride.opts.watts, 800);
  EXPECT_EQ(text("RideInspector.watts"), "800 W");
  click(window.get(), item("RideInspector.skip2000"));
  click(window.get(), item("RideInspector.skip500"));
  click(window.get(), item("RideInspector.speed.4"));
  EXPECT_EQ(ride.opts.speed, 4);
  click(window.get(), item("RideInspector.end"));
  EXPECT_EQ(ride.calls, (std::vector<std::string>{"options 800", "options 800", "skip 2000", "skip 500",
                                                  "options 800", "close without saving", "finished"}));
}

TEST_F(RideInspectorView, TheTrainerPanelWhileTheWorldIsBuilt) {
  ride.opts.power = RideInspector::Options::Power::trainer;
  model->update();
  show();
  EXPECT_TRUE(shown(item("RideInspector.building")));
  EXPECT_FALSE(shown(item("RideInspector.soFar")));
  EXPECT_EQ(value("RideInspector.trainer"), "Kickr 1234");
  EXPECT_FALSE(item("RideInspector.rider")->isEnabled());
  EXPECT_TRUE(shown(item("RideInspector.harderEasier")));
  screenshot(window.get(), "ride-inspector-trainer");
  click(window.get(), item("RideInspector.harder"));
  click(window.get(), item("RideInspector.easier"));
  ride.numbers.reset();  // no engine: nothing happens
  click(window.get(), item("RideInspector.harder"));
  EXPECT_EQ(ride.calls, (std::vector<std::string>{"harder", "easier"}));
  model->setStyle("steady");  // the picker is off while a trainer drives
  EXPECT_EQ(ride.opts.style, RideInspector::Options::Style::autopilot);
}

}  // namespace
}  // namespace tavik
