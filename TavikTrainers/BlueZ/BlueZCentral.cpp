#include "TavikTrainers/BlueZ/BlueZCentral.h"

#include <algorithm>

namespace tavik {

namespace {

using Strings = std::vector<std::string>;

constexpr const char* service = "org.bluez";
constexpr const char* objectManager = "org.freedesktop.DBus.ObjectManager";
constexpr const char* propertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char* adapterInterface = "org.bluez.Adapter1";
constexpr const char* deviceInterface = "org.bluez.Device1";
constexpr const char* gattService = "org.bluez.GattService1";
constexpr const char* gattCharacteristic = "org.bluez.GattCharacteristic1";

template <class T>
std::optional<T> value(const sdbus::Variant* variant) {
  if (!variant) return std::nullopt;
  try {
    return variant->get<T>();
  } catch (const sdbus::Error&) {
    return std::nullopt;
  }
}

std::uint8_t propertyBits(const std::vector<std::string>& flags) {
  std::uint8_t bits = 0;
  for (const auto& flag : flags) {
    if (flag == "broadcast") bits |= 0x01;
    if (flag == "read") bits |= 0x02;
    if (flag == "write-without-response") bits |= 0x04;
    if (flag == "write") bits |= 0x08;
    if (flag == "notify") bits |= 0x10;
    if (flag == "indicate") bits |= 0x20;
  }
  return bits;
}

}  // namespace

BluetoothUUID BlueZCentral::key(const std::string& uuid) {
  BluetoothUUID full(uuid);
  const std::string& text = full.uuidString;
  if (text.size() == 36 && text.starts_with("0000") && text.ends_with("-0000-1000-8000-00805F9B34FB"))
    return BluetoothUUID(text.substr(4, 4));
  return full;
}

BleDeviceID BlueZCentral::deviceID(const std::string& address) {
  std::string digits;
  for (char c : address)
    if (c != ':') digits += c;
  return BluetoothUUID("00000000-0000-0000-0000-" + digits).uuidString;
}

BlueZCentral::BlueZCentral(std::unique_ptr<sdbus::IConnection> connection, BleCentralDelegate& delegate)
    : connection_(std::move(connection)), delegate_(delegate) {
  auto rule = [](const char* interface, const char* member) {
    return std::string("type='signal',sender='") + service + "',interface='" + interface + "',member='" +
           member + "'";
  };
  matches_.push_back(connection_->addMatch(rule(objectManager, "InterfacesAdded"),
                                           [this](sdbus::Message& m) { interfacesAdded(m); }));
  matches_.push_back(connection_->addMatch(rule(objectManager, "InterfacesRemoved"),
                                           [this](sdbus::Message& m) { interfacesRemoved(m); }));
  matches_.push_back(connection_->addMatch(rule(propertiesInterface, "PropertiesChanged"),
                                           [this](sdbus::Message& m) { propertiesChanged(m); }));
  load();
}

BlueZCentral::~BlueZCentral() {
  *alive_ = false;
}

std::unique_ptr<BlueZCentral> BlueZCentral::onSystemBus(BleCentralDelegate& delegate) {
  return std::make_unique<BlueZCentral>(sdbus::createSystemBusConnection(), delegate);
}

int BlueZCentral::eventFd() const {
  return connection_->getEventLoopPollData().fd;
}

void BlueZCentral::processEvents() {
  // The radio's state is reported once the loop first runs, as a platform
  // central reports it after it is made.
  if (!stateReported_) {
    stateReported_ = true;
    delegate_.centralStateChanged();
  }
  while (connection_->processPendingRequest()) {
  }
}

void BlueZCentral::load() {
  std::map<sdbus::ObjectPath, Interfaces> objects;
  try {
    proxy("/").callMethod("GetManagedObjects").onInterface(objectManager).storeResultsTo(objects);
  } catch (const sdbus::Error&) {
    return;  // no BlueZ: the central stays without an adapter
  }
  for (auto& [path, interfaces] : objects) objects_[path] = std::move(interfaces);
}

sdbus::IProxy& BlueZCentral::proxy(const std::string& path) {
  auto& entry = proxies_[path];
  if (!entry) entry = sdbus::createProxy(*connection_, service, path);
  return *entry;
}

const sdbus::Variant* BlueZCentral::property(const std::string& path, const char* interface,
                                             const char* name) const {
  auto object = objects_.find(path);
  if (object == objects_.end()) return nullptr;
  auto found = object->second.find(interface);
  if (found == object->second.end()) return nullptr;
  auto prop = found->second.find(name);
  return prop == found->second.end() ? nullptr : &prop->second;
}

std::optional<std::string> BlueZCentral::adapterPath() const {
  for (const auto& [path, interfaces] : objects_)
    if (interfaces.count(adapterInterface)) return path;
  return std::nullopt;
}

std::optional<std::string> BlueZCentral::devicePath(const BleDeviceID& device) const {
  for (const auto& [path, interfaces] : objects_)
    if (interfaces.count(deviceInterface) && deviceOf(path) == device) return path;
  return std::nullopt;
}

std::optional<BleDeviceID> BlueZCentral::deviceOf(const std::string& path) const {
  auto address = value<std::string>(property(path, deviceInterface, "Address"));
  if (!address) return std::nullopt;
  return deviceID(*address);
}

std::vector<std::string> BlueZCentral::children(const std::string& parent, const char* interface,
                                                const char* link) const {
  std::vector<std::string> result;
  for (const auto& [path, interfaces] : objects_)
    if (interfaces.count(interface) && value<sdbus::ObjectPath>(property(path, interface, link)) == parent)
      result.push_back(path);
  return result;
}

BleCentralState BlueZCentral::state() const {
  auto adapter = adapterPath();
  if (!adapter) return BleCentralState::unsupported;
  return value<bool>(property(*adapter, adapterInterface, "Powered")).value_or(false)
             ? BleCentralState::poweredOn
             : BleCentralState::poweredOff;
}

void BlueZCentral::scan() {
  auto adapter = adapterPath();
  if (!adapter) return;
  try {
    std::map<std::string, sdbus::Variant> filter{{"Transport", sdbus::Variant(std::string("le"))},
                                                 {"DuplicateData", sdbus::Variant(false)}};
    proxy(*adapter).callMethod("SetDiscoveryFilter").onInterface(adapterInterface).withArguments(filter);
    proxy(*adapter).callMethod("StartDiscovery").onInterface(adapterInterface);
  } catch (const sdbus::Error&) {
  }
  scanning_ = true;
  // Devices BlueZ already saw recently are reported at the start of a scan.
  for (const auto& [path, interfaces] : objects_)
    if (interfaces.count(deviceInterface) && property(path, deviceInterface, "RSSI"))
      reportAdvertisement(path);
}

void BlueZCentral::stopScan() {
  scanning_ = false;
  auto adapter = adapterPath();
  if (!adapter) return;
  try {
    proxy(*adapter).callMethod("StopDiscovery").onInterface(adapterInterface);
  } catch (const sdbus::Error&) {
  }
}

std::vector<BleDeviceID> BlueZCentral::connectedDevices(const BluetoothUUID& wanted) {
  std::vector<BleDeviceID> result;
  for (const auto& [path, interfaces] : objects_) {
    if (!interfaces.count(deviceInterface)) continue;
    if (!value<bool>(property(path, deviceInterface, "Connected")).value_or(false)) continue;
    auto uuids =
        value<std::vector<std::string>>(property(path, deviceInterface, "UUIDs")).value_or(Strings{});
    if (std::any_of(uuids.begin(), uuids.end(), [&](const std::string& u) { return key(u) == wanted; }))
      if (auto id = deviceOf(path)) result.push_back(*id);
  }
  return result;
}

std::optional<std::string> BlueZCentral::name(const BleDeviceID& device) {
  auto path = devicePath(device);
  if (!path) return std::nullopt;
  return value<std::string>(property(*path, deviceInterface, "Name"));
}

void BlueZCentral::connect(const BleDeviceID& device) {
  auto path = devicePath(device);
  if (!path) return;
  std::weak_ptr<bool> alive = alive_;
  proxy(*path)
      .callMethodAsync("Connect")
      .onInterface(deviceInterface)
      .uponReplyInvoke([this, alive, device](const sdbus::Error* error) {
        if (!alive.expired() && error) delegate_.failedToConnect(device, error->getMessage());
      });
}

void BlueZCentral::cancelConnection(const BleDeviceID& device) {
  auto path = devicePath(device);
  if (!path) return;
  proxy(*path)
      .callMethodAsync("Disconnect")
      .onInterface(deviceInterface)
      .uponReplyInvoke([](const sdbus::Error*) {});
}

void BlueZCentral::discoverServices(const BleDeviceID& device,
                                    const std::optional<std::vector<BluetoothUUID>>& services) {
  auto path = devicePath(device);
  if (!path) return;
  servicesWanted_[*path] = services;
  // BlueZ resolves services by itself once connected.
  if (value<bool>(property(*path, deviceInterface, "ServicesResolved")).value_or(false))
    reportServices(*path);
}

void BlueZCentral::reportServices(const std::string& path) {
  auto wanted = servicesWanted_.find(path);
  auto device = deviceOf(path);
  if (wanted == servicesWanted_.end() || !device) return;
  std::vector<BluetoothUUID> services;
  for (const auto& child : children(path, gattService, "Device")) {
    BluetoothUUID uuid = key(value<std::string>(property(child, gattService, "UUID")).value_or(""));
    if (!wanted->second ||
        std::find(wanted->second->begin(), wanted->second->end(), uuid) != wanted->second->end())
      services.push_back(uuid);
  }
  servicesWanted_.erase(wanted);
  delegate_.servicesDiscovered(*device, services);
}

void BlueZCentral::discoverCharacteristics(const BleDeviceID& device, const BluetoothUUID& wanted) {
  auto path = devicePath(device);
  if (!path) return;
  for (const auto& servicePath : children(*path, gattService, "Device")) {
    if (key(value<std::string>(property(servicePath, gattService, "UUID")).value_or("")) != wanted) continue;
    std::vector<BleCharacteristic> list;
    for (const auto& c : children(servicePath, gattCharacteristic, "Service"))
      list.push_back(BleCharacteristic{
          key(value<std::string>(property(c, gattCharacteristic, "UUID")).value_or("")),
          propertyBits(value<Strings>(property(c, gattCharacteristic, "Flags")).value_or(Strings{}))});
    delegate_.characteristicsDiscovered(device, wanted, list);
    return;
  }
}

std::optional<std::string> BlueZCentral::characteristicPath(const BleDeviceID& device,
                                                            const BleCharacteristicRef& ref) const {
  auto path = devicePath(device);
  if (!path) return std::nullopt;
  for (const auto& servicePath : children(*path, gattService, "Device")) {
    if (key(value<std::string>(property(servicePath, gattService, "UUID")).value_or("")) != ref.service)
      continue;
    for (const auto& c : children(servicePath, gattCharacteristic, "Service"))
      if (key(value<std::string>(property(c, gattCharacteristic, "UUID")).value_or("")) == ref.characteristic)
        return c;
  }
  return std::nullopt;
}

void BlueZCentral::setNotify(const BleDeviceID& device, const BleCharacteristicRef& ref) {
  auto path = characteristicPath(device, ref);
  if (!path) return;
  std::weak_ptr<bool> alive = alive_;
  proxy(*path)
      .callMethodAsync("StartNotify")
      .onInterface(gattCharacteristic)
      .uponReplyInvoke([this, alive, device, ref](const sdbus::Error* error) {
        if (alive.expired()) return;
        if (error)
          delegate_.notificationStateChanged(device, ref, false, error->getMessage());
        else
          delegate_.notificationStateChanged(device, ref, true, std::nullopt);
      });
}

void BlueZCentral::read(const BleDeviceID& device, const BleCharacteristicRef& ref) {
  auto path = characteristicPath(device, ref);
  if (!path) return;
  std::weak_ptr<bool> alive = alive_;
  std::map<std::string, sdbus::Variant> options;
  proxy(*path)
      .callMethodAsync("ReadValue")
      .onInterface(gattCharacteristic)
      .withArguments(options)
      .uponReplyInvoke([this, alive, device, ref](const sdbus::Error* error,
                                                  std::vector<std::uint8_t> bytes) {
        if (alive.expired()) return;
        delegate_.valueUpdated(device, ref, error ? std::nullopt : std::optional<Bytes>(std::move(bytes)));
      });
}

void BlueZCentral::write(const BleDeviceID& device, const BleCharacteristicRef& ref, ByteView bytes,
                         bool withResponse) {
  auto path = characteristicPath(device, ref);
  if (!path) return;
  std::weak_ptr<bool> alive = alive_;
  std::map<std::string, sdbus::Variant> options{
      {"type", sdbus::Variant(std::string(withResponse ? "request" : "command"))}};
  proxy(*path)
      .callMethodAsync("WriteValue")
      .onInterface(gattCharacteristic)
      .withArguments(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), options)
      .uponReplyInvoke([this, alive, device, ref](const sdbus::Error* error) {
        if (alive.expired()) return;
        std::optional<std::string> message;
        if (error) message = error->getMessage();
        delegate_.wroteValue(device, ref, message);
      });
}

void BlueZCentral::interfacesAdded(sdbus::Message& message) {
  sdbus::ObjectPath path;
  Interfaces interfaces;
  message >> path >> interfaces;
  bool isDevice = interfaces.count(deviceInterface) > 0;
  bool isAdapter = interfaces.count(adapterInterface) > 0;
  for (auto& [interface, properties] : interfaces) objects_[path][interface] = std::move(properties);
  if (isAdapter) delegate_.centralStateChanged();
  if (isDevice && scanning_) reportAdvertisement(path);
}

void BlueZCentral::interfacesRemoved(sdbus::Message& message) {
  sdbus::ObjectPath path;
  std::vector<std::string> interfaces;
  message >> path >> interfaces;
  bool wasAdapter = false;
  for (const auto& interface : interfaces) {
    wasAdapter = wasAdapter || interface == adapterInterface;
    objects_[path].erase(interface);
  }
  if (objects_[path].empty()) objects_.erase(path);
  if (wasAdapter) delegate_.centralStateChanged();
}

void BlueZCentral::propertiesChanged(sdbus::Message& message) {
  std::string interface;
  Properties changed;
  message >> interface >> changed;
  std::string path = message.getPath();
  for (const auto& [name, variant] : changed) objects_[path][interface][name] = variant;
  if (interface == adapterInterface && changed.count("Powered")) delegate_.centralStateChanged();
  if (interface == deviceInterface) deviceChanged(path, changed);
  if (interface == gattCharacteristic && changed.count("Value")) {
    auto device = deviceOf(
        value<sdbus::ObjectPath>(
            property(value<sdbus::ObjectPath>(property(path, gattCharacteristic, "Service")).value_or(""),
                     gattService, "Device"))
            .value_or(""));
    auto servicePath = value<sdbus::ObjectPath>(property(path, gattCharacteristic, "Service")).value_or("");
    if (!device) return;
    BleCharacteristicRef ref{
        key(value<std::string>(property(servicePath, gattService, "UUID")).value_or("")),
        key(value<std::string>(property(path, gattCharacteristic, "UUID")).value_or(""))};
    delegate_.valueUpdated(*device, ref, value<std::vector<std::uint8_t>>(&changed.at("Value")));
  }
}

void BlueZCentral::deviceChanged(const std::string& path, const Properties& changed) {
  auto device = deviceOf(path);
  if (!device) return;
  if (auto connected = value<bool>(changed.count("Connected") ? &changed.at("Connected") : nullptr)) {
    if (*connected)
      delegate_.connected(*device);
    else
      delegate_.disconnected(*device);
  }
  if (value<bool>(changed.count("ServicesResolved") ? &changed.at("ServicesResolved") : nullptr)
          .value_or(false))
    reportServices(path);
  if (scanning_ && (changed.count("RSSI") || changed.count("ManufacturerData") || changed.count("Name")))
    reportAdvertisement(path);
}

void BlueZCentral::reportAdvertisement(const std::string& path) {
  auto device = deviceOf(path);
  if (!device) return;
  BleAdvertisement advertisement;
  advertisement.localName = value<std::string>(property(path, deviceInterface, "Name"));
  for (const auto& uuid :
       value<std::vector<std::string>>(property(path, deviceInterface, "UUIDs")).value_or(Strings{}))
    advertisement.services.push_back(key(uuid));
  auto maker =
      value<std::map<std::uint16_t, sdbus::Variant>>(property(path, deviceInterface, "ManufacturerData"));
  if (maker && !maker->empty()) {
    auto company = maker->begin()->first;
    Bytes bytes{static_cast<std::uint8_t>(company & 0xFF), static_cast<std::uint8_t>(company >> 8)};
    auto data = value<std::vector<std::uint8_t>>(&maker->begin()->second).value_or(Bytes{});
    bytes.insert(bytes.end(), data.begin(), data.end());
    advertisement.manufacturerData = bytes;
  }
  int rssi = value<std::int16_t>(property(path, deviceInterface, "RSSI")).value_or(0);
  delegate_.discovered(*device, advertisement, rssi);
}

}  // namespace tavik
