// Browsing, the device list, remembering the trainer and connecting it.
#include "TavikTrainers/Network/DirectConnectManager.h"

#include <algorithm>
#include <cstdio>

#include "TavikTrainers/Makers/MakerControls.h"
#include "TavikTrainers/Vocabulary/StandardGATT.h"

namespace tavik {

namespace {

// DNS-SD codes by which the system refuses access to the local network.
constexpr int noAuthorization = -65555;
constexpr int policyDenied = -65570;

}  // namespace

bool DirectConnectManager::Device::hasFTMS() const {
  return std::find(services.begin(), services.end(), StandardGATT::ftms) != services.end();
}

const std::vector<BluetoothUUID>& DirectConnectManager::wantedServices() {
  static const std::vector<BluetoothUUID> services = [] {
    std::vector<BluetoothUUID> list{StandardGATT::ftms, StandardGATT::cyclingPower, StandardGATT::heartRate};
    for (const auto* kind : TrainerDrivers::all()) list.push_back(kind->service);
    for (const auto& service : MakerControls::services())
      if (std::find(list.begin(), list.end(), service) == list.end()) list.push_back(service);
    return list;
  }();
  return services;
}

DirectConnectManager::Environment DirectConnectManager::withDefaults(Environment environment) {
  if (!environment.console)
    environment.console = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
  return environment;
}

DirectConnectManager::DirectConnectManager(Environment environment)
    : environment_(withDefaults(std::move(environment))),
      defaults_(*environment_.defaults),
      link_(*environment_.scheduler, environment_.flags.bleLog ? environment_.console : nullptr),
      trainerControl_(link_, environment_.flags) {
  link_.send = [this](ByteView bytes, const BluetoothUUID& characteristic, bool) {
    write(bytes, characteristic);
  };
  link_.onReport = [this](const TrainerEvent& event) {
    if (const auto* sample = std::get_if<BikeData>(&event.value))
      if (onBikeData) onBikeData(*sample);
  };
  trainerControl_.onBikeData = [this](const BikeData& sample) {
    if (onBikeData) onBikeData(sample);
  };
  trainerControl_.onBikeTargetChanged = [this](int watts) {
    if (onBikeTargetChanged) onBikeTargetChanged(watts);
  };
  trainerControl_.onNote = [this](const std::string& text) { note(text); };
}

DirectConnectManager::~DirectConnectManager() {
  *alive_ = false;
  if (connection_) connection_->cancel();
  if (browser_) browser_->cancel();
}

void DirectConnectManager::note(const std::string& text) {
  if (onNote) onNote(text);
}

void DirectConnectManager::startBrowsing() {
  if (browser_) return;
  std::weak_ptr<bool> alive = alive_;
  ServiceBrowser::Handlers handlers;
  handlers.onState = [this, alive](ServiceBrowser::State state, std::optional<int> dnsError) {
    if (!alive.expired()) browserState(state, dnsError);
  };
  handlers.onResults = [this, alive](const std::vector<BrowseResult>& results) {
    if (!alive.expired()) found(results);
  };
  browser_ = environment_.makeBrowser(serviceType, std::move(handlers));
  assign(isBrowsing_, true);
  browser_->start();
}

void DirectConnectManager::stopBrowsing() {
  if (browser_) browser_->cancel();
  browser_.reset();
  assign(isBrowsing_, false);
}

void DirectConnectManager::browserState(ServiceBrowser::State state, std::optional<int> dnsError) {
  using State = ServiceBrowser::State;
  if ((state == State::failed || state == State::waiting) && dnsError &&
      (*dnsError == noAuthorization || *dnsError == policyDenied))
    assign(localNetworkDenied_, true);
  else if (state == State::ready)
    assign(localNetworkDenied_, false);
}

void DirectConnectManager::found(const std::vector<BrowseResult>& results) {
  std::vector<Device> list;
  for (const auto& result : results) {
    if (!result.serviceName) continue;
    std::optional<std::string_view> txt;
    if (result.txt) {
      auto entry = result.txt->find("ble-service-uuids");
      if (entry != result.txt->end()) txt = entry->second;
    }
    list.push_back({*result.serviceName, DirectConnect::advertisedServices(txt), result.endpoint});
  }
  // Names compare by their bytes: upper case before lower case.
  std::stable_sort(list.begin(), list.end(),
                   [](const Device& a, const Device& b) { return a.name < b.name; });
  assign(devices_, list);

  auto named = [&](const std::string& name) {
    return std::find_if(devices_.begin(), devices_.end(), [&](const Device& d) { return d.name == name; });
  };
  auto saved = defaults_.string(savedTrainerKey);
  if (trainerLink_ == DeviceLink::idle && !wanted_ && saved) {
    auto device = named(*saved);
    if (device != devices_.end()) {
      connect(Device(*device));
      return;
    }
  }
  if (wanted_ && trainerLink_ == DeviceLink::connecting) {
    auto device = named(wanted_->name);
    if (device != devices_.end()) wanted_->endpoint = device->endpoint;
  }
}

void DirectConnectManager::want(const std::string& name, const NetworkEndpoint& endpoint) {
  close(true);
  wanted_ = Wanted{name, endpoint};
  assign(trainerName_, std::optional<std::string>(name));
  open();
}

void DirectConnectManager::connect(const Device& device) {
  defaults_.set(savedTrainerKey, device.name);
  want(device.name, device.endpoint);
}

void DirectConnectManager::connect(const std::string& host, std::uint16_t port,
                                   const std::optional<std::string>& name) {
  want(name.value_or(host), {host, port == 0 ? defaultPort : port});
}

void DirectConnectManager::forgetTrainer() {
  close(true);
  assign(trainerName_, std::optional<std::string>());
  defaults_.remove(savedTrainerKey);
}

void DirectConnectManager::restart() {
  if (!wanted_ || trainerLink_ == DeviceLink::idle) return;
  note("Reconnecting over the network");
  dropped();
}

}  // namespace tavik
