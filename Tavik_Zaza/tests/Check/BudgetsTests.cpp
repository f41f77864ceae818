#include "Tavik_Zaza/Check/Budgets.h"

#include <gtest/gtest.h>

#include "CheckFixtures.h"
#include "TavikFoundation/Text/DigitGrouping.h"

namespace tavik {
namespace {

using checktest::files;
using checktest::png;
using checktest::withBytes;

const std::string props =
    R"({"props":[{"model":"tree","at":[1,2]},{"model":"tree","along":{"route":"main","every":50}},)"
    R"({"model":"tree","scatter":{"centre":[0,0],"radius":10,"count":300}}]})";
const std::string materials = R"({"materials":{"stone":{"color":"#808080"},"wood":{"color":"#604020"}}})";

FileSet fullMap() {
  auto map = files({{"map.json", "{}"},
                    {"props.json", props},
                    {"materials.json", materials},
                    {"cast.json", "{}"},
                    {"skins/red.json", "{}"},
                    {"scenes/s.json", "{}" + std::string(199'998, ' ')}});
  map = withBytes(map, "textures/a.png", png(8, 4));
  map = withBytes(map, "textures/b.png", png(16, 16));
  return withBytes(map, "billboards/c.png", png(4, 4));
}

MapReport fullReport() {
  MapReport report = checktest::reportOf();
  report.file->routes.resize(2);
  report.routes = {checktest::route("Main", 4200), checktest::route("Alps", 12'340)};
  report.modelFamilies = 2;
  report.models = {"hut", "tree"};
  report.triangles = {{"hut", 1200}, {"tree", 48'000}};
  report.farTriangles = {{"tree", 4000}};
  report.lighterTriangles = {{"tree.mid", 4500}};
  report.heights = MapReport::Heights{1024, 512, 1'048'576, 2.5, 12.3, ""};
  report.cast.resize(2);
  report.cast[0].name = "Anna";
  report.cast[1].name = "Bo";
  report.skins["red"] = MapSkin();
  return report;
}

TEST(Budgets, ByteSizes) {
  const std::pair<double, const char*> cases[] = {
      {0, "0.0 MB"},           {1, "0 KB"},          {2048, "2 KB"}, {104'857, "102 KB"}, {104'858, "0.1 MB"},
      {67'108'864, "64.0 MB"}, {1'234'567, "1.2 MB"}};
  for (auto [bytes, text] : cases) EXPECT_EQ(Budgets::mb(bytes), text) << bytes;
}

TEST(Budgets, EveryRowOfAFullMap) {
  auto map = fullMap();
  const std::string unzipped = Budgets::mb(static_cast<double>(MapFiles::totalBytes(map))) + " of 128.0 MB";
  const std::vector<BudgetRow> expected = {
      {"Map file", 1'234'567, 67'108'864, "1.2 MB of 64.0 MB", "The .tavikwad, zipped", true},
      {"Unzipped", static_cast<double>(MapFiles::totalBytes(map)), 134'217'728, unzipped,
       "Largest file: scenes/s.json, 0.2 MB", true},
      {"Files", 9, 512, "9 of 512", "", true},
      {"Routes", 2, 32, "2 of 32", "Main 4.2 km \u00B7 Alps 12.3 km", true},
      {"Models", 2, 128, "2 of 128", "49,200 triangles in all, each model once", true},
      {"Largest model", 48'000, 50'000, "48,000 of 50,000 triangles", "tree", true},
      {"Largest lighter version", 4500, 5000, "4,500 of 5,000 triangles", "tree.mid (1 far versions)", true},
      {"Textures", 2, 128, "2 of 128", "and 1 billboard picture (of 128)", true},
      {"Texture memory", 1216, 67'108'864, "1 KB of 64.0 MB", "Largest: b.png, 16 \u00D7 16 px", true},
      {"Placements", 3, 20'000, "3 of 20,000", "In props.json", true},
      {"Copies placed", 302, 50'000, "302 of 50,000", "Largest scatter: 300 of 5,000", true},
      {"Scenes", 1, 128, "1 of 128", "", true},
      {"Skins", 1, 32, "1 of 32", "", true},
      {"Cast", 2, 32, "2 of 32", "Anna, Bo", true},
      {"Materials", 2, 4096, "2 of 4,096", "", true},
      {"Height grid", 524'288, 16'777'216, "1,024 \u00D7 512 samples",
       "Every 2.5 m, 1.0 MB in memory; up to 12.3 m from the roads", true},
      {"Submit from Tavik", 1'234'567, 4'000'000, "1.2 MB of 4 MB",
       "\u201CSubmit to gallery\u201D in the app takes it", false},
  };
  auto rows = Budgets::rows(map, fullReport(), 1'234'567, std::nullopt, "maps@example.org");
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << expected[i].title;
  // Pictures handed in are used as given.
  auto none = Budgets::rows(map, fullReport(), 1'234'567, std::vector<ReviewPicture>{}, "");
  EXPECT_EQ(none[7].used, 0);
  EXPECT_EQ(none[8].detail, "Decoded, 4 bytes a pixel");
}

TEST(Budgets, AnEmptyMapHasOnlyTheAlwaysShownRows) {
  auto rows = Budgets::rows({}, MapReport(), std::nullopt, std::nullopt);
  std::vector<std::string> titles;
  for (const auto& row : rows) titles.push_back(row.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Unzipped", "Files", "Routes", "Models", "Textures",
                                              "Texture memory"}));
  EXPECT_EQ(rows[0].detail, "");
  EXPECT_EQ(rows[0].amount, "0.0 MB of 128.0 MB");
  EXPECT_EQ(rows[1].used, 0);
  EXPECT_EQ(rows[2].detail, "");
  EXPECT_EQ(rows[3].detail, "No models of its own");
  EXPECT_EQ(rows[5].detail, "Decoded, 4 bytes a pixel");
}

TEST(Budgets, TheGallerySubmissionCap) {
  auto submit = [](std::int64_t packed, const std::string& email) {
    return Budgets::rows({}, MapReport(), packed, std::nullopt, email).back();
  };
  EXPECT_EQ(submit(4'000'000, "maps@example.org").detail,
            "\u201CSubmit to gallery\u201D in the app takes it");
  EXPECT_EQ(submit(4'000'001, "maps@example.org").detail,
            "Too big for \u201CSubmit to gallery\u201D in the app: email it to maps@example.org instead");
  EXPECT_EQ(submit(4'000'001, "").detail,
            "Too big for \u201CSubmit to gallery\u201D in the app: email it to the gallery instead");
  EXPECT_FALSE(submit(1, "").hard);
}

TEST(Budgets, BooksThatDoNotReadDropOnlyTheirRows) {
  MapReport report;
  report.cast.resize(3);
  report.skins["blue"] = MapSkin();
  auto titles = [&](const FileSet& map) {
    std::vector<std::string> out;
    for (const auto& row : Budgets::rows(map, report, std::nullopt, std::nullopt)) out.push_back(row.title);
    return out;
  };
  auto broken = files({{"props.json", R"({"props":[{"model":"tree"}]})"}, {"materials.json", "[]"}});
  auto shown = titles(broken);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "Placements"), 0);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "Materials"), 0);
  // Skins the report lists without skin files; cast riders without cast.json.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "Skins"), 1);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "Cast"), 0);
  auto rows = Budgets::rows(
      files({{"props.json", R"({"props":[{"model":"a","at":[0,0]},{"model":"b","at":[1,1]}]})"}}), report,
      std::nullopt, std::nullopt);
  auto copies =
      std::find_if(rows.begin(), rows.end(), [](const BudgetRow& r) { return r.title == "Copies placed"; });
  ASSERT_NE(copies, rows.end());
  EXPECT_EQ(copies->used, 2);
  EXPECT_EQ(copies->detail, "Each placement counts once, a scatter its copies");
  auto skins = std::find_if(rows.begin(), rows.end(), [](const BudgetRow& r) { return r.title == "Skins"; });
  ASSERT_NE(skins, rows.end());
  EXPECT_EQ(skins->used, 0);
}

// Sides come from file headers, which may claim anything: pixel memory is
// worked without overflowing, as is the height grid's sample count.
TEST(Budgets, HugeClaimedSidesDoNotOverflow) {
  ReviewPicture giant{
      "textures/giant.png", ReviewPicture::Kind::texture, 3'000'000'000, 3'000'000'000, 10, {}};
  MapReport report;
  report.heights = MapReport::Heights{std::int64_t{1} << 40, std::int64_t{1} << 40, 1, 1, 1, ""};
  auto rows = Budgets::rows({}, report, std::nullopt, std::vector<ReviewPicture>{giant, giant});
  auto memory =
      std::find_if(rows.begin(), rows.end(), [](const BudgetRow& r) { return r.title == "Texture memory"; });
  ASSERT_NE(memory, rows.end());
  EXPECT_DOUBLE_EQ(memory->used, 7.2e19);
  EXPECT_EQ(memory->detail, "Largest: giant.png, 3000000000 \u00D7 3000000000 px");
  EXPECT_DOUBLE_EQ(rows.back().used, 1208925819614629174706176.0);  // 2^80
}

// Formatted counts follow the program's language, never the machine's C locale.
TEST(Budgets, FormattedCountsInTheProgramsLanguage) {
  const std::string before = DigitGrouping::locale();
  DigitGrouping::setLocale("de");
  auto rows = Budgets::rows(fullMap(), fullReport(), 1'234'567, std::nullopt);
  DigitGrouping::setLocale(before);
  EXPECT_EQ(rows[9].amount, "3 of 20.000");
  EXPECT_EQ(rows[5].amount, "48.000 of 50.000 triangles");
  EXPECT_EQ(rows[15].amount, "1.024 \u00D7 512 samples");
  // Byte sizes and decimals keep their point.
  EXPECT_EQ(rows[0].amount, "1.2 MB of 64.0 MB");
  EXPECT_EQ(rows[15].detail, "Every 2.5 m, 1.0 MB in memory; up to 12.3 m from the roads");
}

TEST(Budgets, BiggestFileKeepsTheFirstOfEqualSizes) {
  EXPECT_EQ(Budgets::biggestFile({}), std::nullopt);
  auto biggest = Budgets::biggestFile(files({{"b.json", "12"}, {"a.json", "34"}, {"c.json", "1"}}));
  ASSERT_TRUE(biggest);
  EXPECT_EQ(biggest->first, "a.json");
  EXPECT_EQ(biggest->second, 2);
}

}  // namespace
}  // namespace tavik
