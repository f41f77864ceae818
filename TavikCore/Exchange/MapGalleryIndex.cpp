// Reading a whole gallery index and signing one. Nothing in an index is
// believed before its maintainer's signature over the canonical form of the
// parsed document checks out with a key the caller trusts; after that, each
// curator, tally key, entry and the ratings are taken in under their own
// limits, and what can't be read is left out with a note.
#include <cmath>
#include <ctime>

#include "TavikCore/Exchange/MapGallery.h"
#include "TavikCore/Exchange/MapGalleryText.h"
#include "TavikNet/Identity/Identity.h"

namespace tavik {
namespace {

const char* const signatureFailure =
    "the index's signature doesn't check out (it was changed after it was signed, or never signed)";

std::optional<Bytes> hexOfSize(const JSONValue* v, std::size_t size) {
  const std::string* text = v ? v->asString() : nullptr;
  if (!text) return std::nullopt;
  auto bytes = bytesFromHex(*text);
  if (!bytes || bytes->size() != size) return std::nullopt;
  return bytes;
}

bool isWholeSerial(const JSONValue* v) {
  const double* n = v ? v->asNumber() : nullptr;
  return n && std::isfinite(*n) && *n == std::round(*n) && *n >= 0 && *n < 1e15;
}

void readCurators(const JSONObject& document, const std::vector<std::string>& trusting, MapGallery& out) {
  const JSONValue* v = document.find("curators");
  const JSONArray* list = v ? v->asArray() : nullptr;
  if (!list) return;
  for (std::size_t i = 0; i < list->size() && i < MapGallery::maxCurators; ++i) {
    const std::string path = "curators[" + std::to_string(i) + "]";
    try {
      auto curator = MapGallery::Curator::read((*list)[i], path);
      if (curator.isValid(trusting))
        out.curators.push_back(std::move(curator));
      else
        out.problems.push_back(path + ": its signature doesn't check out; left out");
    } catch (const MapDecodeError& e) {
      out.problems.push_back(e.description() + "; left out");
    }
  }
}

void readTallies(const JSONObject& document, MapGallery& out) {
  const JSONValue* v = document.find("tallies");
  const JSONArray* list = v ? v->asArray() : nullptr;
  if (!list) return;
  for (std::size_t i = 0; i < list->size() && i < MapGallery::maxTallies; ++i)
    if (hexOfSize(&(*list)[i], 32)) out.tallies.push_back(galleryText::lower(*(*list)[i].asString()));
}

void readEntries(const JSONObject& document, MapGallery& out) {
  const JSONValue* v = document.find("zaza");
  const JSONArray* list = v ? v->asArray() : nullptr;
  if (!list) return;
  if (list->size() > MapGallery::maxEntries)
    out.problems.push_back("zaza: only the first " + std::to_string(MapGallery::maxEntries) + " are read");
  std::set<std::string> seen;
  for (std::size_t i = 0; i < list->size() && i < MapGallery::maxEntries; ++i) {
    const std::string path = "zaza[" + std::to_string(i) + "]";
    try {
      auto entry = MapGallery::Entry::read((*list)[i], path);
      if (!seen.insert(entry.id).second)
        out.problems.push_back(path + ": the same map twice; left out");
      else
        out.zaza.push_back(std::move(entry));
    } catch (const MapDecodeError& e) {
      out.problems.push_back(e.description() + "; left out");
    }
  }
}

void readRatings(const JSONObject& document, const std::vector<std::string>& trusting, MapGallery& out) {
  const JSONValue* v = document.find("ratings");
  if (!v || v->isNull()) return;
  try {
    auto ratings = GalleryRatings::read(*v);
    std::vector<std::string> keys = trusting;
    keys.insert(keys.end(), out.tallies.begin(), out.tallies.end());
    if (ratings.isValid(keys))
      out.ratings = std::move(ratings);
    else
      out.problems.push_back("ratings: not signed by a maintainer or a tally key the index names; left out");
  } catch (const MapDecodeError& e) {
    out.problems.push_back("ratings: " + e.description() + "; left out");
  }
}

// The document of a checked signature, taken in part by part.
MapGallery decode(const JSONObject& document, const std::vector<std::string>& trusting) {
  MapGallery out;
  const JSONValue* serial = document.find("serial");
  if (!isWholeSerial(serial)) throw MapGallery::Failure("serial must be a whole number");
  out.serial = static_cast<std::int64_t>(*serial->asNumber());
  const JSONValue* issued = document.find("issued");
  if (const double* n = issued ? issued->asNumber() : nullptr; n && std::isfinite(*n)) out.issued = *n;
  const JSONValue* maintainer = document.find("maintainer");
  if (!maintainer || !maintainer->asString()) throw MapGallery::Failure("no maintainer");
  out.maintainer = galleryText::lower(*maintainer->asString());
  readCurators(document, trusting, out);
  readTallies(document, out);
  readEntries(document, out);
  readRatings(document, trusting, out);
  return out;
}

std::string utcDay(std::time_t t) {
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

}  // namespace

std::string MapGallery::liveURL(std::string_view host) {
  return "https://" + std::string(host) + std::string(livePath);
}
std::string MapGallery::downloadsURL(std::string_view host) {
  return "https://" + std::string(host) + std::string(downloadsPath);
}
std::string MapGallery::previewsURL(std::string_view host) {
  return "https://" + std::string(host) + std::string(previewsPath);
}

MapGallery::Inspection MapGallery::inspect(ByteView bytes) {
  if (bytes.size() > maxBytes)
    throw Failure("the file is " + std::to_string(bytes.size()) + " bytes; a gallery can be at most " +
                  std::to_string(maxBytes));
  JSONValue json;
  try {
    json = JSONValue::parse(bytes, parseLimits);
  } catch (const JSONParseError& e) {
    throw Failure("it isn't JSON (" + e.description() + ")");
  }
  const JSONObject* document = json.asObject();
  if (!document) throw Failure("it isn't a JSON object");
  const JSONValue* formatValue = document->find("format");
  if (!formatValue || !formatValue->asString() || *formatValue->asString() != format)
    throw Failure("its format isn't \"tavik-gallery\"");
  const JSONValue* version = document->find("version");
  if (!version || !version->asNumber() || *version->asNumber() != formatVersion)
    throw Failure("it's a version of the gallery this build doesn't read; update Tavik");

  Inspection out{*document, "", false};
  const JSONValue* maintainer = document->find("maintainer");
  if (maintainer && maintainer->asString()) out.maintainer = galleryText::lower(*maintainer->asString());
  const auto key = hexOfSize(maintainer, 32);
  const auto signature = hexOfSize(document->find("signature"), 64);
  out.signatureChecks = key && signature && Identity::verify(*signature, signedBytes(*document), *key);
  return out;
}

MapGallery MapGallery::read(ByteView bytes, const std::vector<std::string>& trusting) {
  const Inspection inspection = inspect(bytes);
  if (!inspection.signatureChecks) throw Failure(signatureFailure);
  if (std::find(trusting.begin(), trusting.end(), inspection.maintainer) == trusting.end())
    throw Failure("the index is signed by " + inspection.maintainer.substr(0, 12) +
                  "\u2026, which isn't a maintainer key this build trusts");
  return decode(inspection.document, trusting);
}

Bytes MapGallery::signedBytes(const JSONObject& document) {
  JSONObject covered;
  for (const auto& member : document.members())
    if (member.key != "signature" && member.key != "ratings") covered.set(member.key, member.value);
  Bytes out(signedPrefix.begin(), signedPrefix.end());
  const Bytes body = JSONValue::object(std::move(covered)).canonicalData();
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

JSONObject MapGallery::signedBy(JSONObject document, const Identity& maintainer) {
  document.set("maintainer", JSONValue::string(hex(maintainer.publicKey())));
  document.set("signature", JSONValue::string(hex(maintainer.sign(signedBytes(document)))));
  return document;
}

JSONObject MapGallery::emptyDocument() {
  return JSONObject{{"format", JSONValue::string(std::string(format))},
                    {"version", JSONValue::signedInteger(formatVersion)},
                    {"serial", JSONValue::signedInteger(0)},
                    {"issued", JSONValue::signedInteger(0)},
                    {"zaza", JSONValue::array({})},
                    {"curators", JSONValue::array({})},
                    {"tallies", JSONValue::array({})}};
}

JSONObject MapGallery::published(JSONObject document, const Identity& maintainer, Date at) {
  double serial = 0;
  const JSONValue* old = document.find("serial");
  if (const double* n = old ? old->asNumber() : nullptr; n && std::isfinite(*n) && *n >= 0)
    serial = std::trunc(*n);
  // An edition counter past what a whole number holds can't be advanced.
  if (serial >= 9.0e15) throw Failure("serial is too large to advance");
  const double seconds = std::chrono::duration<double>(at.time_since_epoch()).count();
  document.set("serial", JSONValue::signedInteger(static_cast<std::int64_t>(serial) + 1));
  document.set("issued", JSONValue::number(galleryText::whole(seconds)));
  document.set("updated", JSONValue::string(utcDay(static_cast<std::time_t>(std::floor(seconds)))));
  return signedBy(std::move(document), maintainer);
}

Bytes MapGallery::Curator::signedBytes() const {
  const std::string text = std::string(signedPrefix) + key + "|" + name + "|" +
                           std::to_string(static_cast<std::int64_t>(std::trunc(since)));
  return Bytes(text.begin(), text.end());
}

bool MapGallery::Curator::isValid(const std::vector<std::string>& trusting) const {
  if (!std::isfinite(since) || std::fabs(since) >= 1e15) return false;
  if (std::find(trusting.begin(), trusting.end(), maintainer) == trusting.end()) return false;
  const auto maintainerKey = bytesFromHex(maintainer);
  const auto signatureBytes = bytesFromHex(signature);
  const auto curatorKey = bytesFromHex(key);
  if (!maintainerKey || !signatureBytes || !curatorKey || curatorKey->size() != 32) return false;
  return Identity::verify(*signatureBytes, signedBytes(), *maintainerKey);
}

MapGallery::Curator MapGallery::Curator::countersigned(std::string_view key, std::string name, Date since,
                                                       const Identity& by) {
  Curator c;
  c.key = galleryText::lower(key);
  c.name = std::move(name);
  c.since = galleryText::whole(std::chrono::duration<double>(since.time_since_epoch()).count());
  c.maintainer = hex(by.publicKey());
  c.signature = hex(by.sign(c.signedBytes()));
  return c;
}

}  // namespace tavik
