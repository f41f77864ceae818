#include "TavikCore/Community/ModerationStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "TavikFoundation/Runtime/ManualLoop.h"

namespace tavik {
namespace {

TEST(ModerationStore, WritesOnceChangesPause) {
  const auto file =
      std::filesystem::temp_directory_path() / ("tavik-moderation-" + std::to_string(::getpid()) + ".json");
  std::filesystem::remove(file);
  FakeClock clock;
  ManualLoop loop(clock);
  UserDefaults defaults(file);
  const std::string target(64, 'a');
  {
    ModerationStore store(defaults, loop);
    for (int i = 0; i < 20; ++i) {
      store.change([&](ModerationBook& b) { return b.noteReport(target, "r" + std::to_string(i), "local"); });
      loop.advance(seconds(1));
    }
    EXPECT_FALSE(defaults.value(ModerationStore::key)) << "a steady stream of reports writes nothing yet";
    loop.advance(seconds(ModerationStore::saveDelay));
    ASSERT_TRUE(defaults.value(ModerationStore::key));
    EXPECT_EQ(ModerationBook::read(*defaults.value(ModerationStore::key)).reports.at(target).size(), 20u);
    store.change([&](ModerationBook& b) { return b.hiddenByMe.insert(target).second; });
    store.change([](ModerationBook&) { return false; });
  }
  // Leaving writes what was pending; a new store reads it back.
  UserDefaults again(file);
  ModerationStore reread(again, loop);
  EXPECT_TRUE(reread.book().hiddenByMe.contains(target));
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace tavik
