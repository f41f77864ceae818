#include "TavikCore/Nature/CrowdBook.h"

#include <gtest/gtest.h>

#include "TavikCore/Models/ModelMaterials.h"
#include "TavikCore/tests/Books/BookTestSupport.h"

namespace tavik {
namespace {

CrowdBook read(const std::string& json) {
  return CrowdBook::read(asBytes(json));
}

void expectCrowdRefusals(const std::vector<Refusal>& cases) {
  expectRefusals([](ByteView d) { CrowdBook::read(d); }, cases);
}

// A book of one crowd "alpine" whose object is `crowd`.
std::string alpine(const std::string& crowd) {
  return R"({"crowds": {"alpine": )" + crowd + "}}";
}

// A crowd with one model and `gather` as its gathering.
std::string gathering(const std::string& gather) {
  return alpine(R"({"models": ["fan"], "gather": )" + gather + "}");
}

std::string strings(int n, const std::string& stem) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) out += (i ? ", \"" : "\"") + stem + std::to_string(i) + "\"";
  return out + "]";
}

std::string tintSets(int n, const std::string& set) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) out += (i ? ", " : "") + set;
  return out + "]";
}

TEST(CrowdBook, ReadsCrowdsWithTheirDefaults) {
  EXPECT_EQ(read(R"({"crowds": {}})"), CrowdBook());
  const CrowdBook b = read(R"({"crowds": {
      "all": {"models": ["fan", "base:Spectator.2", "lib:x:y", "other:man"]},
      "alpine": {"models": ["fan"], "vary": {"scale": [1, 2]}, "flags": 1,
                 "gather": {"at": ["Summit.Cafe"], "within": 900}}}})");
  const CrowdBook::Crowd& all = b.crowds.at("all");
  EXPECT_EQ(all.models, (std::vector<std::string>{"fan", "base:Spectator.2", "lib:x:y", "other:man"}));
  EXPECT_EQ(all.vary, ModelVary{});
  EXPECT_EQ(all.flags, 0);
  EXPECT_FALSE(all.gather);
  const CrowdBook::Crowd& alp = b.crowds.at("alpine");
  EXPECT_EQ(alp.flags, 1);
  EXPECT_EQ(alp.vary.scale, (ModelVary::Range{1, 2}));
  ASSERT_TRUE(alp.gather);
  EXPECT_EQ(*alp.gather, (CrowdBook::Gather{{"Summit.Cafe"}, 900, 300, 1, {}, 2, {}}));
  EXPECT_EQ(read(alpine(R"({"models": ["fan"], "vary": null, "gather": null})")).crowds.at("alpine"),
            (CrowdBook::Crowd{{"fan"}}));
}

TEST(CrowdBook, ReadsAFullGathering) {
  const auto g = read(gathering(R"({"at": )" + strings(8, "k") + R"(, "within": 5000, "watch": 5000,
      "turnout": 0, "parked": )" +
                                strings(8, "base:buggy-") + R"(, "groups": 4,
      "tints": )" + tintSets(16, R"({"paint": "#FF0000", "Any Name": "#00ff00"})") +
                                "}"))
                     .crowds.at("alpine")
                     .gather;
  ASSERT_TRUE(g);
  EXPECT_EQ(g->at.size(), 8u);
  EXPECT_EQ(g->watch, 5000);
  EXPECT_EQ(g->turnout, 0);
  EXPECT_EQ(g->parked.size(), 8u);
  EXPECT_EQ(g->groups, 4);
  ASSERT_EQ(g->tints.size(), 16u);
  EXPECT_EQ(g->tints[0].at("paint"), *ModelMaterials::colour("#ff0000"));
  EXPECT_EQ(read(gathering(R"({"at": ["a"], "within": 50})")).crowds.at("alpine").gather->within, 50);
}

TEST(CrowdBook, RefusesTheFileAndCrowdFaults) {
  const std::string model = "a model is its name (\"spectator-mars-1\") or \"base:<name>\"";
  expectCrowdRefusals({
      {paddedTo("{", CrowdBook::maxBytes + 1), "", "crowds.json is over 1 MB"},
      {"{}", "crowds", "is missing (it's required)"},
      {R"({"crowds": null})", "crowds", "is missing (it's required)"},
      {R"({"crowds": []})", "crowds", "expected { \"country\": { \u2026 } }"},
      {R"({"crowds": {"alpine": {}}, "format": 1})", "format", "isn't a field of crowds.json"},
      {alpine("{}"), "crowds.alpine.models", "is missing (it's required)"},
      {alpine(R"({"models": []})"), "crowds.alpine.models", "1\u201332 model names"},
      {alpine(R"({"models": )" + strings(33, "m") + "}"), "crowds.alpine.models", "1\u201332 model names"},
      {alpine(R"({"models": "fan"})"), "crowds.alpine.models", "1\u201332 model names"},
      {alpine(R"({"models": [":"]})"), "crowds.alpine.models", model},
      {alpine(R"({"models": ["fan", 3]})"), "crowds.alpine.models", model},
      {alpine(R"({"models": [")" + std::string(65, 'a') + R"("]})"), "crowds.alpine.models", model},
      {alpine(R"({"models": ["../fan"]})"), "crowds.alpine.models", model},
      {alpine(R"({"models": ["fan"], "flags": 1.01})"), "crowds.alpine.flags", "flags is a share, 0\u20131"},
      {alpine(R"({"models": ["fan"], "vary": {"tint": {"paint": []}}})"), "crowds.alpine.vary.tint.paint",
       "a palette is 1\u201364 colours, \"#rrggbb\""},
      {alpine(R"({"models": ["fan"], "size": 1})"), "crowds.alpine.size",
       "isn't a field of a crowd (models, vary, flags, gather)"},
  });
  EXPECT_EQ(read(paddedTo(R"({"crowds": {}})", CrowdBook::maxBytes)), CrowdBook());
}

TEST(CrowdBook, RefusesGatheringFaults) {
  const std::string sites = "1\u20138 kinds of the map's set pieces (landmarks.json's sites)";
  const std::string parked = "0\u20138 vehicles, each its model's name (\"mars-buggy\") or \"base:<name>\"";
  const std::string set = "a set of tints: { \"paint\": \"#rrggbb\", \u2026 }";
  const std::string G = "crowds.alpine.gather";
  expectCrowdRefusals({
      {gathering("{}"), G + ".at", sites},
      {gathering(R"({"at": []})"), G + ".at", sites},
      {gathering(R"({"at": )" + strings(9, "k") + "}"), G + ".at", sites},
      {gathering(R"({"at": ["a b"]})"), G + ".at", sites},
      {gathering(R"({"at": ["a", 1]})"), G + ".at[1]", "expected a string, found a number"},
      {gathering(R"({"at": ["a"], "within": 49.9})"), G + ".within", "50\u20135,000 metres"},
      {gathering(R"({"at": ["a"], "within": 300, "watch": 301})"), G + ".watch", "0 to within's metres"},
      {gathering(R"({"at": ["a"], "turnout": -0.1})"), G + ".turnout", "a share, 0\u20131"},
      {gathering(R"({"at": ["a"], "parked": )" + strings(9, "v") + "}"), G + ".parked", parked},
      {gathering(R"({"at": ["a"], "parked": ["base:"]})"), G + ".parked", parked},
      {gathering(R"({"at": ["a"], "groups": 5})"), G + ".groups", "0\u20134 groups a climb"},
      {gathering(R"({"at": ["a"], "groups": -1})"), G + ".groups", "0\u20134 groups a climb"},
      {gathering(R"({"at": ["a"], "groups": 2.5})"), G + ".groups", "expected a whole number, found 2.5"},
      {gathering(R"({"at": ["a"], "tints": [{}]})"), G + ".tints[0]", set},
      {gathering(R"({"at": ["a"], "tints": [{"paint": "#fff"}]})"), G + ".tints[0]",
       "a colour is \"#rrggbb\""},
      {gathering(R"({"at": ["a"], "tints": )" + tintSets(17, R"({"paint": "#ffffff"})") + "}"), G + ".tints",
       "up to 16 sets of tints"},
      {gathering(R"({"at": ["a"], "crowd": 1})"), G + ".crowd",
       "isn't a field of gather (at, within, watch, turnout, parked, groups, tints)"},
  });
  std::string seventeen = "{";
  for (int i = 0; i < 17; ++i) seventeen += (i ? ", \"m" : "\"m") + std::to_string(i) + "\": \"#ffffff\"";
  expectCrowdRefusals({{gathering(R"({"at": ["a"], "tints": [)" + seventeen + "}]}"), G + ".tints[0]", set}});
}

}  // namespace
}  // namespace tavik
