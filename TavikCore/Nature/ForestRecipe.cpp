// How the woods of one landscape flavour are made: the "forests" entries of
// the forest book.
#include "TavikCore/Nature/ForestBook.h"
#include "TavikCore/Nature/ForestFields.h"

namespace tavik {

namespace {

using book::fail;
using Forest = ForestBook::Forest;

void readStands(ForestFields& forest, Forest& out) {
  ForestFields f = forest.object("stands");
  out.standSize = f.number("size", 20, 5000);
  out.standBlend = f.number("blend", 0, 500, 0);
  out.stands =
      f.list("kinds", {1, 16, "1\u201316 kinds of stand"}, [&](const JSONValue& v, const std::string& path) {
        ForestFields s(v, path, f.plants());
        ForestBook::Stand stand;
        stand.share = s.number("share", 0.001, 1000);
        stand.spacing = s.optNumber("spacing", 2, 100);
        stand.trees = s.picks("trees");
        stand.under = s.picks("under");
        s.done("share, trees, under, spacing");
        return stand;
      });
  f.done("size, blend, kinds");
}

ForestBook::Canopy canopy(ForestFields f) {
  ForestBook::Canopy c;
  c.spacing = f.number("spacing", 2, 100);
  c.clumps = f.number("clumps", 10, 5000);
  c.open = f.number("open", -1, 1);
  c.closed = f.number("closed", -1, 1);
  c.fill = f.number("fill", 0, 1);
  c.far = f.number("far", 0, 1, 0.7f);
  c.steep = f.number("steep", 0, 1, 0.45f);
  if (!(c.closed > c.open)) fail(f.at("open"), "open is below closed");
  f.done("spacing, clumps, open, closed, fill, far, steep");
  return c;
}

std::vector<ForestBook::Age> ages(ForestFields& forest) {
  return forest.list("ages", {1, 8, "1\u20138 age groups"}, [&](const JSONValue& v, const std::string& path) {
    ForestFields f(v, path, forest.plants());
    ForestBook::Age age;
    age.share = f.number("share", 0.001, 1000);
    age.size = f.range("size", 0.05, 3);
    f.done("share, size");
    return age;
  });
}

std::optional<ForestBook::Snags> snags(ForestFields& forest) {
  auto f = forest.optObject("snags");
  if (!f) return std::nullopt;
  ForestBook::Snags s;
  s.plant = f->plant("plant");
  s.share = f->number("share", 0, 1);
  s.size = f->range("size", 0.05, 3, ForestBook::Range{1, 1});
  f->done("plant, share, size");
  return s;
}

std::optional<ForestBook::Fringe> fringe(ForestFields& forest, std::string_view key, bool above) {
  auto f = forest.optObject(key);
  if (!f) return std::nullopt;
  ForestBook::Fringe band;
  band.reach = f->number("reach", 0, 500);
  band.share = f->number("share", 0, 1);
  band.trees = f->picks("trees");
  if (above) band.above = f->number("above", 0, 100, 0);
  f->done(above ? "reach, share, trees, above" : "reach, share, trees");
  return band;
}

ForestBook::Understorey understorey(ForestFields f) {
  ForestBook::Understorey u;
  u.spacing = f.number("spacing", 1, 50);
  u.fill = f.number("fill", 0, 1);
  u.glades = f.number("glades", 0, 1);
  u.size = f.range("size", 0.05, 5, ForestBook::Range{0.75f, 1.25f});
  f.done("spacing, fill, glades, size");
  return u;
}

ForestBook::Roadside roadside(ForestFields f) {
  ForestBook::Roadside r;
  ForestFields lean = f.object("lean");
  r.lean.reach = lean.number("reach", 0, 100);
  r.lean.share = lean.number("share", 0, 1);
  r.lean.angle = lean.range("angle", 0, 30);
  lean.done("reach, share, angle");
  r.verge = f.range("verge", 0, 50);
  r.shrubs = f.range("shrubs", 0, 100);
  r.fill = f.number("fill", 0, 1);
  r.trees = f.number("trees", 0, 100);
  f.done("verge, shrubs, fill, trees, lean");
  return r;
}

}  // namespace

ForestBook::Forest ForestBook::forest(const JSONValue& value, const std::string& path, const Plants& plants) {
  ForestFields f(value, path, plants);
  Forest out;
  readStands(f, out);
  out.canopy = canopy(f.object("canopy"));
  out.ages = ages(f);
  out.snags = snags(f);
  out.edges = fringe(f, "edges", false);
  out.water = fringe(f, "water", true);
  out.understorey = understorey(f.object("understorey"));
  out.roadside = roadside(f.object("roadside"));
  out.ground = ground(f);
  f.done("stands, canopy, ages, snags, edges, water, understorey, roadside, ground");
  return out;
}

}  // namespace tavik
