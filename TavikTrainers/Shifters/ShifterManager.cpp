#include "TavikTrainers/Shifters/ShifterManager.h"

#include <algorithm>

namespace tavik {

namespace {

constexpr double silentAfter = 15;
constexpr double networkRetry = 3;
constexpr std::size_t receiveMaximum = 4096;
constexpr std::size_t inUse = 2;

}  // namespace

ShifterManager::ShifterManager(Environment environment)
    : environment_(std::move(environment)), defaults_(*environment_.defaults) {}

ShifterManager::~ShifterManager() {
  *alive_ = false;
  for (auto& [id, socket] : sockets_) socket->cancel();
  if (browser_) browser_->cancel();
}

void ShifterManager::note(const std::string& text) {
  if (onNote) onNote(text);
}

std::vector<std::string> ShifterManager::remembered() const {
  return defaults_.stringList(savedKey).value_or(std::vector<std::string>{});
}

void ShifterManager::remember(std::vector<std::string> ids) {
  defaults_.set(savedKey, ids);
}

bool ShifterManager::isRemembered(const std::string& id) const {
  auto ids = remembered();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void ShifterManager::setLink(const std::string& id, Link link) {
  auto found = connected_.find(id);
  if (found != connected_.end() && found->second == link) return;
  connected_[id] = link;
  if (onChange) onChange();
}

void ShifterManager::dropLink(const std::string& id) {
  if (connected_.erase(id) && onChange) onChange();
}

void ShifterManager::activate() {
  if (!central_) central_ = environment_.makeCentral(*this);
  auto ids = remembered();
  if (std::any_of(ids.begin(), ids.end(), onNetwork)) startBrowser();
}

void ShifterManager::startScan() {
  activate();
  wantsScan_ = true;
  startBrowser();
  if (poweredOn()) scanNow();
}

void ShifterManager::scanNow() {
  central_->scan();
  assign(isScanning_, true);
}

void ShifterManager::stopScan() {
  wantsScan_ = false;
  if (central_) central_->stopScan();
  assign(isScanning_, false);
}

void ShifterManager::startBrowser() {
  if (browser_) return;
  std::weak_ptr<bool> alive = alive_;
  ServiceBrowser::Handlers handlers;
  handlers.onResults = [this, alive](const std::vector<BrowseResult>& results) {
    if (!alive.expired()) found(results);
  };
  browser_ = environment_.makeBrowser(OpenBikeControl::serviceType, std::move(handlers));
  browser_->start();
}

void ShifterManager::discovered(const BleDeviceID& device, const BleAdvertisement& advertisement, int) {
  std::optional<ShifterKind> kind = ZwiftShifters::kind(advertisement.manufacturerData);
  const auto& services = advertisement.services;
  if (!kind && std::find(services.begin(), services.end(), OpenBikeControl::service) != services.end())
    kind = ShifterKind::openBikeControl;
  if (!kind) return;
  peripherals_.insert(device);
  std::string name = advertisement.localName.value_or(central_->name(device).value_or("Controller"));
  if (std::none_of(devices_.begin(), devices_.end(), [&](const Device& d) { return d.id == device; })) {
    devices_.push_back({device, name, *kind, false});
    if (onChange) onChange();
  }
}

void ShifterManager::found(const std::vector<BrowseResult>& results) {
  for (const auto& result : results) {
    if (!result.serviceName) continue;
    std::string id = "net:" + *result.serviceName;
    endpoints_[id] = result.endpoint;
    std::string name = *result.serviceName;
    if (result.txt) {
      auto given = result.txt->find("name");
      if (given != result.txt->end() && !given->second.empty()) name = given->second;
    }
    if (std::none_of(devices_.begin(), devices_.end(), [&](const Device& d) { return d.id == id; })) {
      devices_.push_back({id, name, ShifterKind::openBikeControl, true});
      if (onChange) onChange();
    }
    if (isRemembered(id) && !connected_.count(id)) {
      names_[id] = name;
      kinds_[id] = ShifterKind::openBikeControl;
      open(id);
    }
  }
}

void ShifterManager::connect(const Device& device) {
  if (connected_.count(device.id)) return;
  if (connected_.size() >= inUse)
    for (const auto& id : remembered())
      if (connected_.count(id)) {
        forget(id);
        break;
      }
  auto ids = remembered();
  std::erase(ids, device.id);
  ids.push_back(device.id);
  remember(ids);
  names_[device.id] = device.name;
  kinds_[device.id] = device.kind;
  open(device.id);
}

void ShifterManager::forget(const std::string& id) {
  auto ids = remembered();
  std::erase(ids, id);
  remember(ids);
  dropLink(id);
  readers_.erase(id);
  heardFrom_.erase(id);
  watches_.erase(id);
  retries_.erase(id);
  if (central_ && peripherals_.count(id)) central_->cancelConnection(id);
  auto socket = sockets_.find(id);
  if (socket != sockets_.end()) {
    auto connection = std::move(socket->second);
    sockets_.erase(socket);
    connection->cancel();
  }
}

void ShifterManager::open(const std::string& id) {
  setLink(id, Link::connecting);
  readers_[id] = ShiftReader{};
  if (onNetwork(id)) {
    if (endpoints_.count(id)) openSocket(id);
    return;
  }
  if (!central_ || !deviceID(id)) return;
  if (!peripherals_.count(id)) {
    if (!central_->knows(id)) return;
    peripherals_.insert(id);
  }
  central_->connect(id);
  watchSilence(id);
}

void ShifterManager::watchSilence(const std::string& id) {
  watches_[id] = environment_.scheduler->sleep(silentAfter, [this, id] {
    auto link = connected_.find(id);
    if (link == connected_.end() || link->second != Link::ready || heardFrom_.count(id)) return;
    setLink(id, Link::quiet);
    auto name = names_.find(id);
    note((name != names_.end() ? name->second : "The shifter") +
         " is connected but sends nothing: it may be locked to Zwift's app");
  });
}

void ShifterManager::report(const std::string& id, int count) {
  heardFrom_.insert(id);
  auto link = connected_.find(id);
  if (link != connected_.end() && link->second == Link::quiet) setLink(id, Link::ready);
  if (count != 0 && onShift) onShift(count);
}

// The local network.

void ShifterManager::openSocket(const std::string& id) {
  std::weak_ptr<bool> alive = alive_;
  auto holder = std::make_shared<TcpConnection*>(nullptr);
  auto connection = environment_.connect(
      endpoints_[id],
      [this, alive, id, holder](TcpConnection::State state, const std::optional<std::string>&) {
        if (!alive.expired()) socketState(id, *holder, state);
      });
  *holder = connection.get();
  TcpConnection* raw = connection.get();
  sockets_[id] = std::move(connection);
  raw->start();
}

// `id` is a copy: dropping the connection below destroys the handler it came from.
void ShifterManager::socketState(std::string id, TcpConnection* connection, TcpConnection::State state) {
  auto held = sockets_.find(id);
  if (held == sockets_.end() || held->second.get() != connection) return;
  switch (state) {
    case TcpConnection::State::ready: {
      setLink(id, Link::ready);
      auto name = names_.find(id);
      note("Shifter " + (name != names_.end() ? name->second : "") + " connected over the network");
      receive(id, connection);
      break;
    }
    case TcpConnection::State::failed:
    case TcpConnection::State::cancelled:
      sockets_.erase(held);  // destroys the connection after this handler returns to it no more
      if (isRemembered(id))
        retry(id);
      else
        dropLink(id);
      break;
    default:
      break;
  }
}

void ShifterManager::receive(const std::string& id, TcpConnection* connection) {
  std::weak_ptr<bool> alive = alive_;
  connection->receive(1, receiveMaximum,
                      [this, alive, id, connection](std::optional<Bytes> bytes, bool complete,
                                                    const std::optional<std::string>& error) {
                        if (alive.expired()) return;
                        auto held = sockets_.find(id);
                        if (held == sockets_.end() || held->second.get() != connection) return;
                        if (bytes)
                          for (const auto& message : OpenBikeControl::messages(*bytes))
                            report(id, readers_[id].openBikeControl(message));
                        if (complete || error) {
                          // A cancelled stream ends the same way as a failed one.
                          socketState(id, connection, TcpConnection::State::cancelled);
                          return;
                        }
                        receive(id, connection);
                      });
}

void ShifterManager::retry(const std::string& id) {
  setLink(id, Link::connecting);
  retries_[id] = environment_.scheduler->sleep(networkRetry, [this, id] {
    if (isRemembered(id) && !sockets_.count(id) && endpoints_.count(id)) openSocket(id);
  });
}

// Bluetooth.

void ShifterManager::centralStateChanged() {
  if (!central_) return;
  if (poweredOn()) {
    // Shifters left connecting while the radio was off are opened again too,
    // or they would never come back.
    for (const auto& id : remembered()) {
      if (onNetwork(id)) continue;
      auto link = connected_.find(id);
      if (link == connected_.end() || link->second == Link::connecting) open(id);
    }
    if (wantsScan_) scanNow();
    return;
  }
  assign(isScanning_, false);
  for (auto& [id, link] : connected_)
    if (!onNetwork(id)) setLink(id, Link::connecting);
}

void ShifterManager::connected(const BleDeviceID& device) {
  if (!names_.count(device))
    if (auto name = central_->name(device)) names_[device] = *name;
  central_->discoverServices(device,
                             std::vector<BluetoothUUID>{ZwiftShifters::service, ZwiftShifters::shortService,
                                                        OpenBikeControl::service});
}

void ShifterManager::failedToConnect(const BleDeviceID& device, const std::optional<std::string>&) {
  if (isRemembered(device) && poweredOn()) central_->connect(device);
}

void ShifterManager::disconnected(const BleDeviceID& device) {
  if (!isRemembered(device)) {
    dropLink(device);
    return;
  }
  setLink(device, Link::connecting);
  heardFrom_.erase(device);
  readers_[device] = ShiftReader{};
  if (poweredOn()) central_->connect(device);
}

void ShifterManager::servicesDiscovered(const BleDeviceID& device,
                                        const std::vector<BluetoothUUID>& services) {
  for (const auto& service : services) central_->discoverCharacteristics(device, service);
}

void ShifterManager::characteristicsDiscovered(const BleDeviceID& device, const BluetoothUUID& service,
                                               const std::vector<BleCharacteristic>& characteristics) {
  auto& known = characteristics_[{device, service}];
  for (const auto& c : characteristics) {
    known.insert(c.uuid);
    if (c.uuid == ZwiftShifters::buttons || c.uuid == ZwiftShifters::answers ||
        c.uuid == OpenBikeControl::buttons)
      central_->setNotify(device, {service, c.uuid});
  }
}

void ShifterManager::notificationStateChanged(const BleDeviceID& device,
                                              const BleCharacteristicRef& characteristic, bool notifying,
                                              const std::optional<std::string>& error) {
  if (error || !notifying) return;
  const auto& c = characteristic.characteristic;
  if (c != ZwiftShifters::answers && c != OpenBikeControl::buttons) return;
  if (c == ZwiftShifters::answers &&
      characteristics_[{device, characteristic.service}].count(ZwiftShifters::commands))
    central_->write(device, {characteristic.service, ZwiftShifters::commands}, ZwiftShifters::rideOn, false);
  // Only a shifter still in use shows a link.
  if (connected_.count(device)) setLink(device, Link::ready);
  auto name = names_.find(device);
  note("Shifter " + (name != names_.end() ? name->second : central_->name(device).value_or("")) +
       " connected");
}

void ShifterManager::valueUpdated(const BleDeviceID& device, const BleCharacteristicRef& characteristic,
                                  const std::optional<Bytes>& value) {
  if (!value) return;
  const auto& c = characteristic.characteristic;
  if (c != ZwiftShifters::buttons && c != OpenBikeControl::buttons) return;
  auto reader = readers_.find(device);
  int count = 0;
  if (reader != readers_.end())
    count =
        c == ZwiftShifters::buttons ? reader->second.zwift(*value) : reader->second.openBikeControl(*value);
  report(device, count);
}

}  // namespace tavik
