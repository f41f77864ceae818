#include "TavikCore/Models/BaseFolder.h"

#include <gtest/gtest.h>

namespace tavik {
namespace {

TEST(BaseFolder, NamesTheBaseLibraryBelowTheResourceRoot) {
  std::filesystem::path root = "/opt/tavik/resources";
  EXPECT_EQ(BaseFolder::url(root), "/opt/tavik/resources/Base");
  EXPECT_EQ(BaseFolder::book("materials.json", root), BaseFolder::url(root) / "materials.json");
  EXPECT_EQ(BaseFolder::modelsURL(root), BaseFolder::url(root) / "models");
  EXPECT_EQ(root / BaseFolder::textures, BaseFolder::url(root) / "textures");
}

}  // namespace
}  // namespace tavik
