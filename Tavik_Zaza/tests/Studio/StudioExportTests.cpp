#include <future>

#include "StudioTestSupport.h"
#include "Tavik_Zaza/Studio/MapExportDocument.h"

namespace tavik {
namespace {

using Export = StudioTest;

TEST_F(Export, TheFileIsNamedAfterAPlainMapIDElseTheSlug) {
  auto map = openNow(own("hill", "Hill Loop"));
  EXPECT_EQ(studio->exportFileName(), "hill-loop.tavikwad");
  // Before the first check there is no report: the slug of the name.
  // Holding the background queue keeps the first check from running.
  auto fresh = own("fresh", "Fresh Air");
  studio->open(fresh);
  background.drain();
  std::promise<void> release;
  background.async([gate = release.get_future().share()] { gate.wait(); });
  loop.run();
  ASSERT_NE(studio->project->get(), map.get());
  EXPECT_EQ(*(*studio->project)->report, nullptr);
  EXPECT_EQ(studio->exportFileName(), "fresh-air.tavikwad");
  release.set_value();
  settle(*studio->project);
}

TEST_F(Export, AnIDThatIsNoPlainNameNeverNamesTheFile) {
  for (const std::string id : {"../../evil", "Upper Case", ".hidden", "a/b"}) {
    auto json = std::string(asText(mapJSON("Odd Map")));
    auto at = json.find("hill-loop");
    json.replace(at, 9, id);
    auto folder = "odd-" + std::to_string(library->mine->size());
    writeText(mapsRoot() / folder / "map.json", json);
    library->reload();
    auto map = openNow(*library->entryForFolder(mapsRoot() / folder));
    if (*map->report && (*map->report)->file) EXPECT_EQ((*map->report)->file->id, id);
    EXPECT_EQ(studio->exportFileName(), "odd-map.tavikwad") << id;
  }
}

TEST_F(Export, OnlyTheLastPackingReachesThePanel) {
  openNow(own("hill", "Hill Loop"));
  int offered = 0;
  auto watch = studio->exporting.observe([&](const auto& document) { offered += document ? 1 : 0; });
  studio->exportOpenMap();
  EXPECT_EQ(*studio->packing, "Hill Loop");
  studio->exportOpenMap();
  settle();
  EXPECT_EQ(offered, 1);
  EXPECT_EQ(*studio->packing, std::nullopt);
  ASSERT_TRUE(*studio->exporting);
  EXPECT_EQ((*studio->exporting)->fileName, "hill-loop.tavikwad");
  EXPECT_EQ(MapWad::decode((*studio->exporting)->data, MapWadLimits::standard).files.count("map.json"), 1u);

  studio->exporting.set(std::nullopt);
  studio->exportOpenMap();
  studio->cancelPacking();
  EXPECT_EQ(*studio->packing, std::nullopt);
  settle();
  EXPECT_EQ(*studio->exporting, std::nullopt);
}

TEST_F(Export, TheDocumentWritesAtomicallyAndReadsBack) {
  MapExportDocument document{toBytes("PK-bytes"), "x.tavikwad"};
  auto file = root / "out.tavikwad";
  writeText(file, "old");
  document.write(file);
  EXPECT_EQ(readText(file), "PK-bytes");
  EXPECT_THROW(document.write(root / "no-such-folder" / "out.tavikwad"), std::system_error);
  auto back = MapExportDocument::read(file);
  EXPECT_EQ(back.fileName, "out.tavikwad");
  writeText(root / "empty.tavikwad", "");
  EXPECT_TRUE(MapExportDocument::read(root / "empty.tavikwad").data.empty());
}

}  // namespace
}  // namespace tavik
