#include "TavikCore/Settings/Localizer.h"

#include <gtest/gtest.h>

namespace tavik {
namespace {

TEST(LocalizerTests, TrWithoutTablePutsValuesIntoTheEnglishKey) {
  EXPECT_EQ(tr("Settings", "Title of the settings screen"), "Settings");
  EXPECT_EQ(tr("100% done"), "100% done");
  EXPECT_EQ(tr("%@ rode %lld km, %lld%% of the plan", "Ride summary", std::string("Ana"), 12, 40),
            "Ana rode 12 km, 40% of the plan");
}

}  // namespace
}  // namespace tavik
