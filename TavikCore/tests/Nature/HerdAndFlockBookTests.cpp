#include <gtest/gtest.h>

#include "TavikCore/Nature/FlockBook.h"
#include "TavikCore/Nature/HerdBook.h"
#include "TavikCore/tests/Books/BookTestSupport.h"

namespace tavik {
namespace {

HerdBook herds(const std::string& json) {
  return HerdBook::read(asBytes(json));
}
FlockBook flocks(const std::string& json) {
  return FlockBook::read(asBytes(json));
}

// A book of one herd "deer" whose object is `herd` merged into a valid one.
std::string deer(const std::string& members) {
  return R"({"herds": {"deer": )" + withMembers(R"({"model": "deer", "count": 5, "spread": 10})", members) +
         "}}";
}

std::string rings(int n, const std::string& ring = R"({"count": 5, "period": 10})") {
  std::string out = "[";
  for (int i = 0; i < n; ++i) out += (i ? ", " : "") + ring;
  return out + "]";
}

// A book of one flock "gulls" with `members` merged into a valid one.
std::string gulls(const std::string& members) {
  return R"({"flocks": {"gulls": )" +
         withMembers(R"({"model": "gull", "rings": )" + rings(1) + "}", members) + "}}";
}

TEST(HerdBook, ReadsHerds) {
  EXPECT_EQ(herds(R"({"herds": {}})"), HerdBook());
  EXPECT_EQ(herds(deer("")).herds.at("deer"), (HerdBook::Herd{"deer", 5, 10, 0, 0, {}}));
  const auto h =
      herds(deer(R"("model": "zoo:Red.Deer", "count": 200, "spread": 2000, "spacing": 100, "sink": -5,
                               "vary": {"scale": [0.9, 1.1]})"))
          .herds.at("deer");
  EXPECT_EQ(h.model, "zoo:Red.Deer");
  EXPECT_EQ(h.count, 200);
  EXPECT_EQ(h.spread, 2000);
  EXPECT_EQ(h.spacing, 100);
  EXPECT_EQ(h.sink, -5);
  EXPECT_EQ(h.vary.scale, (ModelVary::Range{0.9f, 1.1f}));
  // A tight herd reads without complaint; the placer makes what fits.
  EXPECT_EQ(herds(deer(R"("count": 200, "spread": 1, "spacing": 100)")).herds.at("deer").count, 200);
}

TEST(HerdBook, RefusesWhatBreaksItsRules) {
  const std::string model = "a model is its name (\"deer\") or \"base:<name>\"";
  const std::string spacing = "spacing is 0\u2013100 m, sink within 5 m";
  expectRefusals(
      [](ByteView d) { HerdBook::read(d); },
      {
          {paddedTo("{", HerdBook::maxBytes + 1), "", "herds.json is over 1 MB"},
          {"{}", "herds", "is missing (it's required)"},
          {R"({"herds": []})", "herds", "expected { \"kind\": { \u2026 } }"},
          {R"({"herds": {"deer": {}}, "format": 1})", "format", "isn't a field of herds.json"},
          {R"({"herds": {"deer": {"count": 1}}})", "herds.deer.model", "is missing (it's required)"},
          {deer(R"("model": 7)"), "herds.deer.model", model},
          {deer(R"("model": "base:")"), "herds.deer.model", model},
          {deer(R"("count": 0)"), "herds.deer.count", "1\u2013200 animals"},
          {deer(R"("count": 201)"), "herds.deer.count", "1\u2013200 animals"},
          {deer(R"("count": 2.5)"), "herds.deer.count", "1\u2013200 animals"},
          {deer(R"("count": "3")"), "herds.deer.count", "expected a number, found a string"},
          {deer(R"("spread": 0)"), "herds.deer.spread", "spread is 0\u20132000 m"},
          {deer(R"("sink": 5.5)"), "herds.deer.spacing", spacing},
          {deer(R"("spacing": 100.5)"), "herds.deer.spacing", spacing},
          {deer(R"("herd": 1)"), "herds.deer.herd",
           "isn't a field of a herd (model, count, spread, spacing, sink, vary)"},
      });
  EXPECT_EQ(herds(paddedTo(R"({"herds": {}})", HerdBook::maxBytes)), HerdBook());
}

TEST(FlockBook, ReadsFlocks) {
  EXPECT_EQ(flocks(R"({"flocks": {}})"), FlockBook());
  const auto f = flocks(gulls(R"("spread": null)")).flocks.at("gulls");
  EXPECT_EQ(f, (FlockBook::Flock{"gull", {{5, 1, 10, 0}}, {1, 1}, {0, 0}, {1, 1}, 0, 0}));
  const auto full =
      flocks(
          gulls(R"("model": "base:gull-2", "rings": )" +
                rings(8, R"({"count": 200, "radius": 10, "period": -3600, "lift": -500})") +
                R"(, "spread": [0, 10], "height": [-500, 500], "size": [0.05, 20], "bank": -2, "bob": 100)"))
          .flocks.at("gulls");
  EXPECT_EQ(full.rings.size(), 8u);
  EXPECT_EQ(full.rings[7], (FlockBook::Ring{200, 10, -3600, -500}));
  EXPECT_EQ(full.size, (ModelVary::Range{0.05f, 20}));
  EXPECT_EQ(full.bank, -2);
  EXPECT_EQ(full.bob, 100);
}

TEST(FlockBook, RefusesWhatBreaksItsRules) {
  const std::string model = "a model is its name (\"gull\") or \"base:<name>\"";
  const std::string bank = "bank is within 2, bob within 100 m";
  expectRefusals(
      [](ByteView d) { FlockBook::read(d); },
      {
          {paddedTo("{", FlockBook::maxBytes + 1), "", "flocks.json is over 1 MB"},
          {R"({"flocks": 1})", "flocks", "expected { \"kind\": { \u2026 } }"},
          {R"({"flocks": {"gulls": {}}, "x": 1})", "x", "isn't a field of flocks.json"},
          {gulls(R"("model": "Gull")"), "flocks.gulls.model", model},
          {gulls(R"("model": "gull.2")"), "flocks.gulls.model", model},
          {gulls(R"("model": "a:b:c")"), "flocks.gulls.model", model},
          {gulls(R"("rings": [])"), "flocks.gulls.rings", "1\u20138 rings"},
          {gulls(R"("rings": )" + rings(9)), "flocks.gulls.rings", "1\u20138 rings"},
          {gulls(
               R"("rings": [{"count": 1, "period": 1}, {"count": 1, "period": 1}, {"count": 0, "period": 1}, )" +
               rings(6).substr(1)),
           "flocks.gulls.rings[2].count", "1\u2013200 birds a ring"},
          {gulls(R"("rings": [{"count": 1.5, "period": 1}])"), "flocks.gulls.rings[0].count",
           "expected a whole number, found 1.5"},
          {gulls(R"("rings": [{"count": 1, "period": 0.5}])"), "flocks.gulls.rings[0].period",
           "period is 1\u20133,600 seconds a turn (below 0 the other way)"},
          {gulls(R"("rings": [{"count": 1, "period": 0}])"), "flocks.gulls.rings[0].period",
           "period is 1\u20133,600 seconds a turn (below 0 the other way)"},
          {gulls(R"("rings": [{"count": 1, "period": 1, "radius": 0}])"), "flocks.gulls.rings[0].radius",
           "radius is a share of the flock's, 0\u201310"},
          {gulls(R"("rings": [{"count": 1, "period": 1, "lift": 501}])"), "flocks.gulls.rings[0].lift",
           "lift is within 500 m"},
          {gulls(R"("rings": [{"count": 1, "period": 1, "speed": 1}])"), "flocks.gulls.rings[0].speed",
           "isn't a field of a ring (count, radius, period, lift)"},
          {gulls(R"("spread": [2, 1])"), "flocks.gulls.spread",
           "spread is [least, most], within 0.0\u201310.0"},
          {gulls(R"("spread": [0, 11])"), "flocks.gulls.spread",
           "spread is [least, most], within 0.0\u201310.0"},
          {gulls(R"("spread": [1])"), "flocks.gulls.spread", "spread is [least, most], within 0.0\u201310.0"},
          {gulls(R"("height": [-501, 0])"), "flocks.gulls.height",
           "height is [least, most], within -500.0\u2013500.0"},
          {gulls(R"("size": [0.01, 1])"), "flocks.gulls.size",
           "size is [least, most], within 0.05\u201320.0"},
          {gulls(R"("bank": 2.1)"), "flocks.gulls.bank", bank},
          {gulls(R"("bob": -100.5)"), "flocks.gulls.bank", bank},
          {gulls(R"("flight": 1)"), "flocks.gulls.flight",
           "isn't a field of a flock (model, rings, spread, height, size, bank, bob)"},
      });
}

}  // namespace
}  // namespace tavik
