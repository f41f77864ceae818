#include <gtest/gtest.h>

#include "TavikCore/Models/ModelMaterials.h"
#include "TavikCore/Nature/LifeBook.h"
#include "TavikCore/tests/Books/BookTestSupport.h"

namespace tavik {
namespace {

using Timeline = LifeBook::Timeline;
using Ease = Timeline::Key::Ease;

Timeline timeline(const std::string& json) {
  return LifeBook::readTimeline(JSONValue::parse(json), "timelines[0]");
}

void expectTimelineRefusals(const std::vector<Refusal>& cases) {
  expectRefusals([](ByteView d) { timeline(std::string(asText(d))); }, cases);
}

// A timeline standing at the origin with the members given added.
std::string show(const std::string& members) {
  return withMembers(R"({"model": "mill", "at": [0, 0], "period": 10, "parts": [{"part": "sail"}]})",
                     members);
}

std::string parts(int n, const std::string& extra = "") {
  std::string out = "[";
  for (int i = 0; i < n; ++i)
    out += (i ? ", " : "") + std::string(R"({"part": "p)") + std::to_string(i) + "\"}";
  return out + extra + "]";
}

std::string repeated(const std::string& element, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += (i ? ", " : "") + element;
  return out;
}

const std::string dust =
    R"({"kind": "dust", "color": "#aa8866", "radius": 1, "rate": 10, "size": 0.2, "life": 2, "speed": 1})";

TEST(LifeBookTimeline, ReadsAShowWithItsDefaults) {
  const Timeline t = timeline(show(""));
  EXPECT_EQ(t.model, "mill");
  EXPECT_EQ(t.places, (std::vector<Timeline::Place>{{{}, {0, 0}}}));
  EXPECT_EQ(t.period, 10);
  EXPECT_EQ(t.yaw, 0);
  EXPECT_EQ(t.start, Timeline::Start{});
  EXPECT_EQ(t.parts, (std::vector<Timeline::Part>{{"sail"}}));
  EXPECT_TRUE(t.effects.empty() && t.moments.empty() && !t.name);

  const Timeline full = timeline(show(R"("name": "launch", "yaw": -3600, "start": {"near": 50000},
      "moments": {"go": 0, "end": 10},
      "parts": [{"part": "Base.1", "keys": [[0, 0], [2, 1, "in"], [2, 3], [5, 4, "out"]], "shown": [[0, 10], [2, 3]],
                 "hideAbove": 0, "flicker": [10, 10], "stretch": [-3, 100], "additive": true},
                {"part": "flame", "with": "Base.1"}],
      "effects": [{"kind": "dust", "with": "flame", "below": -2, "color": "#FFFFFF", "opacity": 0, "radius": 0.1,
                   "rate": 0, "size": 0.01, "life": 60, "speed": 500}])"));
  EXPECT_EQ(full.name, "launch");
  EXPECT_EQ(full.start, (Timeline::Start{Timeline::Start::Kind::near, 50'000}));
  EXPECT_EQ(full.moments, (std::map<std::string, double>{{"go", 0}, {"end", 10}}));
  const Timeline::Part& base = full.parts[0];
  EXPECT_EQ(base.keys, (std::vector<Timeline::Key>{
                           {0, 0, Ease::linear}, {2, 1, Ease::in}, {2, 3, Ease::linear}, {5, 4, Ease::out}}));
  EXPECT_EQ(base.shown, (std::vector<Timeline::Span>{{0, 10}, {2, 3}}));
  EXPECT_EQ(base.flicker, (Timeline::Flicker{10, 10}));
  EXPECT_EQ(base.stretch, (Timeline::Stretch{-3, 100}));
  EXPECT_TRUE(base.additive);
  EXPECT_EQ(full.parts[1].with, "Base.1");
  ASSERT_EQ(full.effects.size(), 1u);
  EXPECT_EQ(full.effects[0].colour, *ModelMaterials::colour("#ffffff"));
  EXPECT_EQ(full.effects[0].below, -2);

  EXPECT_EQ(timeline(show(R"("start": "clock")")).start, Timeline::Start{});
  EXPECT_EQ(timeline(show(R"("parts": )" + parts(16))).parts.size(), 16u);
  EXPECT_EQ(timeline(show(R"("effects": [)" + repeated(dust, 8) + "]")).effects.size(), 8u);
}

TEST(LifeBookTimeline, StandsWherePlacesSay) {
  const Timeline t = timeline(R"({"model": "m", "period": 10, "parts": [{"part": "p"}],
      "places": [{"routes": ["b"], "at": [1, 1]}, {"at": [2, 2]}, {"routes": ["a"], "at": [3, 3]}]})");
  EXPECT_EQ(t.place("a"), (Point2{3, 3}));
  EXPECT_EQ(t.place("b"), (Point2{1, 1}));
  EXPECT_EQ(t.place("c"), (Point2{2, 2}));

  const Timeline only = timeline(R"({"model": "m", "period": 10, "parts": [{"part": "p"}],
      "places": [{"routes": ["b"], "at": [1, 1]}]})");
  EXPECT_FALSE(only.place("a"));
  EXPECT_EQ(timeline(show("")).place("anything"), (Point2{0, 0}));
  // "at" comes first, then the listed places.
  EXPECT_EQ(timeline(show(R"("places": [{"routes": ["x"], "at": [5, 5]}])")).places.size(), 2u);
}

TEST(LifeBookTimeline, LiftsAlongItsKeys) {
  auto keys = [](Ease ease) { return std::vector<Timeline::Key>{{0, 0}, {10, 10, ease}}; };
  EXPECT_DOUBLE_EQ(Timeline::lift(keys(Ease::in), 5), 2.5);
  EXPECT_DOUBLE_EQ(Timeline::lift(keys(Ease::out), 5), 8.75);
  EXPECT_DOUBLE_EQ(Timeline::lift(keys(Ease::linear), 5), 5);
  EXPECT_EQ(Timeline::lift(keys(Ease::linear), -1), 0);
  EXPECT_EQ(Timeline::lift(keys(Ease::linear), 10), 10);
  EXPECT_EQ(Timeline::lift(keys(Ease::linear), 11), 10);
  EXPECT_EQ(Timeline::lift({}, 3), 0);
  // Keys at one time make a step, never a division by zero.
  const std::vector<Timeline::Key> step{{0, 0}, {2, 1}, {2, 5}, {4, 5}};
  EXPECT_EQ(Timeline::lift(step, 2), 5);
  EXPECT_DOUBLE_EQ(Timeline::lift(step, 1), 0.5);
}

TEST(LifeBookTimeline, ShowsWithinItsSpans) {
  const std::vector<Timeline::Span> spans{{2, 5}};
  EXPECT_FALSE(Timeline::within(spans, 1.99));
  EXPECT_TRUE(Timeline::within(spans, 2));
  EXPECT_TRUE(Timeline::within(spans, 4.99));
  EXPECT_FALSE(Timeline::within(spans, 5));
  EXPECT_TRUE(Timeline::within({}, -100));
}

TEST(LifeBookTimeline, NamesItsEases) {
  for (Ease e : Timeline::Key::allCases) EXPECT_EQ(Timeline::Key::easeNamed(Timeline::Key::rawValue(e)), e);
  EXPECT_EQ(Timeline::Key::rawValue(Ease::out), "out");
  EXPECT_FALSE(Timeline::Key::easeNamed("In"));
}

TEST(LifeBookTimeline, RefusesWhatBreaksItsRules) {
  const std::string keyMessage =
      "a key is [seconds, metres] or [seconds, metres, \"in\"|\"out\"|\"linear\"], within the period";
  const std::string span = "a span is [from, to] seconds, within the period";
  const std::string moment = "a moment is a name and its seconds into the cycle";
  auto part = [](const std::string& members) {
    return show(R"("parts": [)" + withMembers(R"({"part": "p"})", members) + "]");
  };
  expectTimelineRefusals({
      {R"({"model": "m", "period": 10, "parts": [{"part": "p"}]})", "timelines[0]",
       "a timeline stands \"at\" a spot, or in \"places\" by route"},
      {show(R"("period": 0.5)"), "timelines[0].period", "period is 1\u20131000000"},
      {show(R"("places": [{"at": [0, 0], "route": []}])"), "timelines[0].places[0].route",
       "isn't a field of a place (routes, at)"},
      {show(R"("parts": [])"), "timelines[0].parts", "1\u201316 parts"},
      {show(R"("parts": )" + parts(17)), "timelines[0].parts", "1\u201316 parts"},
      {show(R"("parts": )" + parts(16, R"(, {"part": "bad name"})")), "timelines[0].parts[16].part",
       "a part is its o name in the model"},
      {show(R"("parts": [{"part": "a", "with": "a"}])"), "timelines[0].parts[0].with",
       "\u201ca\u201d isn't one of the parts before it"},
      {show(R"("parts": [{"part": "a", "with": "b"}, {"part": "b"}])"), "timelines[0].parts[0].with",
       "\u201cb\u201d isn't one of the parts before it"},
      {part(R"("keys": [[0, 0], [3, 0], [2, 0]])"), "timelines[0].parts[0].keys", "keys go in order of time"},
      {part(R"("keys": [[10.001, 0]])"), "timelines[0].parts[0].keys[0]", keyMessage},
      {part(R"("keys": [[1, 1000001]])"), "timelines[0].parts[0].keys[0]", keyMessage},
      {part(R"("keys": [[1]])"), "timelines[0].parts[0].keys[0]", keyMessage},
      {part(R"("keys": [[1, 2, "in", 4]])"), "timelines[0].parts[0].keys[0]", keyMessage},
      {part(R"("keys": [[1, 2, "soft"]])"), "timelines[0].parts[0].keys[0]",
       "ease is \"in\", \"out\" or \"linear\""},
      {part(R"("shown": [[5, 5]])"), "timelines[0].parts[0].shown[0]", span},
      {part(R"("shown": [[0, 10.5]])"), "timelines[0].parts[0].shown[0]", span},
      {part(R"("shown": [[-1, 2]])"), "timelines[0].parts[0].shown[0]", span},
      {part(R"("hideAbove": -1)"), "timelines[0].parts[0].hideAbove", "hideAbove is 0\u20131000000"},
      {part(R"("flicker": [0, 0])"), "timelines[0].parts[0].flicker", "flicker is [size, by]: by up to size"},
      {part(R"("flicker": [2, 3])"), "timelines[0].parts[0].flicker", "flicker is [size, by]: by up to size"},
      {part(R"("flicker": [10.5, 1])"), "timelines[0].parts[0].flicker",
       "flicker is [size, by]: by up to size"},
      {part(R"("stretch": [5, 0])"), "timelines[0].parts[0].stretch",
       "stretch is [above metres, times as long]"},
      {part(R"("glow": true)"), "timelines[0].parts[0].glow",
       "isn't a field of a timeline's part (part, with, keys, shown, hideAbove, flicker, stretch, additive)"},
      {show(R"("yaw": 3601)"), "timelines[0].yaw", "yaw is -3600\u20133600"},
      {show(R"("name": "Show")"), "timelines[0].name", "a name is 1\u201364 of a\u2013z 0\u20139 - _"},
      {show(R"("moments": [])"), "timelines[0].moments", "moments are { \"name\": seconds }, at most 32"},
      {show(R"("moments": {"-go": 1})"), "timelines[0].moments.-go", moment},
      {show(R"("moments": {"Go": 1})"), "timelines[0].moments.Go", moment},
      {show(R"("moments": {"go": 10.5})"), "timelines[0].moments.go", moment},
      {show(R"("start": "near")"), "timelines[0].start", "expected an object { \u2026 }, found a string"},
      {show(R"("start": {"near": 0.5})"), "timelines[0].start.near", "near is 1\u201350000"},
      {show(R"("start": {"near": 5, "far": 6})"), "timelines[0].start.far", "isn't a field of start (near)"},
      {show(R"("effects": [)" + repeated(dust, 9) + "]"), "timelines[0].effects", "at most 8 effects"},
      {show(R"("effects": [{"kind": "smoke"}])"), "timelines[0].effects[0].kind", "the effects are: dust"},
      {show(R"("effects": [{"kind": "dust", "radius": 1}])"), "timelines[0].effects[0].color",
       "a colour is \"#rrggbb\""},
      {show(R"("effects": [{"kind": "dust", "colour": "#ffffff"}])"), "timelines[0].effects[0].color",
       "a colour is \"#rrggbb\""},
      {show(R"("effects": [)" + withMembers(dust, R"("with": "wheel")") + "]"),
       "timelines[0].effects[0].with", "\u201cwheel\u201d isn't one of the timeline's parts"},
      {show(R"("effects": [)" + withMembers(dust, R"("rate": 2001)") + "]"), "timelines[0].effects[0].rate",
       "rate is 0\u20132000"},
      {show(R"("effects": [)" + withMembers(dust, R"("size": 0)") + "]"), "timelines[0].effects[0].size",
       "size is 0.01\u2013100"},
      {show(R"("loop": true)"), "timelines[0].loop",
       "isn't a field of a timeline (name, model, at, places, yaw, period, start, parts, effects, moments)"},
  });
  std::string moments = "{";
  for (int i = 0; i < 33; ++i) moments += (i ? ", \"m" : "\"m") + std::to_string(i) + "\": 1";
  expectTimelineRefusals({{show(R"("moments": )" + moments + "}"), "timelines[0].moments",
                           "moments are { \"name\": seconds }, at most 32"}});
  // A key exactly at the period and a span over the whole period are fine.
  EXPECT_EQ(timeline(part(R"("keys": [[10, 1]], "shown": [[0, 10]])")).parts[0].keys[0].at, 10);
}

}  // namespace
}  // namespace tavik
