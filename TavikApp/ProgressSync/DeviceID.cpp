#include "TavikApp/ProgressSync/DeviceID.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "TavikApp/ProgressSync/SafeFile.h"
#include "TavikFoundation/Files/AtomicFile.h"
#include "TavikFoundation/Files/UserFolders.h"
#include "TavikNet/Bytes/UUID.h"

namespace tavik {

namespace fs = std::filesystem;

fs::path FileDeviceMarker::standardFile() {
  return UserFolders::data() / "tavik" / "progress.device";
}

DeviceMarker::Reading FileDeviceMarker::read() const {
  struct stat info {};
  if (::lstat(file_.c_str(), &info) != 0) return errno == ENOENT ? Reading(Missing{}) : Reading(Unreadable{});
  auto bytes = SafeFile::bytesOf(file_);
  if (!bytes) return Unreadable{};
  return std::string(bytes->begin(), bytes->end());
}

bool FileDeviceMarker::write(const std::string& id) {
  try {
    std::error_code error;
    fs::create_directories(file_.parent_path(), error);
    AtomicFile::write(file_, asBytes(id), {}, 0600);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string DeviceID::newID() {
  return UUID::random().uuidString();
}

std::string DeviceID::current(UserDefaults& defaults, DeviceMarker& marker) {
  if (auto stored = defaults.string(idKey)) {
    if (!defaults.boolean(markedKey).value_or(false)) return *stored;
    auto reading = marker.read();
    if (std::holds_alternative<DeviceMarker::Unreadable>(reading)) return *stored;
    if (const auto* text = std::get_if<std::string>(&reading); text && *text == *stored) return *stored;
  }
  auto id = newID();
  UserDefaults::Batch batch(defaults);
  defaults.set(idKey, JSONValue::string(id));
  defaults.set(markedKey, JSONValue::boolean(marker.write(id)));
  return id;
}

}  // namespace tavik
