// Colours typed as hex or rgb codes.
#include <gtest/gtest.h>

#include <cmath>

#include "TavikCore/Racing/ColourCode.h"

namespace tavik {
namespace {

using P = ColourCode::Problem;

TEST(ColourCode, Reading) {
  struct Case {
    const char* text;
    ColourCode::Result result;
  };
  const std::vector<Case> cases{{"#FF8000", 0xFF8000u},
                                {"  #FF8000\n", 0xFF8000u},
                                {"#ff8000", 0xFF8000u},
                                {"FF8000", 0xFF8000u},
                                {"#F80", 0xFF8800u},
                                {"F80", P::notACode},
                                {"#", P::notACode},
                                {"#FF800", P::notACode},
                                {"#FF80000", P::notACode},
                                {"#GG8000", P::notACode},
                                {"", P::empty},
                                {"   ", P::empty},
                                {"rgb(255, 128, 0)", 0xFF8000u},
                                {"RGB(255, 128, 0)", 0xFF8000u},
                                {"rgb (255, 128, 0)", 0xFF8000u},
                                {"rgb(255,128,0)", 0xFF8000u},
                                {"rgb(\t255\t,128, 0 )", 0xFF8000u},
                                {"rgb(256, 0, 0)", P::outOfRange},
                                {"rgb(-1, 0, 0)", P::outOfRange},
                                {"rgb(0255, 0, 0)", P::outOfRange},
                                {"rgb(-0, 007, 0)", 0x000700u},
                                {"rgb(1, 2)", P::notACode},
                                {"rgb(1, 2, 3, 4)", P::notACode},
                                {"rgb(1, , 3)", P::notACode},
                                {"rgb(1.5, 2, 3)", P::notACode},
                                {"rgb(+1, 2, 3)", P::notACode},
                                {"rgb(1%, 2, 3)", P::notACode},
                                {"rgb(1, 2, 3) x", P::notACode},
                                {"rgba(1, 2, 3)", P::notACode},
                                {"rgb(300, x, 3)", P::notACode},
                                {"rgb(", P::notACode},
                                {"rgb()", P::notACode},
                                {"rgb(-, 1, 2)", P::notACode}};
  for (const auto& c : cases) EXPECT_EQ(ColourCode::parse(c.text), c.result) << c.text;
  EXPECT_EQ(ColourCode::colour("#F80"), 0xFF8800u);
  EXPECT_FALSE(ColourCode::colour("rgb(256, 0, 0)"));
  EXPECT_EQ(ColourCode::message(P::empty), ColourCode::message(P::notACode));
  EXPECT_EQ(ColourCode::message(P::outOfRange), "R, G and B each go from 0 to 255.");
}

TEST(ColourCode, WritingAndShares) {
  EXPECT_EQ(ColourCode::hex(0xFF8000), "#FF8000");
  EXPECT_EQ(ColourCode::hex(0xAB000102), "#000102");
  EXPECT_EQ(ColourCode::rgb(0xFF8000), "rgb(255, 128, 0)");
  EXPECT_EQ(ColourCode::colour(1, 0.5, 0), 0xFF8000u);
  EXPECT_EQ(ColourCode::colour(7, -1, std::nan("")), 0xFF0000u);
  const auto c = ColourCode::components(0xFF8000);
  EXPECT_EQ(c.red, 1);
  EXPECT_DOUBLE_EQ(c.green, 128 / 255.0);
  EXPECT_EQ(c.blue, 0);
}

}  // namespace
}  // namespace tavik
