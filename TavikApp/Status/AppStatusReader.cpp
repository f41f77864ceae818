// Reading the status file: refusal tests, then a raw stage that mirrors the
// document with every member optional, then a checking stage that builds the
// record and its problem lines.
#include <algorithm>
#include <cstdio>
#include <regex>

#include "TavikApp/Status/AppStatus.h"
#include "TavikApp/Status/StatusText.h"
#include "TavikApp/Web/AddressParts.h"
#include "TavikCore/Settings/Localizer.h"
#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikFoundation/Text/TextFold.h"

namespace tavik {

namespace {

// A member that is missing, present with a value the checking stage reads,
// or present but of the wrong kind.
template <class T>
struct Part {
  bool unreadable = false;
  std::optional<T> value;
  bool present() const { return unreadable || value.has_value(); }
};

struct RawVersion {
  std::string version;
  std::optional<std::string> build;
};

struct RawWelcome {
  std::optional<std::string> id, title, body, linkTitle, linkURL, show;
  bool hasLink = false;
};

struct RawDevice {
  std::optional<std::string> download;
  Part<RawVersion> latest, minimum;
  std::optional<std::vector<std::string>> whatsNew;
};

struct RawNetwork {
  Part<RawVersion> minimum;
  bool paused = false;
  bool hasMessage = false;
  std::optional<std::string> messageTitle, messageBody;
  Part<NetworkStart> start;
};

struct RawFeatured {
  std::optional<std::string> id, title, about, url;
};

struct Raw {
  std::optional<RawWelcome> welcome;
  Part<RawVersion> latest, minimum;
  std::optional<std::vector<std::string>> whatsNew;
  std::optional<std::vector<std::pair<std::string, RawDevice>>> devices;
  std::optional<std::vector<std::pair<std::string, std::string>>> helpers;
  std::set<std::string> unreadableHelpers;
  std::optional<std::vector<std::optional<SpecialEvent::Raw>>> specials;
  std::optional<RawNetwork> network;
  Part<HideList> hideList;
  std::optional<std::vector<std::optional<MapOffer::Raw>>> zaza;
  Part<RawFeatured> featured;
  std::vector<std::string> problems;
};

struct WrongType {};

// A string member; null or missing gives none, another kind throws.
std::optional<std::string> optionalString(const JSONObject& object, std::string_view key) {
  const JSONValue* v = object.find(key);
  if (!v || v->isNull()) return std::nullopt;
  if (auto s = v->asString()) return *s;
  throw WrongType{};
}

std::optional<std::vector<std::string>> stringList(const JSONValue& v) {
  const JSONArray* array = v.asArray();
  if (!array) return std::nullopt;
  std::vector<std::string> out;
  for (const JSONValue& e : *array) {
    const std::string* s = e.asString();
    if (!s) return std::nullopt;
    out.push_back(*s);
  }
  return out;
}

std::optional<std::int64_t> wholeNumber(const JSONValue& v) {
  const double* n = v.asNumber();
  if (!n) return std::nullopt;
  return v.asSigned64();
}

Part<RawVersion> versionPart(const JSONObject& object, std::string_view key) {
  Part<RawVersion> out;
  const JSONValue* v = object.find(key);
  if (!v || v->isNull()) return out;
  if (auto s = v->asString()) {
    out.value = RawVersion{*s, std::nullopt};
    return out;
  }
  const JSONObject* o = v->asObject();
  const JSONValue* version = o ? o->find("version") : nullptr;
  if (!version || !version->asString()) {
    out.unreadable = true;
    return out;
  }
  RawVersion raw{*version->asString(), std::nullopt};
  if (const JSONValue* build = o->find("build"); build && !build->isNull()) {
    if (auto s = build->asString()) {
      raw.build = *s;
    } else if (auto n = wholeNumber(*build)) {
      raw.build = std::to_string(*n);
    } else {
      out.unreadable = true;
      return out;
    }
  }
  out.value = std::move(raw);
  return out;
}

std::optional<RawWelcome> rawWelcome(const JSONValue& v) {
  const JSONObject* o = v.asObject();
  if (!o) return std::nullopt;
  try {
    RawWelcome w;
    w.id = optionalString(*o, "id");
    w.title = optionalString(*o, "title");
    w.body = optionalString(*o, "body");
    w.show = optionalString(*o, "show");
    if (const JSONValue* link = o->find("link"); link && !link->isNull()) {
      const JSONObject* l = link->asObject();
      if (!l) return std::nullopt;
      w.hasLink = true;
      w.linkTitle = optionalString(*l, "title");
      w.linkURL = optionalString(*l, "url");
    }
    return w;
  } catch (const WrongType&) {
    return std::nullopt;
  }
}

std::optional<RawDevice> rawDevice(const JSONValue& v) {
  const JSONObject* o = v.asObject();
  if (!o) return std::nullopt;
  RawDevice d;
  try {
    d.download = optionalString(*o, "download");
  } catch (const WrongType&) {
    return std::nullopt;
  }
  if (const JSONValue* lines = o->find("whatsNew"); lines && !lines->isNull()) {
    d.whatsNew = stringList(*lines);
    if (!d.whatsNew) return std::nullopt;
  }
  d.latest = versionPart(*o, "latest");
  d.minimum = versionPart(*o, "minimum");
  return d;
}

std::optional<RawNetwork> rawNetwork(const JSONValue& v) {
  const JSONObject* o = v.asObject();
  if (!o) return std::nullopt;
  RawNetwork n;
  n.minimum = versionPart(*o, "minimum");
  if (const JSONValue* paused = o->find("paused"); paused && paused->asBool()) n.paused = *paused->asBool();
  if (const JSONValue* message = o->find("message"); message && message->asObject()) {
    try {
      n.messageTitle = optionalString(*message->asObject(), "title");
      n.messageBody = optionalString(*message->asObject(), "body");
      n.hasMessage = true;
    } catch (const WrongType&) {
      n.messageTitle.reset();
      n.messageBody.reset();
    }
  }
  if (const JSONValue* start = o->find("start")) {
    n.start.unreadable = true;
    if (start->asObject()) {
      try {
        n.start.value = NetworkStart::read(*start);
        n.start.unreadable = false;
      } catch (...) {
      }
    }
  }
  return n;
}

std::optional<MapOffer::Raw> rawOffer(const JSONValue& v) {
  const JSONObject* o = v.asObject();
  if (!o) return std::nullopt;
  try {
    MapOffer::Raw raw;
    raw.id = optionalString(*o, "id");
    raw.url = optionalString(*o, "url");
    if (const JSONValue* indexes = o->find("indexes"); indexes && !indexes->isNull()) {
      const JSONObject* io = indexes->asObject();
      if (!io) return std::nullopt;
      std::map<std::string, std::int64_t> map;
      for (const auto& m : io->members()) {
        auto n = wholeNumber(m.value);
        if (!n) return std::nullopt;
        map[m.key] = *n;
      }
      raw.indexes = std::move(map);
    }
    return raw;
  } catch (const WrongType&) {
    return std::nullopt;
  }
}

std::optional<SpecialEvent::Raw> rawSpecial(const JSONValue& v) {
  if (!v.asObject()) return std::nullopt;
  try {
    return SpecialEvent::Raw::read(v);
  } catch (...) {
    return std::nullopt;
  }
}

template <class T, class Read>
std::optional<std::vector<std::optional<T>>> lenientList(const JSONValue& v, Read read) {
  const JSONArray* array = v.asArray();
  if (!array) return std::nullopt;
  std::vector<std::optional<T>> out;
  out.reserve(array->size());
  for (const JSONValue& e : *array) out.push_back(read(e));
  return out;
}

Raw rawStage(const JSONObject& top) {
  Raw raw;
  auto& lines = raw.problems;
  if (const JSONValue* v = top.find("welcome")) {
    raw.welcome = rawWelcome(*v);
    if (!raw.welcome) lines.push_back("welcome: unreadable; left out");
  }
  raw.latest = versionPart(top, "latest");
  raw.minimum = versionPart(top, "minimum");
  if (const JSONValue* v = top.find("whatsNew")) {
    raw.whatsNew = stringList(*v);
    if (!raw.whatsNew) lines.push_back("whatsNew: unreadable; left out");
  }
  if (const JSONValue* v = top.find("specials")) {
    raw.specials = lenientList<SpecialEvent::Raw>(*v, rawSpecial);
    if (!raw.specials) lines.push_back("specials: not a list; left out");
  }
  if (const JSONValue* v = top.find("network")) {
    raw.network = rawNetwork(*v);
    if (!raw.network) lines.push_back("network: unreadable; left out");
  }
  if (const JSONValue* v = top.find("hideList")) {
    raw.hideList.unreadable = true;
    if (v->asObject()) {
      try {
        raw.hideList.value = HideList::read(*v);
        raw.hideList.unreadable = false;
      } catch (...) {
      }
    }
  }
  if (const JSONValue* v = top.find("zaza")) {
    raw.zaza = lenientList<MapOffer::Raw>(*v, rawOffer);
    if (!raw.zaza) lines.push_back("zaza: not a list; left out");
  }
  if (const JSONValue* v = top.find("featuredWorkout")) {
    raw.featured.unreadable = true;
    if (const JSONObject* o = v->asObject()) {
      try {
        raw.featured.value = RawFeatured{optionalString(*o, "id"), optionalString(*o, "title"),
                                         optionalString(*o, "about"), optionalString(*o, "url")};
        raw.featured.unreadable = false;
      } catch (const WrongType&) {
      }
    }
  }
  if (const JSONValue* v = top.find("helpers")) {
    if (const JSONObject* o = v->asObject()) {
      raw.helpers.emplace();
      for (const auto& m : o->members()) {
        if (const std::string* s = m.value.asString()) {
          raw.helpers->emplace_back(m.key, *s);
        } else {
          raw.unreadableHelpers.insert(m.key);
          lines.push_back("helpers." + m.key + ": not an address; the app keeps the one it had");
        }
      }
    } else {
      raw.unreadableHelpers.insert("*");
      lines.push_back("helpers: not an object; the app keeps the addresses it had");
    }
  }
  if (const JSONValue* v = top.find("devices")) {
    if (const JSONObject* o = v->asObject()) {
      raw.devices.emplace();
      for (const auto& m : o->members()) {
        if (auto device = rawDevice(m.value))
          raw.devices->emplace_back(m.key, std::move(*device));
        else
          lines.push_back("devices." + m.key + ": unreadable; left out");
      }
    } else {
      lines.push_back("devices: not an object; left out");
    }
  }
  return raw;
}

class Checker {
 public:
  Checker(const AppStatus::Hosts& hosts, AppStatus& out) : hosts_(hosts), out_(out) {}

  AppStatus::Field field(const Part<RawVersion>& raw, const std::string& name) {
    if (!raw.present()) return AppStatus::Field::absent();
    if (raw.unreadable) {
      line(name + ": not a version (\"1.2\", or {\"version\": \"1.2\", \"build\": 3})");
      return AppStatus::Field::unreadable();
    }
    const RawVersion& v = *raw.value;
    if (auto version = AppVersion::make(v.version, v.build)) return AppStatus::Field::of(std::move(*version));
    line(v.build ? name + ": " + v.version + " build " + *v.build + " isn't whole numbers and dots"
                 : name + ": " + v.version + " isn't whole numbers and dots");
    return AppStatus::Field::unreadable();
  }

  std::optional<WebAddress> link(const std::optional<std::string>& text, const std::string& name,
                                 const std::set<std::string>* hosts) {
    if (!text) return std::nullopt;
    const std::string t = StatusText::trimBlanks(*text);
    if (t.empty()) return std::nullopt;
    auto parts = AddressParts::parse(t);
    if (!parts || parts->scheme != "https" || parts->host.empty()) {
      line(name + ": \"" + t + "\" isn't an https link; left out");
      return std::nullopt;
    }
    if (hosts && (!hosts->count(parts->host) || parts->user || parts->port)) {
      std::string joined;
      for (const auto& h : *hosts) joined += (joined.empty() ? "" : ", ") + h;
      line(name + ": \"" + t + "\" isn't on " + joined + "; left out");
      return std::nullopt;
    }
    return WebAddress{t, parts->scheme, parts->host};
  }

  static std::vector<std::string> clean(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) {
      std::string t = StatusText::trimAll(l);
      if (!t.empty()) out.push_back(std::move(t));
    }
    if (out.size() > 12) out.resize(12);
    return out;
  }

  void welcome(const RawWelcome& raw) {
    const std::string id = StatusText::trimAll(raw.id.value_or(""));
    const std::string title = StatusText::trimAll(raw.title.value_or(""));
    const std::string body = StatusText::trimAll(raw.body.value_or(""));
    if (id.empty() || title.empty() || body.empty()) {
      line("welcome: needs an id, a title and a body; not shown");
      return;
    }
    AppStatus::Welcome w{id, title, body, {}, {}, AppStatus::Welcome::Show::once};
    if (raw.show && *raw.show == "everyLaunch") {
      w.show = AppStatus::Welcome::Show::everyLaunch;
    } else if (raw.show && *raw.show != "once") {
      line("welcome.show: \"" + *raw.show + "\" isn't once or everyLaunch; shown once");
    }
    const auto hosts = hosts_.linkHosts();
    w.link = link(raw.hasLink ? raw.linkURL : std::nullopt, "welcome.link.url", &hosts);
    w.linkTitle = StatusText::trimAll(raw.linkTitle.value_or(""));
    if (w.linkTitle.empty()) w.linkTitle = tr("Read more", nullptr);
    out_.welcome = std::move(w);
  }

  void devices(const std::vector<std::pair<std::string, RawDevice>>& raw) {
    const auto hosts = hosts_.linkHosts();
    for (const auto& [key, d] : raw) {
      auto kind = StatusDevices::fromRawValue(key);
      if (!kind) {
        line("devices: \"" + key + "\" isn't iphone, ipad or mac");
        continue;
      }
      AppStatus::Device device;
      const std::string prefix = "devices." + key + ".";
      device.download = link(d.download, prefix + "download", &hosts);
      device.latest = field(d.latest, prefix + "latest");
      device.minimum = field(d.minimum, prefix + "minimum");
      if (d.whatsNew) device.whatsNew = clean(*d.whatsNew);
      out_.devices[*kind] = std::move(device);
    }
  }

  static bool isServiceName(std::string_view name) {
    if (name.size() > 32) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
  }

  void helpers(const std::vector<std::pair<std::string, std::string>>& raw) {
    const std::string prefix = hosts_.helperPrefix();
    for (const auto& [name, value] : raw) {
      if (!isServiceName(name)) {
        line("helpers: \"" + firstCharacters(name, 32) + "\" isn't a service name; left out");
        continue;
      }
      if (StatusText::trimBlanks(value).empty()) continue;
      auto address = link(value, "helpers." + name, nullptr);
      if (!address) {
        out_.unreadableHelpers.insert(name);
        continue;
      }
      auto helper = signInHelperAddress(address->text, hosts_);
      if (!helper) {
        line("helpers." + name + ": \"" + value + "\" isn't under " + prefix + "; refused");
        std::printf("[status] refused sign-in helper for %s: %s (only %s is accepted)\n", name.c_str(),
                    value.c_str(), prefix.c_str());
        std::fflush(stdout);
        out_.unreadableHelpers.insert(name);
        continue;
      }
      out_.helpers[name] = std::move(*helper);
    }
  }

  void network(const RawNetwork& raw) {
    out_.network.minimum = field(raw.minimum, "network.minimum");
    out_.network.paused = raw.paused;
    if (raw.hasMessage) {
      AppStatus::Message m{StatusText::trimAll(raw.messageTitle.value_or("")),
                           StatusText::trimAll(raw.messageBody.value_or(""))};
      if (!m.title.empty() && !m.body.empty())
        out_.network.message = std::move(m);
      else
        line("network.message: needs a title and a body; not shown");
    }
    if (raw.start.present()) {
      const NetworkStart* start = raw.start.value ? &*raw.start.value : nullptr;
      std::vector<std::string> own;
      if (start && !start->maintainer.empty()) own.push_back(start->maintainer);
      if (start && start->isValid(own))
        out_.network.start = *start;
      else
        line("network.start: unreadable, or its signature doesn't check out; left out");
    }
  }

  void featured(const Part<RawFeatured>& raw) {
    if (raw.unreadable) {
      line("featuredWorkout: unreadable; not shown");
      return;
    }
    const RawFeatured& f = *raw.value;
    const std::string id = StatusText::trimBlanks(f.id.value_or(""));
    const std::string title = StatusText::trimAll(f.title.value_or(""));
    const std::string about = StatusText::trimAll(f.about.value_or(""));
    static const std::regex idPattern("^[a-z0-9]+(-[a-z0-9]+)*$");
    const bool idOK = !id.empty() && StatusText::characters(id) <= 60 && std::regex_match(id, idPattern);
    const bool titleOK = !title.empty() && StatusText::characters(title) <= 60;
    if (!idOK || !titleOK || StatusText::characters(about) > 240) {
      line(
          "featuredWorkout: needs the workout's id, a title of up to 60 characters and an about of up to "
          "240; "
          "not shown");
      return;
    }
    auto url = link(f.url, "featuredWorkout.url", nullptr);
    if (!url) {
      if (!f.url || f.url->empty()) line("featuredWorkout: needs a url; not shown");
      return;
    }
    out_.featuredWorkout = AppStatus::FeaturedWorkout{id, title, about, std::move(*url)};
  }

  void line(std::string text) { out_.problems.push_back(std::move(text)); }

 private:
  static std::string firstCharacters(const std::string& text, std::size_t count) {
    const std::u32string scalars = TextFold::scalars(text);
    return scalars.size() <= count ? text : TextFold::utf8(std::u32string_view(scalars).substr(0, count));
  }

  const AppStatus::Hosts& hosts_;
  AppStatus& out_;
};

void refusalTests(const JSONObject& top) {
  const JSONValue* format = top.find("format");
  const std::string* formatText = format ? format->asString() : nullptr;
  if (!formatText || *formatText != "tavik-status")
    throw AppStatus::ReadError::wrongFormat(formatText ? std::optional<std::string>(*formatText)
                                                       : std::nullopt);
  const JSONValue* version = top.find("version");
  const auto number = version ? wholeNumber(*version) : std::nullopt;
  if (!number || *number != 1) throw AppStatus::ReadError::wrongVersion(number);
}

}  // namespace

AppStatus AppStatus::decode(ByteView bytes, const Hosts& hosts) {
  if (bytes.size() > maxBytes) throw ReadError::tooBig(static_cast<std::int64_t>(bytes.size()));
  JSONValue document;
  try {
    document = JSONValue::parse(bytes, JSONValue::ParseLimits{64, 1'000'000, 65'536});
  } catch (const std::exception&) {
    throw ReadError::notJSON();
  }
  const JSONObject* top = document.asObject();
  if (!top) throw ReadError::notJSON();
  refusalTests(*top);
  Raw raw = rawStage(*top);

  AppStatus out;
  out.problems = std::move(raw.problems);
  out.unreadableHelpers = std::move(raw.unreadableHelpers);
  Checker check(hosts, out);
  if (raw.welcome) check.welcome(*raw.welcome);
  out.latest = check.field(raw.latest, "latest");
  out.minimum = check.field(raw.minimum, "minimum");
  if (raw.whatsNew) out.whatsNew = Checker::clean(*raw.whatsNew);
  if (raw.devices) check.devices(*raw.devices);
  if (raw.helpers) check.helpers(*raw.helpers);
  if (raw.specials) {
    auto reading = SpecialEvent::read(*raw.specials);
    out.specials = std::move(reading.specials);
    for (auto& p : reading.problems) check.line(std::move(p));
  }
  if (raw.network) check.network(*raw.network);
  if (raw.hideList.present()) {
    if (raw.hideList.value && raw.hideList.value->isPlausible())
      out.hideList = std::move(raw.hideList.value);
    else
      check.line("hideList: unreadable; left out");
  }
  if (raw.zaza) {
    auto reading = MapOffer::read(*raw.zaza);
    out.zaza = std::move(reading.offers);
    for (auto& p : reading.problems) check.line(std::move(p));
  }
  if (raw.featured.present()) check.featured(raw.featured);
  return out;
}

}  // namespace tavik
