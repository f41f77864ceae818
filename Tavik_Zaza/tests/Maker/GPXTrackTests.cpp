#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Tavik_Zaza/Maker/GPXTrack.h"

namespace tavik {
namespace {

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(TAVIK_TEST_DATA) + "/gpx/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

GPXTrack parsed(std::string_view text) {
  return GPXTrack::parse(asBytes(text));
}

std::string refusal(std::string_view text) {
  try {
    parsed(text);
  } catch (const GPXError& e) {
    return e.description();
  }
  return "(read)";
}

std::string points(int n, std::string_view tag = "trkpt", double lat = 45) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += "<" + std::string(tag) + " lat=\"" + std::to_string(lat + i * 0.001) + "\" lon=\"7\"/>";
  return out;
}

std::string gpx(std::string_view body) {
  return "<?xml version=\"1.0\"?><gpx version=\"1.1\">" + std::string(body) + "</gpx>";
}

TEST(GPXTrack, RefusesWithOnePlainSentence) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"<kml><Document/></kml>", "That isn't a GPX file: it doesn't start with <gpx>."},
      {gpx("<metadata><name>x</name></metadata>"), "The GPX file has no track or route in it."},
      {gpx(points(7, "wpt")), "The GPX file has no track or route in it."},  // unnamed waypoints are not kept
      {gpx("<trk><trkseg>" + points(3) + "</trkseg></trk><rte>" + points(50, "rtept") + "</rte>"),
       "The track has only 3 points: at least 4 are needed."},
      {gpx("<trk><trkseg>" + points(1) + "</trkseg></trk>"),
       "The track has only 1 point: at least 4 are needed."},
      {gpx("<rte>" + points(2, "rtept") + "</rte>"), "The track has only 2 points: at least 4 are needed."},
      // Missing fixes at 0,0 and impossible latitudes are skipped before counting.
      {gpx("<trk><trkseg><trkpt lat=\"0\" lon=\"0\"/><trkpt lat=\"91\" lon=\"7\"/><trkpt lat=\"x\" "
           "lon=\"7\"/>" +
           points(3) + "</trkseg></trk>"),
       "The track has only 3 points: at least 4 are needed."},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(c.text), c.message) << c.text;

  std::string seven;
  for (int i = 0; i < 7; ++i) seven += "<wpt lat=\"45\" lon=\"7\"><name>Spot</name></wpt>";
  EXPECT_EQ(refusal(gpx(seven)),
            "The GPX file has only waypoints (7), not a track or route to ride. Export the ride as a track.");
  EXPECT_EQ(refusal(""), "The file is empty.");
}

TEST(GPXTrack, NamesTheParserProblemForBrokenFiles) {
  std::string notXML = refusal("\x01\x02 plainly not xml");
  EXPECT_EQ(notXML.rfind("That isn't a GPX file: it doesn't start with <gpx> (", 0), 0u) << notXML;
  EXPECT_EQ(notXML.substr(notXML.size() - 2), ").");

  std::string whole =
      gpx("<metadata><name>Cut</name></metadata><trk><trkseg>" + points(20) + "</trkseg></trk>");
  std::string header = refusal(whole.substr(0, whole.find("<metadata>") + 12));
  EXPECT_EQ(header.rfind("The GPX file is damaged and couldn't be read (", 0), 0u) << header;
  EXPECT_EQ(header.substr(header.size() - 2), ").");

  // Cut after the tenth point: what was read before the damage is the track.
  std::size_t cut = 0;
  for (int i = 0; i < 10; ++i) cut = whole.find("/>", cut) + 2;
  GPXTrack t = parsed(whole.substr(0, cut + 7));
  EXPECT_EQ(t.points.size(), 10u);
  EXPECT_EQ(t.name, "Cut");
}

TEST(GPXTrack, ReadsNumbersInCNotationOnly) {
  struct Case {
    std::string_view text;
    std::optional<double> value;
  } cases[] = {
      {" 45.5\t", 45.5},      {"-7.25", -7.25},      {"+3", 3.0},           {"1e3", 1000.0},
      {"45,5", std::nullopt}, {"", std::nullopt},    {"inf", std::nullopt}, {"nan", std::nullopt},
      {"\n45", std::nullopt}, {"--1", std::nullopt}, {"4 5", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(GPXTrack::number(c.text), c.value) << c.text;
}

TEST(GPXTrack, TakesHeightsOnlyInRangeAndFromThePointItself) {
  GPXTrack t = parsed(
      gpx("<trk><trkseg>"
          "<trkpt lat=\" 45.1 \" lon=\"7\"><ele>9000.5</ele></trkpt>"
          "<trkpt lat=\"45.2\" lon=\"7\"><ele>-600</ele></trkpt>"
          "<trkpt lat=\"45.3\" lon=\"7\"><ele>\n  512.5 \n</ele><extensions><ele>1</ele></extensions></trkpt>"
          "<trkpt lat=\"45.4\" lon=\"7\"><ele>100</ele><ele>200</ele></trkpt>"
          "</trkseg></trk>"));
  ASSERT_EQ(t.points.size(), 4u);
  EXPECT_EQ(t.points[0], (GPXTrack::Point{45.1, 7, std::nullopt}));
  EXPECT_EQ(t.points[1].ele, std::nullopt);
  EXPECT_EQ(t.points[2].ele, 512.5);
  EXPECT_EQ(t.points[3].ele, 200.0);
}

TEST(GPXTrack, ChoosesTheNameByTheFirstSourcePresent) {
  struct Case {
    std::string body;
    std::optional<std::string> name;
  } cases[] = {
      {"<metadata><name>File</name></metadata><trk><name> Lac \n  et\tCol </name><trkseg>" + points(4) +
           "</trkseg></trk>",
       "Lac et Col"},
      {"<metadata><name>File</name></metadata><trk><name> </name><trkseg>" + points(4) + "</trkseg></trk>",
       std::nullopt},
      {"<metadata><name>File</name></metadata><trk><trkseg>" + points(4) + "</trkseg></trk>", "File"},
      {"<name>Old style</name><trk><trkseg>" + points(4) + "</trkseg></trk>", "Old style"},
      {"<trk><name>First</name><trkseg>" + points(4) + "</trkseg></trk><trk><name>Second</name><trkseg>" +
           points(9) + "</trkseg></trk>",
       "First"},
      {"<trk><name>Track</name><trkseg>" + points(4) + "</trkseg></trk><rte><name>Route</name>" +
           points(6, "rtept") + "</rte>",
       "Track"},
      {"<rte><name>Route</name>" + points(6, "rtept") + "</rte>", "Route"},
      {"<trk><trkseg>" + points(4) + "</trkseg></trk>", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parsed(gpx(c.body)).name, c.name) << c.body;

  GPXTrack two = parsed(gpx("<trk><trkseg>" + points(4) + "</trkseg><trkseg>" + points(2, "trkpt", 46) +
                            "</trkseg></trk><trk><trkseg>" + points(9) + "</trkseg></trk>"));
  EXPECT_EQ(two.points.size(), 6u);  // both segments of the first track, nothing of the second
  EXPECT_EQ(parsed(gpx("<rte>" + points(6, "rtept") + "</rte>")).points.size(), 6u);
}

TEST(GPXTrack, AcceptsCapitalsAndNamespacePrefixes) {
  GPXTrack t = parsed(
      "<G:GPX xmlns:G=\"http://www.topografix.com/GPX/1/1\"><G:TRK><G:trkseg>"
      "<G:trkpt lat=\"45\" lon=\"7\"/><G:trkpt lat=\"45.1\" lon=\"7\"/>"
      "<G:trkpt lat=\"45.2\" lon=\"7\"/><G:trkpt lat=\"45.3\" lon=\"7\"><G:Ele>5</G:Ele></G:trkpt>"
      "</G:trkseg></G:TRK></G:GPX>");
  EXPECT_EQ(t.points.size(), 4u);
  EXPECT_EQ(t.points[3].ele, 5.0);
}

TEST(GPXTrack, KeepsNamedWaypointsInFileOrder) {
  GPXTrack t =
      parsed(gpx("<wpt lat=\"45.5\" lon=\"7.5\"><name>  Col \n du  Lac </name><ele>2000</ele></wpt>"
                 "<wpt lat=\"45.6\" lon=\"7.5\"></wpt><wpt lat=\"45.7\" lon=\"7.5\"><name></name></wpt>"
                 "<wpt lat=\"45.8\" lon=\"7.5\"><name><![CDATA[Caf\xc3\xa9 <b>]]></name></wpt><trk><trkseg>" +
                 points(4) + "</trkseg></trk>"));
  ASSERT_EQ(t.waypoints.size(), 2u);
  EXPECT_EQ(t.waypoints[0], (GPXTrack::Waypoint{45.5, 7.5, "Col du Lac"}));
  EXPECT_EQ(t.waypoints[1].name, "Caf\xc3\xa9 <b>");
}

TEST(GPXTrack, NeverExpandsEntitiesBeyondBoundsOrFetchesOutsideOnes) {
  std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">";
  char prev = 'a';
  for (char c = 'b'; c <= 'k'; ++c) {
    bomb += std::string("<!ENTITY ") + c + " \"";
    for (int i = 0; i < 10; ++i) bomb += std::string("&") + prev + ";";
    bomb += "\">";
    prev = c;
  }
  bomb += "]><gpx><trk><name>&k;</name></trk></gpx>";
  EXPECT_EQ(refusal(bomb).rfind("The GPX file is damaged and couldn't be read (", 0), 0u);

  std::string outside =
      "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
      "<gpx><trk><name>&x;</name><trkseg>" +
      points(4) + "</trkseg></trk></gpx>";
  std::string r = refusal(outside);
  EXPECT_EQ(r.find("root:"), std::string::npos);
}

TEST(GPXTrack, ReadsRealWorldShapedFiles) {
  GPXTrack loop = parsed(fixture("loop.gpx"));
  EXPECT_EQ(loop.name, "Lac et Col");
  EXPECT_EQ(loop.points.size(), 1125u);
  EXPECT_EQ(loop.waypoints.size(), 1u);
  EXPECT_EQ(loop.waypoints[0].name, "Col des Saisies");
  for (const auto& p : loop.points) ASSERT_TRUE(p.ele);

  GPXTrack back = parsed(fixture("out-and-back.gpx"));
  EXPECT_EQ(back.name, "Lakeside out and back");
  EXPECT_EQ(back.points.size(), 601u);

  GPXTrack climb = parsed(fixture("climb.gpx"));
  EXPECT_EQ(climb.name, "Climb to the Pass");
  EXPECT_EQ(climb.points.size(), 600u);
  EXPECT_NEAR(*climb.points.back().ele - *climb.points.front().ele, 479.2, 1e-9);

  GPXTrack gaps = parsed(fixture("gaps.gpx"));
  std::size_t missing = 0;
  for (const auto& p : gaps.points) missing += !p.ele;
  EXPECT_EQ(gaps.points.size(), 500u);
  EXPECT_EQ(missing, 60u + 20u + 2u);
  EXPECT_EQ(gaps.points[402].ele, 305.5);
}

TEST(GPXTrack, ChecksAFileSizeBeforeReading) {
  auto file =
      std::filesystem::temp_directory_path() / ("tavik-gpx-size-" + std::to_string(::getpid()) + ".gpx");
  {
    std::ofstream out(file, std::ios::binary);
    out.seekp(GPXTrack::mostBytes);
    out.put('x');
  }
  EXPECT_THROW(GPXTrack::read(file), GPXError);
  std::filesystem::remove(file);
  EXPECT_EQ(GPXTrack::read(std::string(TAVIK_TEST_DATA) + "/gpx/climb.gpx").points.size(), 600u);
  EXPECT_THROW(GPXTrack::read("/nonexistent/tavik.gpx"), std::system_error);
}

}  // namespace
}  // namespace tavik
