#include "TavikApp/Status/AppStatusService.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "TavikApp/Web/AddressParts.h"
#include "TavikCore/Setup/LaunchFlags.h"
#include "TavikFoundation/Defaults/UserDefaults.h"
#include "TavikFoundation/Files/UserFolders.h"
#include "TavikFoundation/Runtime/SerialQueue.h"

namespace tavik {

namespace {

std::string percentDecoded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

Bytes readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("couldn't open " + path.string());
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("couldn't read " + path.string());
  return bytes;
}

std::string fileAddress(const std::string& value) {
  std::filesystem::path path = value;
  if (value == "~" || value.rfind("~/", 0) == 0)
    path = UserFolders::home() / value.substr(value.size() > 1 ? 2 : 1);
  if (path.is_relative()) path = std::filesystem::current_path() / path;
  return "file://" + path.lexically_normal().string();
}

}  // namespace

AppStatusService::Setup AppStatusService::Setup::fromLaunch(const LaunchFlags& flags,
                                                            const AppStatus::Hosts& hosts,
                                                            std::string versionText,
                                                            std::optional<std::string> buildText,
                                                            bool testRun) {
  Setup setup;
  if (auto v = flags.value("-tavik-app-version")) versionText = *v;
  if (auto b = flags.value("-tavik-app-build")) buildText = *b;
  const auto value = flags.value("-tavik-status");
  if (!value) {
    if (!testRun && !flags.scripted()) setup.source = hosts.liveURL();
  } else if (*value == "off") {
  } else if (*value == "live") {
    setup.source = hosts.liveURL();
  } else if (value->find("://") != std::string::npos) {
    if (AddressParts::parse(*value)) setup.source = *value;
  } else {
    setup.source = fileAddress(*value);
  }
  setup.current = AppVersion::make(versionText, buildText);
  setup.device = StatusDevice::mac;
  setup.reset = flags.statusReset();
  return setup;
}

std::string AppStatusService::requestURL(const std::string& source, bool bypassCDN,
                                         std::chrono::system_clock::time_point now) {
  auto parts = AddressParts::parse(source);
  if (!parts || (parts->scheme != "https" && parts->scheme != "http")) return source;
  const auto seconds = std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
  const auto value = bypassCDN ? seconds : (seconds >= 0 ? seconds / 900 : (seconds - 899) / 900);
  return AddressParts::appendingQueryItem(source, "t", std::to_string(value)).value_or(source);
}

Bytes AppStatusService::download(const std::string& address, const HttpClient& client, const Timing& timing) {
  auto parts = AddressParts::parse(address);
  if (parts && parts->scheme == "file") return readFile(percentDecoded(parts->path));
  HttpRequest request;
  request.url = address;
  request.headers = {{"User-Agent", "Tavik"}, {"Accept", "application/json"}};
  request.onlyGivenHeaders = true;
  request.timeout = timing.total;
  request.idleTimeout = timing.idle;
  Bytes body;
  std::int64_t received = 0;
  std::optional<std::int64_t> declared;
  long status = 0;
  HttpClient::Stream stream;
  // Nothing may be thrown through curl's callbacks: they only note and stop.
  stream.onResponse = [&](long code, std::optional<std::int64_t> length) {
    status = code;
    if (code != 200) return false;
    declared = length;
    return !(length && *length > std::int64_t(AppStatus::maxBytes));
  };
  stream.onData = [&](std::string_view piece) {
    received += std::int64_t(piece.size());
    if (received > std::int64_t(AppStatus::maxBytes)) return false;  // no need to read the rest of it
    body.insert(body.end(), piece.begin(), piece.end());
    return true;
  };
  const HttpResponse response = client.stream(request, stream);
  if (response.status != 200) throw AppStatus::ReadError::http(response.status ? response.status : status);
  if (declared && *declared > std::int64_t(AppStatus::maxBytes))
    throw AppStatus::ReadError::tooBig(*declared);
  if (received > std::int64_t(AppStatus::maxBytes)) throw AppStatus::ReadError::tooBig(received);
  return body;
}

std::string AppStatusService::Prompt::id() const {
  if (auto welcome = std::get_if<AppStatus::Welcome>(&content)) return "welcome:" + welcome->id;
  return "update:" + std::get<UpdateOffer>(content).latest.key();
}

AppStatusService::AppStatusService(MainQueue& main, Setup setup, UserDefaults& defaults,
                                   AppStatus::Hosts hosts, Fetch fetch)
    : main_(main),
      setup_(std::move(setup)),
      defaults_(defaults),
      hosts_(std::move(hosts)),
      fetch_(std::move(fetch)),
      alive_(std::make_shared<Alive>()),
      background_(std::make_unique<SerialQueue>("status fetch")) {
  if (!fetch_) {
    auto client = std::make_shared<HttpClient>();
    fetch_ = [client](const std::string& address) { return download(address, *client); };
  }
  if (setup_.reset) {
    defaults_.remove(savedKey);
    defaults_.remove(welcomesSeenKey);
    defaults_.remove(updateDismissedKey);
  }
}

AppStatusService::~AppStatusService() {
  alive_.reset();
  background_.reset();  // waits for a fetch under way; its result finds the service gone
}

void AppStatusService::log(const std::string& line) {
  std::printf("[status] %s\n", line.c_str());
  std::fflush(stdout);
}

std::optional<AppStatus> AppStatusService::savedStatus() const {
  auto text = defaults_.string(savedKey);
  if (!text) return std::nullopt;
  try {
    return AppStatus::decode(asBytes(*text), hosts_);
  } catch (const AppStatus::ReadError&) {
    return std::nullopt;
  }
}

void AppStatusService::start() {
  if (started_) return;
  started_ = true;
  if (setup_.source)
    if (auto saved = savedStatus(); saved && onApply) onApply(*saved);
  std::weak_ptr<Alive> alive = alive_;
  main_.post([this, alive] {
    if (alive.lock()) check(false);
  });
}

void AppStatusService::check(bool bypassCDN) {
  if (!setup_.source) {
    log("not checking (a test or scripted launch; -tavik-status <file|url|live> turns it on)");
    return;
  }
  if (checking_) return;
  checking_ = true;
  lastCheck_ = main_.clock().now();
  const std::string address = requestURL(*setup_.source, bypassCDN, main_.clock().wallNow());
  std::weak_ptr<Alive> alive = alive_;
  background_->async([this, alive, address, fetch = fetch_] {
    std::variant<Bytes, std::string> outcome;
    try {
      outcome = fetch(address);
    } catch (const AppStatus::ReadError& e) {
      outcome = e.description();
    } catch (const std::exception& e) {
      outcome = std::string(e.what());
    }
    main_.post([this, alive, address, outcome = std::move(outcome)]() mutable {
      if (alive.lock()) finish(address, std::move(outcome));
    });
  });
}

void AppStatusService::finish(const std::string& address, std::variant<Bytes, std::string> outcome) {
  checking_ = false;
  std::string failure;
  if (auto bytes = std::get_if<Bytes>(&outcome)) {
    try {
      AppStatus status = AppStatus::decode(*bytes, hosts_);
      defaults_.set(savedKey, JSONValue::string(std::string(bytes->begin(), bytes->end())));
      log("read " + address);
      apply(status, true);
      return;
    } catch (const AppStatus::ReadError& e) {
      failure = e.description();
    }
  } else {
    failure = std::get<std::string>(outcome);
  }
  log("couldn't read " + address + ": " + failure);
  if (decided_) return;
  if (auto saved = savedStatus()) {
    log("using the copy saved last time");
    apply(*saved, false);
  } else {
    decided_ = true;
  }
}

void AppStatusService::apply(const AppStatus& status, bool fresh) {
  decided_ = true;
  const auto before = std::make_tuple(required_, prompts_, source_);
  source_ = fresh ? Source::network : Source::saved;
  for (const auto& problem : status.problems) log("file: " + problem);
  if (onApply) onApply(status);
  const auto dismissed = defaults_.string(updateDismissedKey);
  const UpdateDecision decision = status.update(setup_.device, setup_.current, fresh, dismissed);
  log(decision.why);
  const auto isUpdate = [](const Prompt& p) { return std::holds_alternative<UpdateOffer>(p.content); };
  bool considerWelcome = true;
  switch (decision.prompt.kind) {
    case UpdatePrompt::Kind::required:
      required_ = decision.prompt.offer;
      prompts_.clear();
      considerWelcome = false;
      break;
    case UpdatePrompt::Kind::available: {
      required_.reset();
      const Prompt prompt{*decision.prompt.offer};
      if (std::find(prompts_.begin(), prompts_.end(), prompt) == prompts_.end()) {
        std::erase_if(prompts_, isUpdate);
        prompts_.push_back(prompt);
      }
      break;
    }
    case UpdatePrompt::Kind::none:
      required_.reset();
      break;
  }
  if (considerWelcome) {
    std::set<std::string> seen;
    if (auto list = defaults_.value(welcomesSeenKey); list && list->asArray())
      for (const auto& id : *list->asArray())
        if (auto s = id.asString()) seen.insert(*s);
    if (auto welcome = status.welcomeToShow(seen)) {
      const Prompt prompt{*welcome};
      if (!welcomedThisRun_.count(welcome->id) &&
          std::find(prompts_.begin(), prompts_.end(), prompt) == prompts_.end()) {
        welcomedThisRun_.insert(welcome->id);
        prompts_.insert(prompts_.begin(), prompt);
      }
    }
  }
  if (onChange && before != std::make_tuple(required_, prompts_, source_)) onChange();
}

void AppStatusService::dismiss(const Prompt& prompt) {
  if (auto offer = std::get_if<UpdateOffer>(&prompt.content)) {
    defaults_.set(updateDismissedKey, JSONValue::string(offer->latest.key()));
  } else {
    const auto& welcome = std::get<AppStatus::Welcome>(prompt.content);
    if (welcome.show == AppStatus::Welcome::Show::once) {
      std::vector<std::string> list;
      if (auto stored = defaults_.value(welcomesSeenKey); stored && stored->asArray())
        for (const auto& id : *stored->asArray())
          if (auto s = id.asString()) list.push_back(*s);
      if (std::find(list.begin(), list.end(), welcome.id) == list.end()) list.push_back(welcome.id);
      if (list.size() > 50) list.erase(list.begin(), list.end() - 50);
      defaults_.set(welcomesSeenKey, JSONValue::strs(list));
    }
  }
  const auto count = prompts_.size();
  std::erase(prompts_, prompt);
  if (onChange && count != prompts_.size()) onChange();
}

void AppStatusService::refresh(std::chrono::seconds ifOlderThan) {
  if (!started_ || checking_) return;
  if (lastCheck_ && main_.clock().now() - *lastCheck_ <= ifOlderThan) return;
  std::weak_ptr<Alive> alive = alive_;
  main_.post([this, alive] {
    if (alive.lock()) check(false);
  });
}

void AppStatusService::refreshIfStale() {
  if (!started_ || checking_ || !lastCheck_) return;
  if (main_.clock().now() - *lastCheck_ <= std::chrono::hours(6)) return;
  std::weak_ptr<Alive> alive = alive_;
  main_.post([this, alive] {
    if (alive.lock()) check(false);
  });
}

}  // namespace tavik
