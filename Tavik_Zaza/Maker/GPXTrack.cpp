#include "Tavik_Zaza/Maker/GPXTrack.h"

// The system expat is built with document type support; this exposes its
// bounds on entity expansion.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

#include "TavikCore/Community/NameRules.h"

namespace tavik {

namespace {

constexpr char namespaceSeparator = '\x1f';
// Entity expansion may grow a document at most this many times over, and
// only after the first megabyte, so a few entities of a real file pass and
// nested expansion bombs stop.
constexpr float mostAmplification = 20.0f;
constexpr unsigned long long amplificationFrom = 1ULL << 20;

// The element's local name, lower-cased: namespace prefixes never matter.
std::string localName(const XML_Char* name) {
  std::string_view n(name);
  if (auto cut = n.rfind(namespaceSeparator); cut != std::string_view::npos) n.remove_prefix(cut + 1);
  std::string out(n);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view trimLines(std::string_view s) {
  auto isSpace = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<std::string> collapsed(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string out = NameRules::tidy(*text);
  if (out.empty()) return std::nullopt;
  return out;
}

// What the parser meets in one file; lives for one parse.
class GPXReader {
 public:
  bool sawGPX = false;
  std::vector<GPXTrack::Point> trackPoints;
  std::vector<GPXTrack::Point> routePoints;
  std::vector<GPXTrack::Waypoint> waypoints;
  std::optional<std::string> trackName;
  std::optional<std::string> routeName;
  std::optional<std::string> fileName;

  void start(const XML_Char* rawName, const XML_Char** attributes) {
    std::string name = localName(rawName);
    if (stack_.empty() && name == "gpx") sawGPX = true;
    stack_.push_back(name);
    text_.clear();
    if (name == "trk") ++tracks_;
    if (name == "rte") ++routes_;
    if (name == "trkpt" || name == "rtept" || name == "wpt") startPoint(attributes);
  }

  void end(const XML_Char* rawName) {
    std::string name = localName(rawName);
    std::string parent = stack_.size() >= 2 ? stack_[stack_.size() - 2] : std::string();
    std::string value(trimLines(text_));
    if (name == "ele") {
      readHeight(parent, value);
    } else if (name == "name") {
      readName(parent, std::move(value));
    } else if (name == "trkpt") {
      if (tracks_ == 1 && current_) trackPoints.push_back(*current_);
    } else if (name == "rtept") {
      if (routes_ == 1 && current_) routePoints.push_back(*current_);
    } else if (name == "wpt") {
      if (current_ && currentName_)
        if (auto n = collapsed(currentName_)) waypoints.push_back({current_->lat, current_->lon, *n});
    }
    if (name == "trkpt" || name == "rtept" || name == "wpt") current_.reset();
    if (!stack_.empty()) stack_.pop_back();
    text_.clear();
  }

  void characters(std::string_view run) { text_.append(run); }

 private:
  std::vector<std::string> stack_;
  std::string text_;
  int tracks_ = 0;
  int routes_ = 0;
  std::optional<GPXTrack::Point> current_;
  std::optional<std::string> currentName_;

  void startPoint(const XML_Char** attributes) {
    currentName_.reset();
    current_.reset();
    std::optional<double> lat, lon;
    for (const XML_Char** a = attributes; a && a[0]; a += 2) {
      std::string_view key(a[0]);
      if (key == "lat") lat = GPXTrack::number(a[1]);
      if (key == "lon") lon = GPXTrack::number(a[1]);
    }
    if (!lat || !lon || std::fabs(*lat) > 90 || std::fabs(*lon) > 180) return;
    if (*lat == 0 && *lon == 0) return;  // a missing fix, not a place
    current_ = GPXTrack::Point{*lat, *lon, std::nullopt};
  }

  void readHeight(const std::string& parent, const std::string& value) {
    if (parent != "trkpt" && parent != "rtept" && parent != "wpt") return;
    auto e = GPXTrack::number(value);
    if (e && *e >= -500 && *e <= 9000 && current_) current_->ele = *e;
  }

  void readName(const std::string& parent, std::string value) {
    if (parent == "trk" && tracks_ == 1 && !trackName) {
      trackName = std::move(value);
    } else if (parent == "rte" && routes_ == 1 && !routeName) {
      routeName = std::move(value);
    } else if (parent == "metadata" && !fileName) {
      fileName = std::move(value);
    } else if (parent == "gpx" && !fileName) {
      fileName = std::move(value);
    } else if (parent == "wpt" || parent == "trkpt" || parent == "rtept") {
      currentName_ = std::move(value);
    }
  }
};

struct Parse {
  XML_Parser parser = nullptr;
  GPXReader reader;
  ~Parse() {
    if (parser) XML_ParserFree(parser);
  }
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  static_cast<Parse*>(data)->reader.start(name, attributes);
}
void XMLCALL onEnd(void* data, const XML_Char* name) {
  static_cast<Parse*>(data)->reader.end(name);
}
void XMLCALL onText(void* data, const XML_Char* text, int length) {
  static_cast<Parse*>(data)->reader.characters(std::string_view(text, static_cast<std::size_t>(length)));
}
// Outside entities are never fetched: a GPX file is read on its own.
int XMLCALL onExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
  return XML_STATUS_ERROR;
}

std::string plural(std::size_t n, std::string_view word) {
  return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

GPXTrack judge(GPXReader& r) {
  if (!r.sawGPX) throw GPXError("That isn't a GPX file: it doesn't start with <gpx>.");
  bool fromTrack = !r.trackPoints.empty();
  std::vector<GPXTrack::Point>& points = fromTrack ? r.trackPoints : r.routePoints;
  if (points.empty()) {
    if (!r.waypoints.empty())
      throw GPXError("The GPX file has only waypoints (" + std::to_string(r.waypoints.size()) +
                     "), not a track or route to ride. Export the ride as a track.");
    throw GPXError("The GPX file has no track or route in it.");
  }
  if (points.size() < GPXTrack::leastPoints)
    throw GPXError("The track has only " + plural(points.size(), "point") + ": at least 4 are needed.");
  const std::optional<std::string>& own = fromTrack ? r.trackName : r.routeName;
  GPXTrack track;
  track.name = collapsed(own ? own : r.fileName);
  track.points = std::move(points);
  track.waypoints = std::move(r.waypoints);
  return track;
}

}  // namespace

std::optional<double> GPXTrack::number(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

GPXTrack GPXTrack::parse(ByteView data) {
  if (data.empty()) throw GPXError("The file is empty.");
  if (static_cast<std::int64_t>(data.size()) > mostBytes)
    throw GPXError("The GPX file is too large to read.");
  Parse p;
  p.parser = XML_ParserCreateNS(nullptr, namespaceSeparator);
  if (!p.parser) throw GPXError("The GPX file couldn't be read.");
  XML_SetUserData(p.parser, &p);
  XML_SetParamEntityParsing(p.parser, XML_PARAM_ENTITY_PARSING_NEVER);
  XML_SetExternalEntityRefHandler(p.parser, onExternalEntity);
  XML_SetBillionLaughsAttackProtectionMaximumAmplification(p.parser, mostAmplification);
  XML_SetBillionLaughsAttackProtectionActivationThreshold(p.parser, amplificationFrom);
  XML_SetElementHandler(p.parser, onStart, onEnd);
  XML_SetCharacterDataHandler(p.parser, onText);
  bool parsed = XML_Parse(p.parser, reinterpret_cast<const char*>(data.data()), static_cast<int>(data.size()),
                          XML_TRUE) == XML_STATUS_OK;
  GPXReader& r = p.reader;
  if (parsed || !r.trackPoints.empty() || !r.routePoints.empty()) return judge(r);
  std::string detail;
  if (XML_Error code = XML_GetErrorCode(p.parser); code != XML_ERROR_NONE) {
    detail = " (";
    detail += XML_ErrorString(code);
    detail += " at line " + std::to_string(XML_GetCurrentLineNumber(p.parser)) + ")";
  }
  if (r.sawGPX) throw GPXError("The GPX file is damaged and couldn't be read" + detail + ".");
  throw GPXError("That isn't a GPX file: it doesn't start with <gpx>" + detail + ".");
}

GPXTrack GPXTrack::read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::system_error(errno, std::generic_category(), file.string());
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0) throw std::system_error(errno, std::generic_category(), file.string());
  if (size > mostBytes) throw GPXError("The GPX file is too large to read.");
  in.seekg(0, std::ios::beg);
  Bytes bytes(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
    throw std::system_error(EIO, std::generic_category(), file.string());
  return parse(bytes);
}

}  // namespace tavik
