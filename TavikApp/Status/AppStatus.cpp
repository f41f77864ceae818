#include "TavikApp/Status/AppStatus.h"

#include <tuple>

#include "TavikApp/Status/StatusText.h"
#include "TavikApp/Status/UpdateOffer.h"
#include "TavikApp/Web/AddressParts.h"

namespace tavik {

namespace {

std::string readErrorText(AppStatus::ReadError::Kind kind, const std::optional<std::string>& format,
                          std::optional<std::int64_t> number) {
  using Kind = AppStatus::ReadError::Kind;
  switch (kind) {
    case Kind::wrongFormat:
      return format ? "format is \"" + *format + "\", not \"tavik-status\""
                    : "format is missing, not \"tavik-status\"";
    case Kind::wrongVersion:
      return number ? "version is " + std::to_string(*number) + ", and this app reads version 1"
                    : "version is missing, and this app reads version 1";
    case Kind::tooBig:
      return std::to_string(number.value_or(0)) + " bytes is too big for a status file";
    case Kind::http:
      return "HTTP " + std::to_string(number.value_or(0));
    case Kind::notJSON:
      return "not a JSON object";
  }
  return "not a JSON object";
}

bool sameSpecial(const SpecialEvent& a, const SpecialEvent& b) {
  return std::tie(a.id, a.title, a.about, a.start, a.mode, a.mapID, a.laps, a.km, a.minutes, a.workout,
                  a.link) == std::tie(b.id, b.title, b.about, b.start, b.mode, b.mapID, b.laps, b.km,
                                      b.minutes, b.workout, b.link);
}

// The entry's field when it says something, else the file-wide one; an
// unreadable entry field is not replaced.
const AppStatus::Field& effective(const AppStatus::Device* entry, AppStatus::Field AppStatus::Device::*member,
                                  const AppStatus::Field& fileWide) {
  if (entry && (entry->*member).kind != AppStatus::Field::Kind::absent) return entry->*member;
  return fileWide;
}

}  // namespace

AppStatus::ReadError::ReadError(Kind k, std::optional<std::string> f, std::optional<std::int64_t> n)
    : std::runtime_error(readErrorText(k, f, n)), kind(k), format(std::move(f)), number(n) {}

std::set<std::string> AppStatus::Hosts::linkHosts() const {
  std::set<std::string> out(appStore.begin(), appStore.end());
  if (!testFlight.empty()) out.insert(testFlight);
  if (!maker.empty()) out.insert(maker);
  return out;
}

std::string AppStatus::Hosts::helperPrefix() const {
  return "https://" + maker + "/hs/serverless/";
}

std::optional<std::string> AppStatus::Hosts::liveURL() const {
  if (maker.empty()) return std::nullopt;
  return "https://" + maker + "/hubfs/tavik/app/status.json";
}

bool operator==(const AppStatus& a, const AppStatus& b) {
  if (a.specials.size() != b.specials.size()) return false;
  for (std::size_t i = 0; i < a.specials.size(); ++i)
    if (!sameSpecial(a.specials[i], b.specials[i])) return false;
  return std::tie(a.welcome, a.latest, a.minimum, a.whatsNew, a.devices, a.helpers, a.unreadableHelpers,
                  a.network, a.hideList, a.zaza, a.featuredWorkout, a.problems) ==
         std::tie(b.welcome, b.latest, b.minimum, b.whatsNew, b.devices, b.helpers, b.unreadableHelpers,
                  b.network, b.hideList, b.zaza, b.featuredWorkout, b.problems);
}

std::optional<WebAddress> signInHelperAddress(const std::optional<std::string>& text,
                                              const AppStatus::Hosts& hosts) {
  if (!text || hosts.maker.empty()) return std::nullopt;
  const std::string trimmed = StatusText::trimAll(*text);
  auto parts = AddressParts::parse(trimmed);
  if (!parts || parts->scheme != "https" || parts->host != hosts.maker) return std::nullopt;
  if (parts->port || parts->user || parts->password) return std::nullopt;
  if (trimmed.rfind(hosts.helperPrefix(), 0) != 0) return std::nullopt;
  // The parser folds dot segments away, so ".." is looked for in the text as written.
  const std::string written = trimmed.substr(0, trimmed.find_first_of("?#"));
  if (written.find("..") != std::string::npos) return std::nullopt;
  return WebAddress{trimmed, parts->scheme, parts->host};
}

std::optional<AppStatus::Welcome> AppStatus::welcomeToShow(const std::set<std::string>& seen) const {
  if (!welcome) return std::nullopt;
  if (welcome->show == Welcome::Show::once && seen.count(welcome->id)) return std::nullopt;
  return welcome;
}

UpdateDecision AppStatus::update(StatusDevice device, const std::optional<AppVersion>& current, bool fresh,
                                 const std::optional<std::string>& dismissed) const {
  using K = Field::Kind;
  auto none = [](std::string why) { return UpdateDecision{UpdatePrompt{}, std::move(why)}; };
  if (!current) return none("this build's own version can't be read");
  auto found = devices.find(device);
  const Device* entry = found == devices.end() ? nullptr : &found->second;
  const Field& latestField = effective(entry, &Device::latest, latest);
  if (latestField.kind == K::unreadable)
    return none("the latest version can't be read, so updates are ignored");
  if (latestField.kind == K::absent) return none("no latest version");
  const Field& minimumField = effective(entry, &Device::minimum, minimum);
  if (minimumField.kind == K::unreadable)
    return none("the minimum version can't be read, so updates are ignored");
  const AppVersion& L = *latestField.version;
  const std::optional<AppVersion> M = minimumField.version;
  const std::string C = current->description();
  if (M && L.isOlderThan(*M))
    return none("the minimum (" + M->description() + ") is above the latest (" + L.description() +
                "), which makes no sense, so updates are ignored");
  if (!current->isOlderThan(L)) return none(C + " is up to date (latest " + L.description() + ")");
  if (!entry || !entry->download)
    return none(C + " is behind " + L.description() + ", but there's no download link for the " +
                std::string(StatusDevices::title(device)));
  UpdateOffer offer{*current, L, M, entry->whatsNew ? *entry->whatsNew : whatsNew, *entry->download, device};
  const bool alreadyOffered = dismissed && *dismissed == L.key();
  if (M && current->isOlderThan(*M)) {
    if (fresh)
      return {UpdatePrompt{UpdatePrompt::Kind::required, offer},
              C + " is below the minimum " + M->description() + ": update required"};
    if (alreadyOffered) return none(L.description() + " was already offered");
    return {UpdatePrompt{UpdatePrompt::Kind::available, offer},
            C + " is below the minimum " + M->description() + ", from the saved copy: offered, not required"};
  }
  if (alreadyOffered) return none(L.description() + " was already offered");
  return {UpdatePrompt{UpdatePrompt::Kind::available, offer},
          C + " is behind " + L.description() + ": update offered"};
}

std::pair<std::optional<AppStatus::NetworkGate>, std::string> AppStatus::networkGate(
    StatusDevice device, const std::optional<AppVersion>& current) const {
  if (network.paused)
    return {NetworkGate{NetworkGate::Kind::paused, network.message, {}, {}}, "riding with others is paused"};
  if (!current) return {std::nullopt, "this build's own version can't be read"};
  auto found = devices.find(device);
  const Device* entry = found == devices.end() ? nullptr : &found->second;
  const std::optional<WebAddress> download = entry ? entry->download : std::nullopt;
  const Field& latestField = effective(entry, &Device::latest, latest);
  const Field& minimumField = effective(entry, &Device::minimum, minimum);
  const std::optional<AppVersion> L = latestField.version;
  const std::optional<AppVersion> M = minimumField.version;
  const std::string C = current->description();
  if (M && current->isOlderThan(*M) && !(L && L->isOlderThan(*M)))
    return {NetworkGate{NetworkGate::Kind::appTooOld, {}, M, download},
            C + " is below the minimum " + M->description() + ": no riding with others"};
  if (network.minimum.isValue() && current->isOlderThan(*network.minimum.version))
    return {NetworkGate{NetworkGate::Kind::tooOld, {}, network.minimum.version, download},
            C + " is below the minimum for riding with others, " + network.minimum.version->description()};
  return {std::nullopt, "riding with others is open"};
}

AppStatus::HelperSetting AppStatus::helper(std::string_view service) const {
  if (auto found = helpers.find(std::string(service)); found != helpers.end())
    return {HelperSetting::Kind::address, found->second};
  if (unreadableHelpers.count(std::string(service)) || unreadableHelpers.count("*"))
    return {HelperSetting::Kind::keep, std::nullopt};
  return {};
}

}  // namespace tavik
