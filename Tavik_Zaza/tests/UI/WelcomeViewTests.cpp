// The welcome page and its card pictures: the decoder's limits, the cache,
// and the page over the real QML.
#include <QBuffer>
#include <QImage>
#include <QSignalSpy>

#include "Tavik_Zaza/UI/LibraryThumbnail.h"
#include "ViewTestSupport.h"

namespace tavik {
namespace {

Bytes pictureBytes(int width, int height, const char* format = "PNG") {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return Bytes(data.begin(), data.end());
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A well-formed PNG header that claims 65536 by 65536 pixels.
Bytes hugeHeader() {
  auto bytes = pictureBytes(4, 4);
  // The IHDR chunk's width and height follow the 8-byte signature and the
  // chunk's length and type; its CRC covers the type and the 13 data bytes.
  for (int i : {16, 20}) bytes[i] = 0x00, bytes[i + 1] = 0x01, bytes[i + 2] = 0x00, bytes[i + 3] = 0x00;
  auto crc = crc32(bytes.data() + 12, 17);
  for (int k = 0; k < 4; ++k) bytes[29 + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
  return bytes;
}

TEST(ThumbnailDecoding, PicturesAreScaledAndHostileOnesPassedOver) {
  auto small = ThumbnailCache::decode(pictureBytes(64, 32));
  EXPECT_EQ(small.size(), QSize(64, 32));
  auto big = ThumbnailCache::decode(pictureBytes(1200, 600, "JPG"));
  EXPECT_EQ(big.size(), QSize(480, 240));
  EXPECT_TRUE(ThumbnailCache::decode(toBytes("not a picture")).isNull());
  EXPECT_TRUE(ThumbnailCache::decode(hugeHeader()).isNull());
  EXPECT_TRUE(ThumbnailCache::decode({}).isNull());
}

struct ThumbnailLoading : UITest {};

TEST_F(ThumbnailLoading, TheFirstPictureThatDecodesElseTheRoute) {
  auto folder = mapsRoot() / "hill";
  writeFile(folder / "map.json", mapText("Hill Loop"));
  auto look = ThumbnailCache::load(folder);
  ASSERT_TRUE(look);
  EXPECT_TRUE(look->picture.isNull());
  ASSERT_TRUE(look->route);
  EXPECT_EQ(look->route->colour, 0x7BAF4Fu);

  auto chart = pictureBytes(100, 50);
  writeFile(folder / "chart.png", std::string(chart.begin(), chart.end()));
  writeFile(folder / "preview.png", "broken");
  look = ThumbnailCache::load(folder);
  ASSERT_TRUE(look);
  EXPECT_EQ(look->picture.size(), QSize(100, 50));

  EXPECT_FALSE(ThumbnailCache::load(mapsRoot() / "moved.tavikwad"));
}

TEST_F(ThumbnailLoading, LooksAreLoadedOnceAndFailuresTriedAgain) {
  auto hill = own("hill", "Hill Loop");
  ThumbnailCache cache(*library, [] { return std::nullopt; });
  QSignalSpy ready(&cache, &ThumbnailCache::lookReady);
  auto key = QString::fromStdString(hill.id());
  EXPECT_FALSE(cache.look(key));
  ASSERT_TRUE(ready.wait(10000));
  ASSERT_TRUE(cache.look(key));
  // A changed picture keeps the first look for the rest of the run.
  auto chart = pictureBytes(10, 10);
  writeFile(mapsRoot() / "hill" / "chart.png", std::string(chart.begin(), chart.end()));
  EXPECT_TRUE(cache.look(key)->route);

  // A built-in map without a built-in folder has no look and none is cached.
  writeFile(root / "built-in" / "meadow" / "map.json", mapText("Meadow"));
  Library::Entry meadow{Library::Entry::Kind::builtIn, "Meadow", "meadow"};
  EXPECT_FALSE(cache.look(QString::fromStdString(meadow.id())));
  EXPECT_FALSE(cache.look("mine:/nowhere"));
}

using WelcomeViews = StudioViews;

TEST_F(WelcomeViews, TheStartCardsAskForTheirSheets) {
  ASSERT_TRUE(showsItem("WelcomeView"));
  ASSERT_TRUE(showsItem("StartCard.newFromGPX"));
  EXPECT_EQ(item("StartCard.newBlank.shortcut")->property("text").toString(), "Shift+Ctrl+N");
  EXPECT_FALSE(item("WelcomeView.section.0"));  // an empty library: the header and the cards only
  settleView();
  screenshot(window, "welcome-empty");
  click(window, item("StartCard.newBlank"));
  EXPECT_TRUE(*studio->showingNewMap);
}

TEST_F(WelcomeViews, RecentAndLibraryMapsShowWithTheirPictures) {
  window->resize(1240, 960);  // every card in view
  auto coast = example("coast.tavikwad", "Coast Run");
  example("vale.tavikwad", "Vale");
  auto hill = own("hill", "Hill Loop");
  auto chart = pictureBytes(300, 200);
  writeFile(mapsRoot() / "hill" / "preview.png", std::string(chart.begin(), chart.end()));
  ASSERT_TRUE(showsItem("WelcomeView.section.0"));
  EXPECT_EQ(item("WelcomeView.section.0.title")->property("text").toString(), "Look Round Tavik's Zaza");
  library->noteOpened(hill);
  ASSERT_TRUE(waitFor([&] {
    auto* title = item("WelcomeView.section.0.title");
    return title && title->property("text").toString() == "Recent Zaza";
  }));
  auto cardName = [](const Library::Entry& e) { return "LibraryMapCard." + QString::fromStdString(e.id()); };
  ASSERT_TRUE(showsItem(cardName(hill)));
  EXPECT_EQ(item(cardName(hill))->property("helpText").toString(),
            QString::fromStdString(Library::displayPath(hill.location)));
  EXPECT_EQ(item(cardName(coast) + ".kind")->property("text").toString(), "Example \u00B7 read-only");
  EXPECT_EQ(item("WelcomeView.section.1.title")->property("text").toString(), "Tavik's Zaza");
  auto thumb = [&](const Library::Entry& e) {
    return item("LibraryThumbnail." + QString::fromStdString(e.id()))->property("lookKind").toString();
  };
  ASSERT_TRUE(waitFor([&] { return thumb(hill) == "picture" && thumb(coast) == "route"; }));
  settleView();
  screenshot(window, "welcome-maps");
  click(window, item(cardName(coast)));
  ASSERT_TRUE(waitFor([&] { return *studio->project != nullptr; }));
  EXPECT_EQ(*studio->selection, coast.id());
}

}  // namespace
}  // namespace tavik
