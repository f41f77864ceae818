#include "TavikCore/Exchange/MapSubmission.h"

#include "TavikCore/Exchange/MapGallery.h"
#include "TavikCore/Settings/Format.h"
#include "TavikCore/Settings/Localizer.h"
#include "TavikFoundation/Bytes/Base64.h"
#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/Text/TextFold.h"
#include "TavikFoundation/Text/Unicode.h"
#include "TavikFoundation/Web/WebAddress.h"

namespace tavik {

std::string MapSubmission::defaultHelper(std::string_view host) {
  return "https://" + std::string(host) + std::string(helperPath);
}

bool MapSubmission::acceptableHelper(std::string_view address) {
  auto parsed = WebAddress::parse(address);
  return parsed && parsed->isSecure();
}

std::vector<std::string> MapSubmission::problems(const MapReport& report, std::int64_t bytes) {
  std::vector<std::string> out;
  if (!report.ok())
    out.push_back(tr("It doesn't check out: fix what `tavik map check` lists first.",
                     "Submit to gallery: why a map can't be sent."));
  std::vector<double> laps;
  for (const auto& route : report.routes) laps.push_back(route.lapLength);
  if (auto listing = MapGallery::listingProblem(laps)) out.push_back(*listing);
  if (bytes > maxBytes)
    out.push_back(
        tr("At %@ it's too big to send from the app (the most is 4 MB). Email it instead, or open a pull "
           "request.",
           "Submit to gallery: why a map can't be sent from the app. %@ is the map file's size, such as "
           "6.2 MB.",
           Format::bytes(bytes)));
  return out;
}

std::string MapSubmission::cleanNote(std::string_view note) {
  std::u32string kept;
  for (char32_t c : TextFold::scalars(note))
    if (c == U'\n' || (c >= 0x20 && c != 0x7F)) kept += c;
  std::size_t a = 0, b = kept.size();
  while (a < b && TextFold::isWhiteSpace(kept[a])) ++a;
  while (b > a && TextFold::isWhiteSpace(kept[b - 1])) --b;
  std::string text = TextFold::utf8(std::u32string_view(kept).substr(a, b - a));
  auto characters = unicode::graphemes(text);
  if (characters.size() <= maxNote) return text;
  std::string cut;
  for (std::size_t i = 0; i < maxNote; ++i) cut += characters[i];
  return cut;
}

Bytes MapSubmission::body(ByteView file, const std::string& id, const std::string& name,
                          const std::string& author, std::int64_t version, std::string_view note,
                          const std::string& app) {
  JSONValue object = JSONValue::object({
      {"app", JSONValue::string(app)},
      {"author", JSONValue::string(author)},
      {"bytes", JSONValue::number(double(file.size()))},
      {"file", JSONValue::string(base64(file))},
      {"id", JSONValue::string(id)},
      {"name", JSONValue::string(name)},
      {"note", JSONValue::string(cleanNote(note))},
      {"version", JSONValue::number(double(version))},
  });
  Bytes out;
  out.reserve(4096);
  Bytes written = object.canonicalData();
  out.insert(out.end(), written.begin(), written.end());
  return out;
}

namespace {

// A string member's first 300 characters; nothing when absent or not a string.
std::optional<std::string> member(const JSONObject* reply, std::string_view key) {
  if (!reply) return std::nullopt;
  const JSONValue* value = reply->find(key);
  const std::string* text = value ? value->asString() : nullptr;
  if (!text) return std::nullopt;
  auto characters = unicode::graphemes(*text);
  if (characters.size() <= 300) return *text;
  std::string cut;
  for (std::size_t i = 0; i < 300; ++i) cut += characters[i];
  return cut;
}

}  // namespace

MapSubmission::Outcome MapSubmission::read(long status, ByteView body) {
  std::optional<JSONValue> parsed;
  try {
    parsed = JSONValue::parse(body, JSONValue::ParseLimits{4, 64, 1024});
  } catch (const std::exception&) {
    // an unreadable reply only loses its members
  }
  const JSONObject* reply = parsed ? parsed->asObject() : nullptr;
  auto message = member(reply, "message");
  const std::string statusText = std::to_string(status);
  if (status == 200) {
    auto state = member(reply, "status");
    auto ticket = member(reply, "ticket");
    if (state && (*state == "queued" || *state == "already") && ticket)
      return Receipt{*ticket, *state == "already"};
  } else if (status == 429) {
    return Failure(
        message.value_or(tr("Too many maps have been sent from here today. Try again tomorrow, or email it.",
                            "Submit to gallery: the function's rate limit.")),
        true);
  } else if (status == 413) {
    return Failure(message.value_or(tr("The map is too big to send this way.",
                                       "Submit to gallery: the function refused a big file.")),
                   true);
  } else if (status >= 400 && status <= 499) {
    return Failure(message.value_or(tr("The gallery's queue turned it down (%@).",
                                       "Submit to gallery: an error. %@ is the HTTP status.", statusText)),
                   false);
  }
  return Failure(tr("The gallery's queue isn't answering just now (%@). Try again later, or email the map.",
                    "Submit to gallery: the function failed. %@ is the HTTP status.", statusText),
                 true);
}

}  // namespace tavik
