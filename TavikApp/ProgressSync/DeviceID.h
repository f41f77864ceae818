#pragma once
// This computer's lasting identity for the progress ledger: a UUID kept in
// the user defaults and confirmed by a marker that stays on this machine,
// so an id that reaches another computer with the settings is replaced
// there by a new one.
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "TavikFoundation/Defaults/UserDefaults.h"

namespace tavik {

// The machine-local marker of the device id.
class DeviceMarker {
 public:
  struct Missing {};
  struct Unreadable {};
  using Reading = std::variant<Missing, Unreadable, std::string>;

  virtual ~DeviceMarker() = default;
  virtual Reading read() const = 0;
  // Replaces the marker; whether it was stored.
  virtual bool write(const std::string& id) = 0;
};

// The marker as an owner-only file outside the settings folder.
class FileDeviceMarker final : public DeviceMarker {
 public:
  explicit FileDeviceMarker(std::filesystem::path file) : file_(std::move(file)) {}
  // "progress.device" in the data folder under "tavik".
  static std::filesystem::path standardFile();
  Reading read() const override;
  bool write(const std::string& id) override;

 private:
  std::filesystem::path file_;
};

struct DeviceID {
  static constexpr const char* idKey = "tavik.progress.device";
  static constexpr const char* markedKey = "tavik.progress.deviceMarked";

  // This device's id; makes and records a new one when there is none or the
  // marker names another.
  static std::string current(UserDefaults& defaults, DeviceMarker& marker);
  // A new random UUID in upper-case text.
  static std::string newID();
};

}  // namespace tavik
