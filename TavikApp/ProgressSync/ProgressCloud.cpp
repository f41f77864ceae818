#include "TavikApp/ProgressSync/ProgressCloud.h"

#include <string_view>

#include "TavikApp/ProgressSync/SafeFile.h"
#include "TavikFoundation/Files/AtomicFile.h"

namespace tavik {

namespace fs = std::filesystem;

namespace {

bool isPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

std::map<std::string, Bytes> FolderProgressCloud::entries() const {
  std::map<std::string, Bytes> out;
  std::error_code error;
  const std::string_view prefix = keyPrefix;
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    const auto name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    if (it->file_size(error) > maxEntryBytes || error) {
      error.clear();
      continue;
    }
    if (auto bytes = SafeFile::bytesOf(it->path()))
      out.emplace(name.substr(prefix.size()), std::move(*bytes));
  }
  return out;
}

void FolderProgressCloud::put(ByteView data, const std::string& device) {
  const auto name = keyPrefix + device;
  if (!isPlainName(name)) return;
  try {
    AtomicFile::write(folder_ / name, data, {}, 0600);
  } catch (const std::exception&) {
    // The folder is gone or full; this device keeps its own copy.
  }
}

CloudStatus FolderProgressCloud::status() const {
  std::error_code error;
  return fs::is_directory(folder_, error) ? CloudStatus::syncing : CloudStatus::signedOut;
}

void FolderProgressCloud::changed() const {
  for (const auto& observer : observers_) observer();
}

}  // namespace tavik
