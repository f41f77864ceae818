#include <gtest/gtest.h>

#include "TavikCore/Books/LandmarkBook.h"
#include "TavikCore/tests/Books/BookTestSupport.h"

namespace tavik {
namespace {

const auto read = readBook<LandmarkBook>;
const auto expectLandmarkRefusals = expectBookRefusals<LandmarkBook>;

const std::string tower = R"({"landmarks": {"tower": {"model": "tower"}, "cows": {"herd": "cows"}}})";

std::string withBook(const std::string& members) {
  return withMembers(tower, members);
}
std::string sites(const std::string& list) {
  return withBook(R"("sites": [)" + list + "]");
}
std::string site(const std::string& members) {
  return sites(R"({"kind": "tower", "at": [0, 0])" + (members.empty() ? "" : ", " + members) + "}");
}
std::string signs(const std::string& list) {
  return withBook(R"("landmarks": {"tower": {"model": "tower", "signs": [)" + list + "]}}");
}
std::string sign(const std::string& members) {
  return signs(withMembers(R"({"at": [0, 1, 2], "size": [2, 1], "style": "blue", "text": "Quay"})", members));
}
std::string board(const std::string& members) {
  return withBook(R"("landmarks": {"tower": {"model": "tower", "board": {"centre": [0, 5, 0], )" + members +
                  "}}}");
}
const LandmarkBook::Board& boardOf(const LandmarkBook& b) {
  return *b.landmarks.at("tower").board;
}

TEST(LandmarkBookRecords, FixedLengthNumberLists) {
  const auto numbers = [](const std::string& json) {
    return LandmarkBook::numbers(JSONValue::parse(json), "p", 2);
  };
  EXPECT_EQ(numbers("[1, 2]"), (std::vector<double>{1, 2}));
  EXPECT_EQ(numbers("[-100000, 100000]"), (std::vector<double>{-100'000, 100'000}));
  expectRefusals([&](ByteView d) { numbers(std::string(d.begin(), d.end())); },
                 {
                     {"[1, 2, 3]", "p", "expected 2 numbers"},
                     {"[1]", "p", "expected 2 numbers"},
                     {"[1, 100001]", "p", "expected 2 numbers"},
                     {"[1, \"2\"]", "p[1]", "expected a number, found a string"},
                     {"5", "p", "expected a list [ \u2026 ], found a number"},
                 });
}

TEST(LandmarkBookRecords, PlacedModels) {
  const auto b = read(withBook(R"("placed": [
      {"model": "lamp", "far": "lib:lamp-far", "routes": ["loop"], "at": [5000000, 0], "y": 2, "yaw": 90, "table": false},
      {"model": "bench", "at": [1, 2], "y": 0}])"));
  ASSERT_EQ(b.placed.size(), 2u);
  EXPECT_EQ(b.placed[0],
            (LandmarkBook::Placed{"lamp", "lib:lamp-far", {"loop"}, {5'000'000, 0}, 2, 90, false}));
  EXPECT_EQ(b.placed[1], (LandmarkBook::Placed{"bench", std::nullopt, {}, {1, 2}, 0, 0, true}));
  const std::string one = R"({"model": "m", "at": [0, 0], "y": 0})";
  EXPECT_EQ(read(withBook(R"("placed": [)" + repeated(one, 4096) + "]")).placed.size(), 4096u);
  const std::string modelRule = "a model is its name, or \"library:name\"";
  expectLandmarkRefusals({
      {withBook(R"("placed": [)" + repeated(one, 4097) + "]"), "placed", "up to 4,096 placed models"},
      {withBook(R"("placed": [{"at": [0, 0], "y": 0}])"), "placed[0].model", "is missing (it's required)"},
      {withBook(R"("placed": [{"model": "M", "at": [0, 0], "y": 0}])"), "placed[0].model", modelRule},
      {withBook(R"("placed": [{"model": "m", "far": "a:b:c", "at": [0, 0], "y": 0}])"), "placed[0].model",
       modelRule},
      {withBook(R"("placed": [{"model": "m", "at": [0, 0, 0], "y": 0}])"), "placed[0].at",
       "expected a point [x, y], found a list of 3"},
      {withBook(R"("placed": [{"model": "m", "at": [0, 0]}])"), "placed[0].y", "is missing (it's required)"},
      {withBook(R"("placed": [{"model": "m", "at": [0, 0], "y": 0, "scale": 2}])"), "placed[0].scale",
       "isn't a field of a placed model (model, far, routes, at, y, yaw, table)"},
  });
}

TEST(LandmarkBookRecords, Sites) {
  const auto b =
      read(sites(R"({"kind": "tower", "at": [1000000, -1000000], "y": 20000, "lift": -1000, "yaw": 3600,
                                 "height": 2000, "routes": ["loop-2"],
                                 "paths": {"stair": [[0, 0, 0], [1, 2, 100000]]}},
                                {"kind": "tower", "at": [0, 0], "y": null})"));
  ASSERT_EQ(b.sites.size(), 2u);
  EXPECT_EQ(b.sites[0], (LandmarkBook::Site{"tower",
                                            {1'000'000, -1'000'000},
                                            20'000,
                                            -1000,
                                            3600,
                                            2000,
                                            {"loop-2"},
                                            {{"stair", {{0, 0, 0}, {1, 2, 100'000}}}}}));
  EXPECT_EQ(b.sites[1], (LandmarkBook::Site{"tower", {0, 0}, std::nullopt, 0, 0, 10, {}, {}}));
  const std::string one = R"({"kind": "tower", "at": [0, 0]})";
  EXPECT_EQ(read(sites(repeated(one, 1024))).sites.size(), 1024u);
  const std::string range =
      "y within 20 km, lift within 1,000 m, yaw -3600\u20133600 degrees, height 0\u20132,000 m";
  const std::string pathRule = "a path is a name and 2\u20134,096 points within 100 km";
  const std::string pathsRule = "paths is { \"name\": [[x, y, z], \u2026] }, up to 16";
  const std::string seventeen = numberedMembers("p", 17, "[[0, 0, 0], [1, 1, 1]]");
  expectLandmarkRefusals({
      {sites(repeated(one, 1025)), "sites", "up to 1,024 sites"},
      {sites(R"({"kind": "tower", "at": [1000000.5, 0]})"), "sites[0].at",
       "a point is within 1,000 km of the map's origin"},
      {sites(R"({"kind": "tower", "at": [5000000, 0]})"), "sites[0].at",
       "a point is within 1,000 km of the map's origin"},
      {site(R"("y": 20000.5)"), "sites[0]", range},
      {site(R"("lift": -1000.5)"), "sites[0]", range},
      {site(R"("yaw": 3601)"), "sites[0]", range},
      {site(R"("height": -0.5)"), "sites[0]", range},
      {site(R"("height": 2001)"), "sites[0]", range},
      {site(R"("y": "high")"), "sites[0].y", "expected a number, found a string"},
      {site(R"("routes": ["Loop"])"), "sites[0].routes", "routes are the map's routes' ids"},
      {site(R"("paths": [])"), "sites[0].paths", pathsRule},
      {site(R"("paths": {)" + seventeen + "}"), "sites[0].paths", pathsRule},
      {site(R"("paths": {"stair": [[0, 0, 0]]})"), "sites[0].paths.stair", pathRule},
      {site(R"("paths": {"stair": [)" + repeated("[0, 0, 0]", 4097) + "]}"), "sites[0].paths.stair",
       pathRule},
      {site(R"("paths": {"stair": [[0, 0, 0], [0, 0, 100001]]})"), "sites[0].paths.stair", pathRule},
      {site(R"("paths": {"Stair": [[0, 0, 0], [0, 0, 1]]})"), "sites[0].paths.Stair", pathRule},
      {site(R"("paths": {"stair": [[0, 0, 0], [0, 0]]})"), "sites[0].paths.stair[1]",
       "expected a point [x, y, height], found a list of 2"},
      {site(R"("paths": {"stair": 1})"), "sites[0].paths.stair",
       "expected a list [ \u2026 ], found a number"},
      {site(R"("name": "x")"), "sites[0].name",
       "isn't a field of a site (kind, at, y, lift, yaw, height, routes, paths)"},
      // Kinds are tested once every landmark is read: a herd has no model to stand there.
      {sites(R"({"kind": "cows", "at": [0, 0]})"), "sites[0].kind",
       "\u201ccows\u201d isn't a kind of the book's landmarks with a model"},
      {sites(one + R"(, {"kind": "mill", "at": [0, 0]})"), "sites[1].kind",
       "\u201cmill\u201d isn't a kind of the book's landmarks with a model"},
  });
}

TEST(LandmarkBookRecords, Signs) {
  const std::string eighty(80, 'x');
  std::string eightyWide;
  for (int i = 0; i < 80; ++i) eightyWide += "\u65e5";
  const auto b = read(signs(R"({"at": [0, 1, 2], "size": [2, 1], "style": "blue-2", "text": ")" + eightyWide +
                            R"(", "yaw": 45, "routes": ["loop"]})"));
  EXPECT_EQ(b.landmarks.at("tower").signs,
            (std::vector<LandmarkBook::Sign>{{"blue-2", eightyWide, {0, 1, 2}, 45, {2, 1}, {"loop"}}}));
  EXPECT_EQ(read(sign(R"("routes": [)" + repeated(R"("r")", 32) + "]"))
                .landmarks.at("tower")
                .signs[0]
                .routes.size(),
            32u);
  const std::string rule = "a sign's style is a name, its text 1\u201380 characters, up to 32 routes";
  const std::string path = "landmarks.tower.signs[0]";
  expectLandmarkRefusals({
      {sign(R"("text": ")" + eighty + R"(x")"), path, rule},
      {sign(R"("text": "")"), path, rule},
      {sign(R"("style": "Blue")"), path, rule},
      {sign(R"("routes": [)" + repeated(R"("r")", 33) + "]"), path, rule},
      {signs(R"({"size": [2, 1], "style": "blue", "text": "Quay"})"), path + ".at",
       "is missing (it's required)"},
      {signs(R"({"at": [0, 1], "size": [2, 1], "style": "blue", "text": "Quay"})"), path + ".at",
       "expected 3 numbers"},
      {signs(R"({"at": [0, 1, 2], "size": [2], "style": "blue", "text": "Quay"})"), path + ".size",
       "expected 2 numbers"},
      {sign(R"("font": "serif")"), path + ".font",
       "isn't a field of a sign (style, text, at, yaw, size, routes)"},
  });
}

TEST(LandmarkBookRecords, BoardsAndTheirSlides) {
  using Slide = LandmarkBook::Board::Slide;
  const auto b = boardOf(read(board(R"("textures": ["clock-1.png", "face.png"], "frames": 3,
                                       "program": [0, 5, "go", "standing", "here", "billboard"],
                                       "dwell": 0.5, "here": "Town Quay", "range": 120)")));
  EXPECT_EQ(b.pictures(), 6);
  EXPECT_EQ(b.program, (std::vector<Slide>{{Slide::Kind::picture, 0},
                                           {Slide::Kind::picture, 5},
                                           {Slide::Kind::go, 0},
                                           {Slide::Kind::standing, 0},
                                           {Slide::Kind::here, 0},
                                           {Slide::Kind::billboard, 0}}));
  EXPECT_EQ(b.centre, (LandmarkBook::Triple{0, 5, 0}));
  EXPECT_EQ(b.dwell, 0.5);
  EXPECT_EQ(b.here, "Town Quay");
  EXPECT_EQ(b.range, 120);
  const auto plain = boardOf(read(board(R"("program": ["go"], "dwell": 600)")));
  EXPECT_EQ(plain, (LandmarkBook::Board{{}, 1, {{Slide::Kind::go, 0}}, 600, "", {0, 5, 0}, 900}));
  EXPECT_EQ(plain.pictures(), 0);

  const std::string two = R"("textures": ["a.png", "b.png"], "frames": 3, )";
  const std::string at = "landmarks.tower.board";
  const std::string texturesRule = "up to 16 pictures in textures/ (name.png)";
  const std::string dwellRule = "dwell is 0.5\u2013600 seconds, here up to 40 characters";
  expectLandmarkRefusals({
      {board(two + R"("program": [6])"), at + ".program[0]", "a picture's number, 0\u20135"},
      {board(R"("program": [0])"), at + ".program[0]", "a picture's number, 0\u2013-1"},
      {board(two + R"("program": [-1])"), at + ".program[0]", "a picture's number, 0\u20135"},
      {board(two + R"("program": [1.5])"), at + ".program[0]", "expected a whole number, found 1.5"},
      {board(two + R"("program": ["Go"])"), at + ".program[0]",
       "a picture's number, or go, standing, here or billboard"},
      {board(two + R"("program": [true])"), at + ".program[0]",
       "a picture's number, or go, standing, here or billboard"},
      {board(two + R"("program": [])"), at + ".program", "1\u201364 slides"},
      {board(two + R"("program": [)" + repeated("0", 65) + "]"), at + ".program", "1\u201364 slides"},
      {board(R"("frames": 3)"), at + ".program", "is missing (it's required)"},
      {board(R"("textures": ["a.PNG"], "program": ["go"])"), at + ".textures", texturesRule},
      {board(R"("textures": ["a"], "program": ["go"])"), at + ".textures", texturesRule},
      {board(R"("textures": ["a.b.png"], "program": ["go"])"), at + ".textures", texturesRule},
      {board(R"("textures": [)" + repeated(R"("t.png")", 17) + R"(], "program": ["go"])"), at + ".textures",
       texturesRule},
      {board(R"("frames": 0, "program": ["go"])"), at + ".frames", "1\u20138 pictures to a texture"},
      {board(R"("frames": 9, "program": ["go"])"), at + ".frames", "1\u20138 pictures to a texture"},
      {board(R"("program": ["go"], "dwell": 0.4)"), at + ".dwell", dwellRule},
      {board(R"("program": ["go"], "dwell": 600.5)"), at + ".dwell", dwellRule},
      // A long place text is reported at .dwell too: stored maps rely on that path.
      {board(R"("program": ["go"], "here": ")" + std::string(41, 'h') + R"(")"), at + ".dwell", dwellRule},
      {board(R"("program": ["go"], "size": 1)"), at + ".size",
       "isn't a field of a board (textures, frames, program, dwell, here, centre, range)"},
      {withBook(R"("landmarks": {"tower": {"model": "tower", "board": {"program": ["go"]}}})"),
       at + ".centre", "is missing (it's required)"},
  });
  EXPECT_EQ(
      boardOf(read(board(R"("program": ["go"], "here": ")" + std::string(40, 'h') + R"(")"))).here.size(),
      40u);
}

}  // namespace
}  // namespace tavik
