// The adapters of the Check tabs' views: the Issues tab over a made-up
// report, the copy button, and picture thumbnails decoded off the main thread.
#include <QBuffer>
#include <QImage>
#include <QSignalSpy>

#include "CheckIssuesFixture.h"
#include "Tavik_Zaza/UI/CheckBudgetsModel.h"
#include "Tavik_Zaza/UI/CheckIssuesModel.h"
#include "Tavik_Zaza/UI/CheckModeModel.h"
#include "Tavik_Zaza/UI/CopyButtonModel.h"
#include "Tavik_Zaza/UI/PictureThumbModel.h"

namespace tavik {
namespace {

struct CheckPartsAdapters : UITest {
  QStringList copied;
  CheckIssuesModel::Copy copy = [this](const QString& text) { copied.append(text); };
  CheckModel::Memory memory;
  std::unique_ptr<CheckModel> check;

  std::shared_ptr<MapProject> openHill() {
    writeFile(mapsRoot() / "hill" / "models" / "box.obj", boxModel(-0.5));
    auto hill = own("hill", "Hill Loop");
    if (!openChecked(hill)) return nullptr;
    check = std::make_unique<CheckModel>(*studio->project, memory, *defaults);
    check->attach(*studio);
    return *studio->project;
  }
  void TearDown() override {
    check.reset();
    UITest::TearDown();
  }
};

QStringList strings(const QVariantList& list, const QString& field) {
  QStringList out;
  for (const auto& v : list) out.append(v.toMap()[field].toString());
  return out;
}

TEST_F(CheckPartsAdapters, TheIssuesTabFollowsTheReportTheKindAndTheSearch) {
  auto map = openHill();
  ASSERT_TRUE(map);
  map->report.publish(nullptr);  // as before the first check
  CheckIssuesModel issues(*check, copy);
  EXPECT_EQ(issues.state(), "checking");
  EXPECT_EQ(strings(issues.kinds(), "title"), (QStringList{"All (0)", "Errors (0)", "Warnings (0)"}));
  EXPECT_FALSE(issues.canCopyAll());

  publishIssues(*map, {});
  EXPECT_EQ(issues.state(), "clean");
  EXPECT_FALSE(issues.canCopyAll());

  QSignalSpy groupsChanged(&issues, &CheckIssuesModel::groupsChanged);
  QSignalSpy kindsChanged(&issues, &CheckIssuesModel::kindsChanged);
  publishIssues(*map, fixtureIssues());
  EXPECT_EQ(issues.state(), "list");
  EXPECT_EQ(strings(issues.kinds(), "title"), (QStringList{"All (6)", "Errors (2)", "Warnings (4)"}));
  EXPECT_EQ(strings(issues.groups(), "key"),
            (QStringList{"The whole map", "cast.json", "map.json", "models/box.obj", "scenes/plaza.json",
                         "signatures.json"}));
  EXPECT_EQ(strings(issues.groups(), "icon"),
            (QStringList{"shippingbox", "doc.text", "doc.text", "cube", "doc.text", "signature"}));
  auto row = [&](int g) { return issues.groups()[g].toMap()["rows"].toList()[0].toMap(); };
  EXPECT_EQ(row(0)["sentence"], "The map needs at least one route");
  EXPECT_EQ(row(0)["targetTitle"], "");
  EXPECT_EQ(row(1)["sentence"], "riders[0] has no name");
  EXPECT_EQ(row(1)["targetHelp"], "Open cast.json in Look");
  EXPECT_EQ(row(2)["sentence"], "origin must be 1 or more");
  EXPECT_EQ(row(2)["place"], "world.box.origin");
  EXPECT_EQ(row(3)["feetModel"], "box");
  EXPECT_TRUE(row(3)["feetEnabled"].toBool());
  EXPECT_EQ(row(4)["targetHelp"], "Show scenes/plaza.json in Files");
  EXPECT_EQ(row(5)["targetTitle"], "Show in Ride & Race");
  EXPECT_EQ(groupsChanged.count(), 1);

  // The kind and the search narrow the list, never the counts or Copy All.
  issues.setWhich("Errors");
  EXPECT_EQ(strings(issues.groups(), "key"), (QStringList{"The whole map", "cast.json"}));
  issues.setSearch("ROUTE");
  EXPECT_EQ(strings(issues.groups(), "key"), (QStringList{"The whole map"}));
  issues.setWhich("Warnings");
  EXPECT_EQ(issues.state(), "nothingFound");
  EXPECT_TRUE(issues.canCopyAll());
  issues.setSearch("box.obj");  // found in the path only
  EXPECT_EQ(strings(issues.groups(), "key"), (QStringList{"models/box.obj"}));
  EXPECT_EQ(kindsChanged.count(), 1);
  issues.copyAll();
  ASSERT_EQ(copied.size(), 1);
  EXPECT_EQ(copied[0],
            "warning at world.box.origin: must be 1 or more\n"
            "error: needs at least one route\n"
            "warning at models/box.obj: its lowest point is 0.50 m below its origin\n"
            "error at cast.json riders[0]: has no name\n"
            "warning at signatures.json: isn't signed by its author\n"
            "warning at scenes/plaza.json: <b>is</b> not used");
}

TEST_F(CheckPartsAdapters, RowsCopyGoAndPutAModelOnTheGround) {
  auto map = openHill();
  ASSERT_TRUE(map);
  publishIssues(*map, fixtureIssues());
  CheckIssuesModel issues(*check, copy);
  issues.copy(0, 0);
  issues.copyWhere(2, 0);
  issues.copyWhere(0, 0);
  issues.copy(9, 0);  // gone since: nothing
  EXPECT_EQ(copied, (QStringList{"error: needs at least one route", "world.box.origin", ""}));

  issues.go(4, 0);  // scenes/plaza.json: the Files tab with the file selected
  ASSERT_TRUE(waitFor([&] { return *check->tab == CheckTab::files; }));
  EXPECT_EQ(*check->selectedFile, "scenes/plaza.json");

  EXPECT_EQ(issues.feetButton(3, 0), "");
  EXPECT_EQ(map->undo.undoActionName(), "Put Its Feet on the Ground");
  EXPECT_NE(asText(*map->data("models/box.obj")).find("v 0 0 0"), std::string::npos);
  map->undo.undo();

  // A model that isn't in the map: the button tells, the menu item is quiet.
  publishIssues(*map, {MapIssue::warning("models/gone.obj", "its lowest point is 1 m below its origin")});
  const auto undoBefore = map->undo.undoActionName();
  EXPECT_EQ(issues.feetButton(0, 0), "There's no file models/gone.obj in this map.");
  issues.putFeetOnGround(0, 0);
  EXPECT_EQ(map->undo.undoActionName(), undoBefore);
}

TEST_F(CheckPartsAdapters, AReadOnlyMapOffersNoFeetFix) {
  auto entry = example("hill.tavikwad", "Hill Loop");
  ASSERT_TRUE(openChecked(entry));
  check = std::make_unique<CheckModel>(*studio->project, memory, *defaults);
  publishIssues(**studio->project,
                {MapIssue::warning("models/box.obj", "its lowest point is 1 m below its origin")});
  CheckIssuesModel issues(*check, copy);
  auto row = issues.groups()[0].toMap()["rows"].toList()[0].toMap();
  EXPECT_EQ(row["feetModel"], "box");
  EXPECT_FALSE(row["feetEnabled"].toBool());
  EXPECT_EQ(row["feetHelp"], "This map is read-only: Edit a Copy to change its models");
  EXPECT_EQ(issues.feetButton(0, 0), "");
}

TEST_F(CheckPartsAdapters, BudgetsListTheirRowsWithColoursAndTheHeadline) {
  auto map = openHill();
  ASSERT_TRUE(map);
  check->analysis.publish(nullptr);
  CheckBudgetsModel budgets(*check);
  EXPECT_TRUE(budgets.measuring());
  EXPECT_TRUE(budgets.rows().isEmpty());
  QSignalSpy rowsChanged(&budgets, &CheckBudgetsModel::rowsChanged);
  check->analysis.publish(std::make_shared<CheckAnalysis>(fixtureBudgets()));
  EXPECT_FALSE(budgets.measuring());
  EXPECT_EQ(budgets.headline(), "Over the limit: Map size");
  EXPECT_EQ(strings(budgets.rows(), "title"),
            (QStringList{"Map size", "Triangles", "Submit from Tavik", "Pictures"}));
  EXPECT_EQ(strings(budgets.rows(), "fill"), (QStringList{"red", "orange", "orange", "green"}));
  EXPECT_EQ(strings(budgets.rows(), "amountColour"), (QStringList{"red", "primary", "orange", "primary"}));
  EXPECT_EQ(strings(budgets.rows(), "tooltip"),
            (QStringList{"Over the limit: Tavik refuses the map", "100% of the limit", "Over: see the note",
                         "0% of the limit"}));
  EXPECT_EQ(budgets.rows()[0].toMap()["share"].toDouble(), 1.0);  // capped
  EXPECT_EQ(rowsChanged.count(), 1);
  check->analysis.publish(std::make_shared<CheckAnalysis>(fixtureBudgets()));  // an equal analysis
  EXPECT_EQ(rowsChanged.count(), 1);

  map->source.set(MapProject::Source::builtIn("hill"));  // a built-in map lists its hard limits only
  EXPECT_EQ(strings(budgets.rows(), "title"), (QStringList{"Map size", "Triangles", "Pictures"}));
}

TEST_F(CheckPartsAdapters, TheCopyButtonCopiesAndConfirms) {
  CopyButtonModel button(main, copy);
  QSignalSpy copiedChanged(&button, &CopyButtonModel::copiedChanged);
  EXPECT_EQ(button.title("Copy ID"), "Copy ID");
  EXPECT_EQ(button.help(), "Copy to the clipboard");
  button.press("A1B2");
  EXPECT_EQ(copied, QStringList{"A1B2"});
  EXPECT_TRUE(button.copied());
  EXPECT_EQ(button.symbol(), "checkmark");
  EXPECT_EQ(button.title("Copy ID"), "Copied");
  EXPECT_EQ(copiedChanged.count(), 1);
}

QByteArray png(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

TEST(PictureThumbnail, DecodesUnderThePixelLimitAndNeverLarger) {
  auto wide = thumbnail(png(1000, 500), 256);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->image.size(), QSize(256, 128));
  auto small = thumbnail(png(40, 30), 256);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->image.size(), QSize(40, 30));
  EXPECT_FALSE(thumbnail("not a picture", 256));
  EXPECT_FALSE(thumbnail({}, 256));
}

struct PictureThumbAdapter : UITest {
  SerialQueue decoding{"test.pictures"};
};

TEST_F(PictureThumbAdapter, OnlyTheCurrentKeysDecodeIsShown) {
  PictureThumbModel thumb(main, decoding);
  QSignalSpy images(&thumb, &PictureThumbModel::imageChanged);
  EXPECT_EQ(thumb.state(), "loading");
  thumb.load(png(600, 300), "a", 2048);
  thumb.load(png(40, 20), "b", 2048);  // before the first decode lands
  ASSERT_TRUE(waitFor([&] { return thumb.state() == "image"; }));
  decoding.drain();
  QCoreApplication::processEvents();
  EXPECT_EQ(thumb.imageSize(), QSize(40, 20));  // the late decode of "a" was dropped
  EXPECT_TRUE(thumb.sharp());
  EXPECT_EQ(images.count(), 1);  // only "b" was shown

  thumb.load(png(40, 20), "b", 2048);  // the same key: nothing to do
  EXPECT_EQ(thumb.state(), "image");

  // A new key keeps the picture until its own result lands; a failed decode
  // of the current picture then shows the badge, not the old picture.
  thumb.load("broken", "c", 2048);
  EXPECT_EQ(thumb.state(), "image");
  ASSERT_TRUE(waitFor([&] { return thumb.state() == "failed"; }));
  EXPECT_FALSE(thumb.image());

  thumb.load(png(600, 300), "d", 320);
  ASSERT_TRUE(waitFor([&] { return thumb.state() == "image"; }));
  EXPECT_EQ(thumb.imageSize(), QSize(320, 160));
  EXPECT_FALSE(thumb.sharp());
}

}  // namespace
}  // namespace tavik
