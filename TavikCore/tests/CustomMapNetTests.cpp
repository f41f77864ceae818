#include "TavikCore/Events/CustomMapNet.h"

#include <gtest/gtest.h>

#include <string>

namespace tavik {
namespace {

TEST(CustomMapNet, Parse) {
  std::string hex(64, 'a');
  auto parsed = CustomMapNet::parse("harbour-loop@" + hex);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->route, "harbour-loop");
  EXPECT_EQ(parsed->mapID, hex);
  for (const std::string& bad :
       {"harbour@" + hex + "@x", "harbour" + hex, "h@" + hex, "-lead@" + hex, "Harbour@" + hex,
        "harbour@" + std::string(63, 'a'), "harbour@" + std::string(64, 'A'),
        "harbour@" + std::string(64, 'g'), std::string(41, 'a') + "@" + hex}) {
    EXPECT_FALSE(CustomMapNet::parse(bad)) << bad;
  }
  EXPECT_TRUE(CustomMapNet::parse(std::string(40, 'a') + "@" + hex));
  EXPECT_TRUE(CustomMapNet::parse("a-@" + hex));
}

}  // namespace
}  // namespace tavik
