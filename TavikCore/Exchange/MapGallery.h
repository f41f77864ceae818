#pragma once
// The public map gallery: one JSON index on the maker's web host, signed by
// a maintainer, listing the community maps that may be downloaded, the
// curators the maintainers trust, the tally servers' keys and the signed
// ratings. Here are its records, the strict reader that checks the
// signature before anything in the index is believed, the signing side, the
// listing rule and the browse orders the gallery screens use.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Community/GalleryRatings.h"
#include "TavikCore/Racing/RaceSegment.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

class Identity;
struct MapReport;

struct MapGallery {
  using Date = std::chrono::system_clock::time_point;

  enum class Status { checked, community };
  enum class Tag { climbing, flat, crit, realPlace, fantasy };
  enum class Sort { rating, newest, mostRidden };

  struct Curator;

  // Why an index can't be read, or an entry can't be made.
  struct Failure : std::runtime_error {
    explicit Failure(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
  };

  struct Entry {
    struct Author {
      std::string name;
      std::optional<std::string> key;  // 64 lower-case hex digits
      static Author make(std::string name, std::optional<std::string> key);
      // "key:<key>", or "name:<normalised name>" for an author without a key.
      std::string page() const;
      friend bool operator==(const Author&, const Author&) = default;
    };
    struct Preview {
      std::string url;
      std::string sha256;  // lower-case hex
      static Preview make(std::string url, std::string sha256);
      friend bool operator==(const Preview&, const Preview&) = default;
    };
    struct Segment {
      RaceSegment::Kind kind = RaceSegment::Kind::kom;
      std::string name;
      double start = 0;
      double end = 0;
      friend bool operator==(const Segment&, const Segment&) = default;
    };
    struct Route {
      std::string id;
      std::string name;
      double length = 0;  // metres of one lap
      double climb = 0;   // metres of one lap
      std::vector<double> profile;
      std::vector<Segment> segments;
      friend bool operator==(const Route&, const Route&) = default;
    };
    struct Previous {
      std::string id;
      std::int64_t version = 0;
      std::optional<double> mean;
      std::optional<std::int64_t> count;
      friend bool operator==(const Previous&, const Previous&) = default;
    };

    std::string id;
    std::string slug;
    std::string name;
    std::string blurb;
    std::int64_t version = 1;
    Author author;
    std::optional<std::string> license;
    double added = 0;  // seconds since 1970
    Status status = Status::checked;
    std::optional<std::string> reviewer;
    std::vector<Tag> tags;
    std::int64_t bytes = 0;
    std::vector<std::string> urls;
    std::optional<Preview> preview;
    std::vector<Route> routes;
    std::optional<Previous> previous;

    static constexpr std::size_t maxURLs = 8;
    static constexpr std::size_t maxRoutes = 32;
    static constexpr std::size_t maxSegments = 32;
    static constexpr std::size_t maxProfile = 512;

    // Throws MapDecodeError at `path` (such as "zaza[3]"); unknown keys are ignored.
    static Entry read(const JSONValue& json, const std::string& path);
    JSONValue json() const;
    // The trimmed text when it is an absolute https address with a host.
    static std::optional<std::string> httpsURL(std::string_view text);

    // The first route of 5 km or more, else the longest (the first of equals).
    const Route* main() const;
    std::vector<std::string> koms() const;
    std::vector<std::string> sprints() const;

    // A checked, signed map as an entry; throws Failure.
    static Entry make(const MapReport& report, std::int64_t bytes, const std::vector<std::string>& urls,
                      const std::optional<Preview>& preview, const std::optional<std::vector<Tag>>& tags,
                      Date added, const std::vector<std::string>& maintainerKeys,
                      const std::vector<Curator>& curators);
    // 64 heights spread evenly over the lap, to a tenth of a metre.
    static std::vector<double> profile(const std::vector<double>& heights);
    static std::vector<Tag> tagsOf(const MapReport& report);

    friend bool operator==(const Entry&, const Entry&) = default;
  };

  struct Curator {
    std::string key;
    std::string name;
    double since = 0;
    std::string maintainer;
    std::string signature;

    static constexpr std::string_view signedPrefix = "tavik-gallery-curator|";

    // Throws MapDecodeError only for a missing key or a wrong type.
    static Curator read(const JSONValue& json, const std::string& path);
    JSONValue json() const;
    Bytes signedBytes() const;
    bool isValid(const std::vector<std::string>& trusting) const;
    static Curator countersigned(std::string_view key, std::string name, Date since, const Identity& by);

    friend bool operator==(const Curator&, const Curator&) = default;
  };

  // What the first checks of a read found: the document, its maintainer key
  // (lower-cased, empty without one) and whether its signature checks out.
  struct Inspection {
    JSONObject document;
    std::string maintainer;
    bool signatureChecks = false;
  };

  static constexpr std::string_view livePath = "/hubfs/tavik/app/gallery.json";
  static constexpr std::string_view downloadsPath = "/hubfs/tavik/downloads/";
  static constexpr std::string_view previewsPath = "/hubfs/tavik/gallery/";
  static constexpr std::size_t maxBytes = 4'194'304;
  static constexpr std::string_view format = "tavik-gallery";
  static constexpr int formatVersion = 1;
  static constexpr std::size_t maxEntries = 2000;
  static constexpr std::size_t maxCurators = 64;
  static constexpr std::size_t maxTallies = 16;
  static constexpr double listedLap = 5000;
  static constexpr std::string_view signedPrefix = "tavik-gallery-v1:";
  static constexpr JSONValue::ParseLimits parseLimits{12, 2'000'000, 8192};

  // The gallery's addresses on the maker's web host (a setting).
  static std::string liveURL(std::string_view host);
  static std::string downloadsURL(std::string_view host);
  static std::string previewsURL(std::string_view host);

  std::int64_t serial = 0;
  double issued = 0;
  std::vector<Entry> zaza;
  std::vector<Curator> curators;
  std::vector<std::string> tallies;
  std::string maintainer;
  std::optional<GalleryRatings> ratings;
  std::vector<std::string> problems;  // one note for each part left out

  // Reading: throws Failure when the whole index can't be trusted.
  static MapGallery read(ByteView bytes, const std::vector<std::string>& trusting);
  static Inspection inspect(ByteView bytes);

  // Signing and publishing.
  static Bytes signedBytes(const JSONObject& document);
  static JSONObject signedBy(JSONObject document, const Identity& maintainer);
  static JSONObject emptyDocument();
  static JSONObject published(JSONObject document, const Identity& maintainer, Date at);

  // Why a map with these lap lengths (metres) would not be listed; nothing
  // when one lap is 5 km or more.
  static std::optional<std::string> listingProblem(const std::vector<double>& lapLengths);

  // Browsing.
  using RatingLookup = std::function<std::optional<GalleryRatings::Map>(const std::string& mapID)>;
  std::vector<Entry> browse(std::optional<Tag> tag, std::string_view search, Sort sort,
                            const std::set<std::string>& hidden, const RatingLookup& rating = {}) const;
  std::vector<Entry> zazaBy(const Entry::Author& author, const std::set<std::string>& hidden) const;
  std::optional<Curator> curator(std::string_view key) const;
  // Folded without case or accents, split into words at anything but letters and digits.
  static std::string normalised(std::string_view text);

  static std::string_view rawValue(Status status);
  static std::string_view rawValue(Tag tag);
  static std::string_view rawValue(Sort sort);
  static std::optional<Tag> tag(std::string_view raw);
  static std::optional<Sort> sort(std::string_view raw);
  static std::string title(Tag tag);
  static std::string title(Sort sort);
  static std::string_view symbol(Tag tag);
  static constexpr Tag allTags[] = {Tag::climbing, Tag::flat, Tag::crit, Tag::realPlace, Tag::fantasy};
  static constexpr Sort allSorts[] = {Sort::rating, Sort::newest, Sort::mostRidden};

  // Equal in everything but the problems.
  friend bool operator==(const MapGallery& a, const MapGallery& b) {
    return a.serial == b.serial && a.issued == b.issued && a.zaza == b.zaza && a.curators == b.curators &&
           a.tallies == b.tallies && a.maintainer == b.maintainer && a.ratings == b.ratings;
  }
};

}  // namespace tavik
