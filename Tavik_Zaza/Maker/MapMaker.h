#pragma once
// The map maker: what crosses its boundary (the author's options, where the
// heights come from, the made map's result, the regions it describes the
// land with) and its small steps: the ground heights of a made map, the
// map's title, identifier and author, and writing the made files to disk.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Check/MapReport.h"
#include "TavikCore/Container/MapZip.h"
#include "TavikCore/Model/HeightGrid.h"
#include "TavikFoundation/Geometry/Point.h"
#include "TavikFoundation/JSON/JSONValue.h"
#include "Tavik_Zaza/Maker/GeoFrame.h"
#include "Tavik_Zaza/Maker/RoadWay.h"
#include "Tavik_Zaza/Maker/SpatialIndex.h"
#include "Tavik_Zaza/Maker/WayBack.h"

namespace tavik {

class HttpCancel;
class MapMakerOSM;
class TerrainSource;
struct TrackAnalysis;

struct MapMaker {
  // A fraction from 0 to 1 and a short text; may be called from any thread.
  using Progress = std::function<void(double fraction, const std::string& text)>;

  enum class HeightSource { terrain, gpx };
  static constexpr std::array<HeightSource, 2> allHeightSources{HeightSource::terrain, HeightSource::gpx};
  static std::string_view rawValue(HeightSource source);
  static std::optional<HeightSource> heightSource(std::string_view raw);

  // The author's choices for a made map.
  struct Options {
    std::string name;
    std::optional<std::string> id;  // none: made from the title
    std::string author = "Map Maker";
    WayBack wayBack = WayBack::asRecorded;
    HeightSource heights = HeightSource::terrain;
    bool nameRoads = true;
    std::set<std::string> layers;  // scenery layer ids; empty brings in none
    JSONValue theme = JSONValue::object({{"music", JSONValue::string("driving")},
                                         {"time", JSONValue::string("any")},
                                         {"weather", JSONValue::string("any")}});
    std::optional<std::filesystem::path> cache;  // "terrain" and the scenery's replies go under it
    std::optional<std::string> created;          // none: today

    explicit Options(std::string name) : name(std::move(name)) {}
  };

  // A region of a made map; those made by altitude always carry a flavour.
  struct Region {
    std::string name;
    std::string biome;
    Point2 centre;
    double radius = 0;
    std::optional<std::string> flavour;
    friend bool operator==(const Region&, const Region&) = default;
    // The region as map.json holds it: centre to the centimetre, radius to the metre.
    JSONValue json() const;
  };

  struct Result {
    MapZip::Files files;
    MapReport report;
    std::string summary;
    std::vector<std::string> notes;    // warnings for the author, in the order they arose
    std::vector<std::string> brought;  // remarks on what was taken from outside
    std::string id;
  };

  // The map's square box in metres.
  struct Box {
    Point2 origin;
    double size = 0;
    friend bool operator==(const Box&, const Box&) = default;
  };

  // The height of the road sample nearest to a point; about one sample
  // every 50 m of road, found through 250 m cells.
  struct NearestHeight {
    static constexpr double sampleSpacing = 50;
    static constexpr double cell = 250;
    static constexpr double wider = 1000;

    SpatialIndex index;
    std::vector<double> heights;

    NearestHeight(const std::vector<Point2>& road, const std::vector<double>& heights);
    double operator()(Point2 p) const;

   private:
    std::optional<std::size_t> nearestWithin(Point2 p, double reach) const;
  };

  // The road points where an out-and-back rider turns back and where the ride began.
  struct MirrorAxes {
    std::size_t turn = 0;
    std::size_t axis = 0;
    friend bool operator==(const MirrorAxes&, const MirrorAxes&) = default;
  };

  // Ground heights.
  static std::vector<double> fillHeights(const std::vector<std::optional<double>>& heights,
                                         const std::vector<Point2>& path);
  static HeightGrid quantise(const std::vector<float>& samples, std::int64_t w, std::int64_t h, Point2 origin,
                             double cell, double offset, std::optional<double> floor);
  static void easeOntoRoad(std::vector<float>& samples, std::int64_t w, std::int64_t h, Point2 origin,
                           double cell, const std::vector<Point2>& road, const std::vector<double>& heights,
                           double inner, double outer);
  // Throws whatever the source throws, for any chunk.
  static std::vector<RoadWay> corridorRoads(const std::vector<Point2>& path, const GeoFrame& frame,
                                            MapMakerOSM& osm, const HttpCancel* cancel = nullptr);
  static std::vector<Region> altitudeRegions(const std::vector<Point2>& road,
                                             const std::vector<double>& heights, double step, double target,
                                             double lat, const std::string& flavour, Box box);
  static std::optional<MirrorAxes> mirrorAxes(const std::vector<Point2>& road,
                                              const std::vector<Point2>& ring, std::size_t turn,
                                              std::size_t start, std::size_t count);
  // Each coordinate to the centimetre, halves away from zero.
  static Point2 tidy(Point2 p);
  // To `decimals` places, halves away from zero, never -0.
  static double rounded(double value, int decimals);

  // The map's identity.
  // Throws MapMakerError when the name can't be a map's title, cleaned or not.
  static std::string title(std::string_view name);
  static std::string slug(std::string_view title);
  static std::optional<std::string> authorProblem(std::string_view author);
  // The UTC date as "yyyy-MM-dd".
  static std::string today();
  // One line for the author: "23.5 km lap, 512 m up, 2 climbs, 1 sprint".
  static std::string summary(double lapLength, double climbing, std::size_t climbs, std::size_t sprints);

  // Makes a checked map from an analysed track, the stages one after another
  // on the calling thread. Without `terrain` the maker fetches elevation
  // tiles itself; without `osm` nothing comes from OpenStreetMap. Throws
  // MapMakerError for a map it won't make, TaskCancelled once `cancel` fires,
  // and the errors of the title, the lap path, the map reader and the
  // providers unchanged. Writes nothing but what the providers cache.
  static Result make(const TrackAnalysis& analysis, const Options& options, MapMakerOSM* osm,
                     const TerrainSource* terrain, const Progress& progress,
                     const HttpCancel* cancel = nullptr);

  // Writes a made map into an empty (or missing) folder. Every path must be a
  // plain relative path; throws MapMakerError for a folder with visible
  // entries or a path that would leave the folder, std::system_error when
  // the file system fails (files already written stay).
  static void write(const MapZip::Files& files, const std::filesystem::path& folder);
};

}  // namespace tavik
