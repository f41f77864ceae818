#include <gtest/gtest.h>

#include "ProgressTestSupport.h"
#include "TavikApp/ProgressSync/DeviceID.h"
#include "TavikNet/Bytes/UUID.h"

namespace tavik {
namespace {

struct MemoryMarker final : DeviceMarker {
  Reading reading = Missing{};
  bool accepts = true;
  int writes = 0;
  Reading read() const override { return reading; }
  bool write(const std::string& id) override {
    ++writes;
    if (accepts) reading = id;
    return accepts;
  }
};

struct DeviceIDTest : ::testing::Test {
  test::ScratchFolder folder;
  UserDefaults defaults{folder / "defaults.json"};
  MemoryMarker marker;
};

TEST_F(DeviceIDTest, AFirstStartMakesAndRecordsAnID) {
  auto id = DeviceID::current(defaults, marker);
  EXPECT_EQ(id.size(), 36u);
  EXPECT_TRUE(UUID::parse(id));
  EXPECT_EQ(id, UUID::parse(id)->uuidString());  // upper case
  EXPECT_EQ(defaults.string(DeviceID::idKey), id);
  EXPECT_EQ(defaults.boolean(DeviceID::markedKey), true);
  EXPECT_EQ(DeviceID::current(defaults, marker), id);
  EXPECT_EQ(marker.writes, 1);
}

TEST_F(DeviceIDTest, TheMarkerDecidesWhetherAStoredIDStays) {
  defaults.set(DeviceID::idKey, JSONValue::string("OLD"));
  defaults.set(DeviceID::markedKey, JSONValue::boolean(true));

  marker.reading = std::string("OLD");
  EXPECT_EQ(DeviceID::current(defaults, marker), "OLD");
  marker.reading = DeviceMarker::Unreadable{};
  EXPECT_EQ(DeviceID::current(defaults, marker), "OLD");
  EXPECT_EQ(marker.writes, 0);

  marker.reading = DeviceMarker::Missing{};  // the settings came from another computer
  auto fresh = DeviceID::current(defaults, marker);
  EXPECT_NE(fresh, "OLD");
  EXPECT_EQ(std::get<std::string>(marker.reading), fresh);
  EXPECT_EQ(defaults.boolean(DeviceID::markedKey), true);
}

TEST_F(DeviceIDTest, AMarkerThatCannotBeWrittenLeavesTheIDTrustedUnmarked) {
  marker.accepts = false;
  auto id = DeviceID::current(defaults, marker);
  EXPECT_EQ(defaults.boolean(DeviceID::markedKey), false);
  marker.reading = std::string("SOMEONE ELSE");
  EXPECT_EQ(DeviceID::current(defaults, marker), id);
}

TEST_F(DeviceIDTest, TheFileMarkerTellsItsThreeOutcomes) {
  FileDeviceMarker file(folder / "tavik" / "progress.device");
  EXPECT_TRUE(std::holds_alternative<DeviceMarker::Missing>(file.read()));
  EXPECT_TRUE(file.write("ABC"));
  EXPECT_EQ(std::get<std::string>(file.read()), "ABC");
  std::filesystem::remove(folder / "tavik" / "progress.device");
  std::filesystem::create_directory(folder / "tavik" / "progress.device");
  EXPECT_TRUE(std::holds_alternative<DeviceMarker::Unreadable>(file.read()));
}

}  // namespace
}  // namespace tavik
