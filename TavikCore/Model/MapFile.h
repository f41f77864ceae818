#pragma once
// The model of a map's map.json: header, world and routes, with the reader
// that reports exact paths and warnings and the writer of the canonical form.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "TavikCore/Model/MapIssue.h"
#include "TavikCore/Model/TimeOfDay.h"
#include "TavikCore/Model/Weather.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Geometry/Point.h"
#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

struct MapIsland;
struct MapExport;
struct MapTheme;
struct MapSkin;
struct MapCastRider;
struct RouteDesign;
struct Leg;

struct MapFile {
  // The square in which a world or a route places its points, in metres;
  // `origin` is the north-west corner.
  struct Box {
    Point2 origin;
    double size = 1;

    struct Metres {
      Point2 point;
      bool exact = false;
    };

    // The point as fractions of the box.
    Point2 unit(Point2 metres) const;
    // The inverse of `unit`, with the fewest decimals that map back to exactly
    // the same fractions.
    Metres metres(Point2 exactly) const;

    // Reads {"origin", "size"} and warns about every other key.
    static Box fromJSON(const JSONValue& value, const std::string& path, std::vector<MapIssue>& issues);
    JSONValue json() const;

    friend bool operator==(const Box&, const Box&) = default;
  };

  struct Author {
    std::string name;
    std::optional<std::string> key;  // Ed25519 public key, 64 lower-case hex digits
    static const Author tavik;       // the author of the system's own maps
    friend bool operator==(const Author&, const Author&) = default;
  };

  // ---- terrain ----

  // Where the height grid's samples lie and which heights they span.
  struct TerrainBase {
    Point2 origin;
    double cell = 0;
    double low = 0;
    double high = 0;
    friend bool operator==(const TerrainBase&, const TerrainBase&) = default;
  };

  struct TerrainRoughness {
    std::int64_t seed = 0;
    Point2 origin;
    double scale = 1;
    friend bool operator==(const TerrainRoughness&, const TerrainRoughness&) = default;
  };

  struct Hill {
    Point2 centre;
    Point2 sigma;  // spread east-west, then north-south, before turning
    double rotation = 0;
    double height = 0;  // negative for a hollow
    friend bool operator==(const Hill&, const Hill&) = default;
  };

  struct Lake {
    std::optional<std::string> name;
    std::vector<Point2> points;
    double level = 0;
    std::optional<double> bank;
    std::optional<double> depth;
    std::optional<std::string> shore;  // "#rrggbb"
    friend bool operator==(const Lake&, const Lake&) = default;
  };

  struct Islet {
    Point2 at;
    double radius = 0;
    double height = 0;
    bool wooded = false;
    friend bool operator==(const Islet&, const Islet&) = default;
  };

  struct SeaRock {
    Point2 at;
    double radius = 0;
    double height = 0;
    std::int64_t seed = 0;
    friend bool operator==(const SeaRock&, const SeaRock&) = default;
  };

  struct Terrain {
    double base = 0;  // 0 whenever the ground comes from a height grid
    std::vector<Hill> hills;
    std::vector<std::vector<Point2>> coasts;
    std::vector<Lake> lakes;
    std::optional<TerrainBase> grid;
    std::vector<Islet> islets;
    std::vector<SeaRock> rocks;
    std::optional<double> snowline;
    std::optional<TerrainRoughness> roughness;

    static Terrain fromJSON(const JSONValue& value, const std::string& path, std::vector<MapIssue>& issues);
    JSONValue json() const;
    friend bool operator==(const Terrain&, const Terrain&) = default;
  };

  // ---- places ----

  struct Region {
    std::string name;
    std::string biome;  // kept as written; a checker judges it
    Point2 centre;
    double radius = 0;
    std::optional<std::string> flavour;
    static Region fromJSON(const JSONValue& value, const std::string& path, std::vector<MapIssue>& issues);
    JSONValue json() const;
    friend bool operator==(const Region&, const Region&) = default;
  };

  struct River {
    std::optional<std::string> name;
    std::vector<Point2> points;
    double width = 0;
    static River fromJSON(const JSONValue& value, const std::string& path, std::vector<MapIssue>& issues);
    JSONValue json() const;
    friend bool operator==(const River&, const River&) = default;
  };

  struct Landmark {
    std::string kind;
    Point2 at;
    double yaw = 0;
    static Landmark fromJSON(const JSONValue& value, const std::string& path, std::vector<MapIssue>& issues);
    JSONValue json() const;
    friend bool operator==(const Landmark&, const Landmark&) = default;
  };

  struct Village {
    std::string name;
    std::string kind;
    Point2 centre;
    double radius = 0;
    std::optional<double> square;
    static Village fromJSON(const JSONValue& value, const std::string& path, std::vector<MapIssue>& issues);
    JSONValue json() const;
    friend bool operator==(const Village&, const Village&) = default;
  };

  // ---- road network ----

  struct Node {
    std::string id;
    Point2 at;
    double height = 0;
    friend bool operator==(const Node&, const Node&) = default;
  };

  struct Road {
    std::string name;
    std::string kind;
    std::string from;
    std::string to;
    std::vector<Point3> points;
    std::optional<std::string> surface;
    friend bool operator==(const Road&, const Road&) = default;
  };

  struct Network {
    std::vector<Node> nodes;
    std::vector<Road> roads;

    static Network fromJSON(const JSONValue& value, const std::string& path, std::vector<MapIssue>& issues);
    JSONValue json() const;
    friend bool operator==(const Network&, const Network&) = default;
  };

  // ---- world ----

  struct Geo {
    Point2 origin;  // [latitude, longitude] in degrees of the map's point (0, 0)
    // A place on the Earth as metres on the map's plane (x east, y south).
    Point2 metres(double latitude, double longitude) const;
    friend bool operator==(const Geo&, const Geo&) = default;
  };

  // A data file carried beside map.json in a package.
  struct Lump {
    std::string name;
    std::string kind;
    std::string sha256;
    std::int64_t bytes = 0;
    friend bool operator==(const Lump&, const Lump&) = default;
  };

  struct World {
    Box box;
    std::optional<Geo> geo;
    std::optional<Terrain> terrain;
    std::vector<Region> regions;
    std::vector<River> rivers;
    std::vector<Landmark> landmarks;
    std::optional<Network> network;
    std::vector<Lump> lumps;
    std::vector<Village> villages;
    bool followRegions = false;
    bool regionsFollowGround = false;
    std::optional<double> tightestBend;
    std::optional<bool> oneRoadBothWays;

    static World fromJSON(const JSONValue& value, const std::string& path, std::vector<MapIssue>& issues);
    JSONValue json() const;
    // The compact summary of a world with both terrain and a road network.
    std::optional<MapIsland> island() const;
    friend bool operator==(const World&, const World&) = default;
  };

  // ---- routes ----

  struct Leg {
    double length = 0;
    double grade = 0;
    std::optional<std::string> name;
    std::string kind = "road";

    static Leg fromJSON(const JSONValue& value, const std::string& path, std::vector<MapIssue>& issues);
    JSONValue json() const;
    // The map file's form of a design's leg, and back; a kind other than
    // "road" or "sprint" has no design leg.
    static Leg from(const ::tavik::Leg& leg);
    std::optional<::tavik::Leg> leg() const;
    friend bool operator==(const Leg&, const Leg&) = default;
  };

  struct Fork {
    double start = 0;
    double end = 0;
    std::vector<Point2> points;
    std::vector<Leg> legs;
    std::optional<std::string> name;
    std::vector<std::string> nodes;
    friend bool operator==(const Fork&, const Fork&) = default;
  };

  struct Wind {
    double start = 0;
    double end = 0;
    double speed = 0;
    double from = 0;  // degrees clockwise from north
    friend bool operator==(const Wind&, const Wind&) = default;
  };

  struct Street {
    double start = 0;
    std::string name;
    friend bool operator==(const Street&, const Street&) = default;
  };

  struct Route {
    std::string id;
    std::optional<std::int64_t> index;
    std::string name;
    std::string blurb;
    std::vector<std::string> scenery;
    std::vector<std::string> suits;
    bool multiplayer = false;
    bool racing = true;
    bool labels = false;
    std::vector<TimeOfDay> time;   // empty: any time
    std::vector<Weather> weather;  // empty: any weather
    std::vector<Point2> points;
    double startAt = 0;
    double startHeight = 0;
    std::vector<Leg> legs;
    std::vector<Fork> forks;
    std::vector<Wind> wind;
    std::vector<Street> streets;
    std::vector<std::string> nodes;
    std::optional<Box> box;
    std::optional<std::string> city;

    static Route fromJSON(const JSONValue& value, const std::string& path, std::vector<MapIssue>& issues);
    JSONValue json() const;
    // The box the route's points are placed in: its own, else the world's.
    const Box& unitBox(const World& world) const { return box ? *box : world.box; }
    // The route of a design whose fractions refer to `box`; counts the points
    // without an exact metres value into `inexact` and appends notes. Fails
    // with a MapExportError.
    static Route fromDesign(const RouteDesign& design, const Box& box, std::int64_t& inexact,
                            std::vector<std::string>& notes);
    friend bool operator==(const Route&, const Route&) = default;
  };

  // ---- the document ----

  static constexpr std::int64_t currentFormat = 1;
  static constexpr std::int64_t newestFormat = 2;
  // The features this version supports; a map requiring any other is refused.
  static const std::set<std::string>& knownRequirements();

  std::int64_t format = currentFormat;
  std::vector<std::string> requirements;  // "requires" in the file (a C++ keyword)
  std::string id;
  std::string name;
  std::string blurb;
  std::int64_t version = 1;
  std::optional<std::string> created;
  Author author;
  std::optional<std::string> license;
  std::optional<std::string> credits;
  World world;
  std::vector<Route> routes;

  // Reads the bytes of a map.json; fails with a MapDecodeError.
  static MapFile fromData(ByteView data, std::vector<MapIssue>& warnings);
  static MapFile fromJSON(const JSONValue& json, std::vector<MapIssue>& warnings);
  JSONValue json() const;
  // The canonical bytes of `json`, which a package's map ID rests on.
  Bytes canonicalData() const;

  // Reads a road network from the compact roads JSON; `name` begins every
  // error path. Fails with a JSONParseError or a MapDecodeError.
  static Network networkFromRoadsJSON(ByteView data, const std::string& name);

  // Appends a warning for every key of the object that no read asked for.
  static void unknown(const JSONFields& fields, std::vector<MapIssue>& issues);

  // ---- ridden designs ----

  // Where a map's designs come from: a built-in map, named by the data file
  // its designs read, or a map a user added, named by its content hash.
  struct Origin {
    struct BuiltIn {
      std::string dataFile;
    };
    struct Added {
      Bytes contentHash;
    };
    std::variant<BuiltIn, Added> source;
    static Origin builtIn(std::string dataFile) { return {BuiltIn{std::move(dataFile)}}; }
    static Origin added(Bytes contentHash) { return {Added{std::move(contentHash)}}; }
  };

  // One design per route, in route order, with the scenery of the regions
  // for routes that name none, and the map's look, rider skins and cast attached.
  std::vector<RouteDesign> rideDesigns(const Origin& origin, const std::optional<MapTheme>& theme,
                                       const std::vector<MapSkin>& skins,
                                       const std::vector<MapCastRider>& cast) const;
  std::vector<RouteDesign> designs(const std::optional<Bytes>& contentHash) const;
  // The route id, "@" and the first 6 bytes of the hash in lower-case hex.
  static std::string designID(std::string_view route, ByteView contentHash);
  // A point in fractions of a box lies within 3% of the box around it.
  static bool inSight(Point2 unit);
  // Up to three biome names, strongest first, from how near the route's
  // points lie to the world's regions.
  static std::vector<std::string> regionScenery(const World& world, const Route& route);

  // ---- exporting designs as a format 1 map (each fails with a MapExportError) ----

  static MapExport exportMap(const std::string& id, const std::string& name, const std::string& blurb,
                             const std::vector<RouteDesign>& designs, World world,
                             const std::map<std::string, Bytes>& cityData);
  static MapExport exportMap(const RouteDesign& design, const std::optional<Bytes>& cityData);
  // The box a design's fractions refer to.
  static Box boxOf(const RouteDesign& design);
  // One box that holds every given box.
  static Box boxHolding(const std::vector<Box>& boxes);
  // The "Content" folder at or up to 11 folders above `from` that holds Zaza/zaza.json.
  static std::optional<std::filesystem::path> findResources(const std::filesystem::path& from);

  friend bool operator==(const MapFile&, const MapFile&) = default;
};

}  // namespace tavik
