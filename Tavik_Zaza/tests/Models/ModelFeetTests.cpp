// Putting a model's feet on the ground: the files it rewrites and the one
// undoable step it makes through the project.
#include "Tavik_Zaza/Models/ModelFeet.h"

#include <gtest/gtest.h>

#include "../Studio/StudioTestSupport.h"
#include "TavikCore/Check/ModelGround.h"
#include "TavikCore/Models/OBJLimits.h"
#include "TavikCore/Models/OBJModel.h"

namespace tavik {
namespace {

// A unit box from `low` up, in one standing material.
std::string box(double low) {
  std::string out = "# a box\nusemtl wood\n";
  for (double y : {low, low + 1})
    for (auto [x, z] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}})
      out += "v " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + "\n";
  out += "f 1 2 3\nf 1 3 4\nf 5 6 7\nf 5 7 8\nf 1 2 6\nf 1 6 5\n";
  return out;
}

float lowest(const SharedBytes& bytes) {
  return ModelGround::shape(OBJModel::read(*bytes, OBJLimits::model))->lo.y;
}

TEST(ModelFeetTest, MovesTheModelAndItsLighterVersionsTogether) {
  FileSet files = {{"models/box.obj", share(box(-0.5))},
                   {"models/box.far.obj", share(box(-0.5))},
                   {"models/boxer.obj", share(box(-2))},
                   {"map.json", share(std::string_view("{}"))}};
  ChangeSet fixed = ModelFeet::fix("box", files);
  ASSERT_EQ(fixed.size(), 2u);
  EXPECT_FLOAT_EQ(lowest(fixed.at("models/box.obj")), 0);
  EXPECT_FLOAT_EQ(lowest(fixed.at("models/box.far.obj")), 0);
  EXPECT_TRUE(asText(*fixed.at("models/box.obj")).starts_with("# a box\nusemtl wood\nv 0 0 0"));

  files = {{"models/box.obj", share(box(0.75))}};  // floating comes down too
  EXPECT_FLOAT_EQ(lowest(ModelFeet::fix("box", files).at("models/box.obj")), 0);
}

TEST(ModelFeetTest, AModelOnTheGroundNeedsNothingAndAMissingOneFails) {
  EXPECT_TRUE(ModelFeet::fix("box", {{"models/box.obj", share(box(0))}}).empty());
  EXPECT_THROW(ModelFeet::fix("box", {{"models/box.far.obj", share(box(1))}}), ModelFeet::Failure);
  EXPECT_THROW(ModelFeet::fix("box", {{"models/box.obj", share(std::string_view("f 1 2 3\n"))}}),
               ModelFeet::Failure);
  EXPECT_THROW(ModelFeet::fix("box", {{"models/box.obj", share(std::string_view("# nothing\n"))}}),
               ModelFeet::Failure);
}

TEST(ModelFeetTest, ShiftingKeepsEveryOtherLineByteForByte) {
  EXPECT_EQ(ModelFeet::shifted("v 1 2 3 0.5 0.5 0.5\r\nvt 0 1\nvn 0 1 0\nv\t1\t-1\t0\nv 1", 1),
            "v 1 3 3 0.5 0.5 0.5\r\nvt 0 1\nvn 0 1 0\nv\t1\t0\t0\nv 1");
}

struct ModelFeetProjectTest : StudioTest {};

TEST_F(ModelFeetProjectTest, ApplyingIsOneUndoableStepUnderItsName) {
  auto map = openNow(own("hill", "Hill Loop"));
  map->set({{"models/box.obj", share(box(-0.5))}}, "Add Box");
  loop.run();  // the next step is the author's next action
  EXPECT_TRUE(ModelFeet::apply(*map, "box"));
  EXPECT_FLOAT_EQ(lowest(map->data("models/box.obj")), 0);
  EXPECT_EQ(map->undo.undoActionName(), "Put Its Feet on the Ground");
  EXPECT_FALSE(ModelFeet::apply(*map, "box"));  // already standing: no second step
  map->undo.undo();
  EXPECT_FLOAT_EQ(lowest(map->data("models/box.obj")), -0.5f);
}

}  // namespace
}  // namespace tavik
