// Low growth: the forest floor of a forest recipe and the meadow of a
// flavour. Both scatter grass and lay contact shade; the floor may carry
// flower drifts and litter, the meadow blooms.
#include "TavikCore/Nature/ForestBook.h"
#include "TavikCore/Nature/ForestFields.h"

namespace tavik {

namespace {

constexpr ForestBook::Range grassSize{0.8f, 1.2f};
constexpr ForestBook::Range grassTone{0.85f, 1.15f};

std::optional<ForestBook::Contact> contact(ForestFields& owner) {
  auto f = owner.optObject("contact");
  if (!f) return std::nullopt;
  ForestBook::Contact c;
  c.strength = f->number("strength", 0, 1);
  c.size = f->number("size", 0.2, 4);
  c.most = f->number("most", 0.1, 10, 1);
  c.below = f->number("below", 0.1, 10, 1.5f);
  f->done("strength, size, most, below");
  return c;
}

std::optional<ForestBook::Flowers> flowers(ForestFields& ground) {
  auto f = ground.optObject("flowers");
  if (!f) return std::nullopt;
  ForestBook::Flowers out;
  out.palettes = f->palettes();
  out.stems = f->whole("stems", 1, 8, 1);
  out.plant = f->plant("plant");
  out.drifts = f->number("drifts", 2, 500);
  out.cover = f->number("cover", 0, 1);
  out.share = f->number("share", 0, 1);
  f->done("plant, drifts, cover, share, stems, palettes");
  return out;
}

std::optional<ForestBook::Litter> litter(ForestFields& ground) {
  auto f = ground.optObject("litter");
  if (!f) return std::nullopt;
  ForestBook::Litter out;
  out.reach = f->number("reach", 0, 500);
  out.spacing = f->number("spacing", 1, 100);
  out.fill = f->number("fill", 0, 1);
  out.kinds = f->picks("kinds");
  f->done("reach, spacing, fill, kinds");
  return out;
}

ForestBook::Bloom bloom(const JSONValue& value, const std::string& path, const ForestBook::Plants& plants) {
  ForestFields f(value, path, plants);
  ForestBook::Bloom b;
  b.plant = f.plant("plant");
  b.weight = f.number("weight", 0.001, 1000, 1);
  b.palettes = f.palettes();
  f.done("plant, weight, palettes");
  return b;
}

void meadowFlowers(ForestFields f, ForestBook::Meadow& m) {
  m.blooms = f.list("kinds", {1, 16, "1\u201316 kinds"},
                    [&](const JSONValue& v, const std::string& path) { return bloom(v, path, f.plants()); });
  m.stems = f.whole("stems", 1, 8, 1);
  m.drifts = f.number("drifts", 2, 500);
  m.cover = f.number("cover", 0, 1);
  m.share = f.number("share", 0, 1);
  m.dotted = f.number("dotted", 0, 1, 0);
  f.done("drifts, cover, share, stems, dotted, kinds");
}

}  // namespace

ForestBook::Ground ForestBook::ground(ForestFields& forest) {
  ForestFields f = forest.object("ground");
  Ground g;
  g.reach = f.number("reach", 0, 200);
  g.spacing = f.number("spacing", 0.5, 20);
  g.fill = f.number("fill", 0, 1);
  g.fade = f.number("fade", 0, 1, 0);
  g.grass = f.picks("grass");
  g.shade = f.picks("shade", true);
  g.size = f.range("size", 0.05, 5, grassSize);
  g.tone = f.range("tone", 0.2, 2, grassTone);
  g.clumps = f.number("clumps", 0, 100, 0);
  g.tufts = f.whole("tufts", 1, 6, 1);
  g.flowers = flowers(f);
  g.litter = litter(f);
  g.contact = contact(f);
  f.done("reach, spacing, fill, fade, grass, shade, size, tone, clumps, tufts, flowers, litter, contact");
  return g;
}

ForestBook::Meadow ForestBook::meadow(const JSONValue& value, const std::string& path, const Plants& plants) {
  ForestFields f(value, path, plants);
  Meadow m;
  m.reach = f.number("reach", 1, 200);
  m.from = f.number("from", 0, 50, 1.2f);
  m.spacing = f.number("spacing", 0.4, 20);
  m.fill = f.number("fill", 0, 1);
  m.fade = f.number("fade", 0, 1, 0);
  m.grass = f.meadowPicks("grass");
  m.size = f.range("size", 0.05, 5, grassSize);
  m.tone = f.range("tone", 0.2, 2, grassTone);
  m.clumps = f.number("clumps", 0, 100, 0);
  m.tufts = f.whole("tufts", 1, 6, 1);
  meadowFlowers(f.object("flowers"), m);
  m.contact = contact(f);
  f.done("reach, from, spacing, fill, fade, grass, size, tone, clumps, tufts, flowers, contact");
  return m;
}

}  // namespace tavik
