// The Issues tab and the shared parts of the Check tabs over the real QML,
// with a screenshot of each state.
#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlContext>

#include "CheckIssuesFixture.h"
#include "ViewTestSupport.h"

namespace tavik {
namespace {

struct CheckIssuesViews : StudioViews {
  std::shared_ptr<MapProject> openIssues() {
    writeFile(mapsRoot() / "hill" / "models" / "box.obj", boxModel(-0.5));
    auto hill = own("hill", "Hill Loop");
    if (!openChecked(hill)) return nullptr;
    publishIssues(**studio->project, fixtureIssues());
    studio->mode.set(WorkspaceMode::check);
    if (!showsItem("CheckMode.tab.issues")) return nullptr;
    click(window, item("CheckMode.tab.issues"));
    if (!showsItem("CheckIssues")) return nullptr;
    return *studio->project;
  }
  QString text(const QString& name) {
    auto* found = item(name);
    return found ? found->property("text").toString() : QString("<none: " + name + ">");
  }
};

TEST_F(CheckIssuesViews, ListsEveryIssueByFileWithItsSentenceAndWay) {
  auto map = openIssues();
  ASSERT_TRUE(map);
  ASSERT_TRUE(showsItem("CheckIssues.list"));
  EXPECT_EQ(text("CheckIssues.which.All"), "All (6)");
  EXPECT_EQ(text("CheckIssues.which.Errors"), "Errors (2)");
  EXPECT_EQ(text("CheckIssues.which.Warnings"), "Warnings (4)");
  EXPECT_TRUE(shown(item("CheckIssues.copyAll")));
  EXPECT_EQ(text("CheckIssues.section.The whole map.counts"), "1 error");
  EXPECT_EQ(item("CheckIssues.section.models/box.obj.icon")->property("symbol").toString(), "cube");
  EXPECT_EQ(text("IssueRow.The whole map.0.sentence"), "The map needs at least one route");
  EXPECT_FALSE(shown(item("IssueRow.The whole map.0.place")));
  EXPECT_FALSE(shown(item("IssueRow.The whole map.0.go")));
  EXPECT_EQ(text("IssueRow.map.json.0.sentence"), "origin must be 1 or more");
  EXPECT_EQ(text("IssueRow.map.json.0.place"), "world.box.origin");
  EXPECT_EQ(text("IssueRow.scenes/plaza.json.0.sentence"), "<b>is</b> not used");  // plain text, as written
  EXPECT_EQ(item("IssueRow.scenes/plaza.json.0.sentence")->property("textFormat").toInt(), 0);
  EXPECT_EQ(text("IssueRow.cast.json.0.go"), "Show in Look");
  EXPECT_TRUE(shown(item("IssueRow.models/box.obj.0.feet")));
  EXPECT_TRUE(item("IssueRow.models/box.obj.0.feet")->isEnabled());
  EXPECT_EQ(item("IssueRow.The whole map.0.severity")->property("symbol").toString(), "xmark.octagon.fill");
  EXPECT_EQ(item("IssueRow.map.json.0.severity")->property("symbol").toString(),
            "exclamationmark.triangle.fill");
  settleView();
  screenshot(window, "check-issues");

  click(window, item("CheckIssues.copyAll"));
  ASSERT_EQ(copied.size(), 1);
  EXPECT_EQ(copied[0].count('\n'), 5);
  EXPECT_TRUE(copied[0].startsWith("warning at world.box.origin: must be 1 or more\nerror: needs at least"));

  // The context menu copies one issue.
  click(window, item("IssueRow.map.json.0.severity"), Qt::RightButton);
  ASSERT_TRUE(showsItem("IssueRow.map.json.0.menu.copyWhere"));
  EXPECT_FALSE(shown(item("IssueRow.map.json.0.menu.feet")));
  settleView();
  screenshot(window, "check-issues-menu");
  click(window, item("IssueRow.map.json.0.menu.copyWhere"));
  ASSERT_TRUE(waitFor([&] { return copied.size() == 2; }));
  EXPECT_EQ(copied[1], "world.box.origin");

  // The feet fix writes one undoable step, and the map is checked again.
  const auto before = *map->report;
  click(window, item("IssueRow.models/box.obj.0.feet"));
  ASSERT_TRUE(waitFor([&] { return map->undo.undoActionName() == "Put Its Feet on the Ground"; }));
  ASSERT_TRUE(waitFor([&] { return *map->report != before && !*map->checking; }));

  // A file's way leads to the Files tab with that file selected.
  publishIssues(*map, fixtureIssues());
  click(window, item("CheckIssues.search"));
  for (char c : std::string("plaza")) QTest::keyClick(window, c);
  ASSERT_TRUE(waitFor([&] { return !item("CheckIssues.section.cast.json"); }));
  ASSERT_TRUE(showsItem("IssueRow.scenes/plaza.json.0.go"));
  click(window, item("IssueRow.scenes/plaza.json.0.go"));
  ASSERT_TRUE(showsItem("CheckFiles"));
}

TEST_F(CheckIssuesViews, TheKindAndTheSearchNarrowTheList) {
  auto map = openIssues();
  ASSERT_TRUE(map);
  click(window, item("CheckIssues.search"));
  for (char c : std::string("ROUTE")) QTest::keyClick(window, c);
  ASSERT_TRUE(waitFor([&] { return !item("CheckIssues.section.cast.json"); }));
  EXPECT_TRUE(shown(item("IssueRow.The whole map.0")));
  EXPECT_EQ(text("CheckIssues.which.All"), "All (6)");  // the search changes no count
  settleView();
  screenshot(window, "check-issues-search");

  click(window, item("CheckIssues.which.Warnings"));
  ASSERT_TRUE(showsItem("CheckIssues.nothingFound"));
  EXPECT_EQ(text("CheckIssues.nothingFound.title"), "No Results for \u201cROUTE\u201d");
  EXPECT_TRUE(shown(item("CheckIssues.copyAll")));
  settleView();
  screenshot(window, "check-issues-nothing-found");

  // Another tab and back: the kind and the search start afresh.
  click(window, item("CheckMode.tab.budgets"));
  ASSERT_TRUE(showsItem("CheckBudgets"));
  click(window, item("CheckMode.tab.issues"));
  ASSERT_TRUE(showsItem("CheckIssues.list"));
  EXPECT_EQ(text("CheckIssues.search"), "");

  publishIssues(*map, {});
  ASSERT_TRUE(showsItem("CheckIssues.clean"));
  EXPECT_FALSE(shown(item("CheckIssues.copyAll")));
  settleView();
  screenshot(window, "check-issues-clean");
  map->report.publish(nullptr);
  ASSERT_TRUE(showsItem("CheckIssues.checking"));
  EXPECT_EQ(text("CheckIssues.which.Errors"), "Errors (0)");
}

TEST_F(CheckIssuesViews, TheBudgetsTabShowsEachLimitAsAColouredBar) {
  auto map = openIssues();
  ASSERT_TRUE(map);
  click(window, item("CheckMode.tab.budgets"));
  ASSERT_TRUE(showsItem("CheckBudgets.card"));
  auto* mode = findNamed(window, "CheckMode");
  auto* check = qobject_cast<CheckModeModel*>(qvariant_cast<QObject*>(mode->property("model")));
  ASSERT_NE(check, nullptr);
  check->model().analysis.publish(std::make_shared<CheckAnalysis>(fixtureBudgets()));
  ASSERT_TRUE(showsItem("BudgetBar.Pictures"));
  EXPECT_EQ(text("CheckBudgets.headline"), "Over the limit: Map size");
  EXPECT_FALSE(shown(item("CheckBudgets.measuring")));
  auto colour = [&](const QString& name) { return item(name)->property("colourName").toString(); };
  EXPECT_EQ(colour("BudgetBar.Map size.fill"), "red");
  EXPECT_EQ(colour("BudgetBar.Map size.amount"), "red");
  EXPECT_EQ(colour("BudgetBar.Triangles.fill"), "orange");
  EXPECT_EQ(colour("BudgetBar.Triangles.amount"), "primary");
  EXPECT_EQ(colour("BudgetBar.Submit from Tavik.fill"), "orange");
  EXPECT_EQ(colour("BudgetBar.Pictures.fill"), "green");
  EXPECT_EQ(item("BudgetBar.Pictures.fill")->width(), 4);
  ASSERT_TRUE(waitFor([&] { return item("BudgetBar.Map size.track")->width() > 100; }));  // laid out
  EXPECT_DOUBLE_EQ(item("BudgetBar.Map size.fill")->width(), item("BudgetBar.Map size.track")->width());
  EXPECT_FALSE(shown(item("BudgetBar.Triangles.detail")));
  EXPECT_TRUE(shown(item("BudgetBar.Map size.detail")));
  EXPECT_TRUE(shown(item("BudgetBar.Submit from Tavik.divider")));
  EXPECT_FALSE(shown(item("BudgetBar.Pictures.divider")));
  settleView();
  screenshot(window, "check-budgets");

  check->model().analysis.publish(nullptr);
  ASSERT_TRUE(showsItem("CheckBudgets.measuring"));
  EXPECT_FALSE(shown(item("CheckBudgets.card")));
  settleView();
  screenshot(window, "check-budgets-measuring");
}

QByteArray checkeredPNG() {
  QImage image(64, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < 32; ++y) image.setPixelColor(x, y, QColor(40, 120, 220));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

TEST_F(CheckIssuesViews, TheSharedPartsDrawAndAct) {
  QQmlComponent component(&studioWindow->engine());
  component.setData(R"(
    import QtQuick
    import QtQuick.Layouts
    ColumnLayout {
        property var pictureBytes
        width: 520
        spacing: 8
        CheckCard {
            objectName: "Card"
            title: "Map ID"
            symbol: "signature"
            trailing: Component { CopyButton { objectName: "Copy"; copyText: "A1B2"; label: "Copy ID" } }
            TickBox { objectName: "Tick"; text: "I looked at every picture" }
        }
        CheckCard { objectName: "Plain"; title: "No symbol" }
        RowLayout {
            PictureThumb { objectName: "Thumb"; data_: pictureBytes; key: "p-64"; maxPixel: 256; implicitWidth: 128; implicitHeight: 128 }
            PictureThumb { objectName: "Broken"; data_: "nope"; key: "b"; maxPixel: 256; implicitWidth: 128; implicitHeight: 128 }
        }
        FileTextView { objectName: "Text"; text: "line\n".repeat(200); Layout.fillWidth: true; Layout.preferredHeight: 120 }
        PictureSheet {
            objectName: "Sheet"
            data_: pictureBytes
            picture: ({ path: "textures/dot.png", kind: "Texture", width: 64, height: 32, bytes: 1536, usedIn: [] })
        }
    })",
                    QUrl("qrc:/TavikZaza/CheckPartsPreview.qml"));
  ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
  QVariantMap initial{{"pictureBytes", checkeredPNG()}};
  QObject* made = component.createWithInitialProperties(initial, studioWindow->engine().rootContext());
  ASSERT_NE(made, nullptr);
  auto* parts = qobject_cast<QQuickItem*>(made);
  parts->setParentItem(window->contentItem());
  parts->setZ(1000);
  parts->setPosition({20, 20});

  EXPECT_EQ(text("Card.title"), "Map ID");
  EXPECT_TRUE(shown(item("Card.symbol")));
  EXPECT_FALSE(shown(item("Plain.symbol")));
  ASSERT_TRUE(showsItem("Copy"));
  EXPECT_EQ(text("Copy"), "Copy ID");
  click(window, item("Copy"));
  EXPECT_EQ(copied, QStringList{"A1B2"});
  EXPECT_EQ(text("Copy"), "Copied");
  EXPECT_EQ(item("Copy.symbol")->property("symbol").toString(), "checkmark");

  EXPECT_EQ(item("Tick.symbol")->property("symbol").toString(), "square");
  click(window, item("Tick.label"));
  EXPECT_TRUE(item("Tick")->property("checked").toBool());
  EXPECT_EQ(item("Tick.symbol")->property("symbol").toString(), "checkmark.square.fill");
  click(window, item("Tick.symbol"));
  EXPECT_FALSE(item("Tick")->property("checked").toBool());

  ASSERT_TRUE(waitFor([&] { return item("Thumb")->property("state_").toString() == "image"; }));
  ASSERT_TRUE(waitFor([&] { return shown(item("Broken.failed")); }));
  EXPECT_FALSE(shown(item("Thumb.spinner")));

  // A new text goes back to the top; the same text keeps the place.
  auto* pane = item("Text");
  auto* flick = qvariant_cast<QQuickItem*>(pane->property("flick"));
  ASSERT_NE(flick, nullptr);
  flick->setProperty("contentY", 300);
  pane->setProperty("text", QString("line\n").repeated(200));
  EXPECT_EQ(flick->property("contentY").toDouble(), 300);
  pane->setProperty("text", QString("other\n").repeated(200));
  EXPECT_EQ(flick->property("contentY").toDouble(), 0);
  settleView();
  screenshot(window, "check-parts");

  auto* sheet = findNamed(window, "Sheet");
  ASSERT_NE(sheet, nullptr);
  QMetaObject::invokeMethod(sheet, "open");
  ASSERT_TRUE(showsItem("PictureSheet.facts"));
  EXPECT_EQ(text("PictureSheet.facts"), "Texture \u00b7 64 \u00d7 32 px \u00b7 2 KB");
  EXPECT_EQ(text("PictureSheet.usedBy"), "Nothing in the map uses it.");
  ASSERT_TRUE(waitFor([&] { return shown(item("PictureSheet.thumb.image")); }));
  ASSERT_TRUE(waitFor([&] { return item("PictureSheet.thumb")->property("state_").toString() == "image"; }));
  settleView();
  screenshot(window, "check-picture-sheet");
  QTest::keyClick(window, Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return !sheet->property("visible").toBool(); }));
  delete made;
}

}  // namespace
}  // namespace tavik
