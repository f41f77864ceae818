#include "TavikFoundation/Defaults/UserDefaults.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "TavikFoundation/Files/AtomicFile.h"

namespace tavik {

namespace {

std::map<std::string, JSONValue, std::less<>> readStored(const std::filesystem::path& file) {
  std::map<std::string, JSONValue, std::less<>> values;
  std::ifstream in(file, std::ios::binary);
  if (!in) return values;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    auto root = JSONValue::parse(text);
    if (const auto* object = root.asObject())
      for (const auto& member : object->members()) values.emplace(member.key, member.value);
  } catch (const JSONParseError&) {
    // A damaged file counts as no settings; the next change writes a good one.
  }
  return values;
}

}  // namespace

UserDefaults::UserDefaults(std::filesystem::path file, const std::vector<std::string>& arguments)
    : file_(std::move(file)), stored_(readStored(file_)), arguments_(argumentPairs(arguments)) {}

std::filesystem::path UserDefaults::standardFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  if (config && *config == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home && *home ? home : ".") / ".config";
  }
  return base / "tavik" / fileName;
}

std::map<std::string, JSONValue, std::less<>> UserDefaults::argumentPairs(
    const std::vector<std::string>& arguments) {
  std::map<std::string, JSONValue, std::less<>> pairs;
  for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
    const auto& flag = arguments[i];
    if (flag.size() < 2 || flag[0] != '-') continue;
    const auto& text = arguments[i + 1];
    JSONValue value;
    try {
      value = JSONValue::parse(text);
    } catch (const JSONParseError&) {
      value = JSONValue::string(text);
    }
    pairs.insert_or_assign(flag.substr(1), std::move(value));
    ++i;
  }
  return pairs;
}

std::optional<JSONValue> UserDefaults::value(std::string_view key) const {
  std::lock_guard lock(mutex_);
  if (auto found = arguments_.find(key); found != arguments_.end()) return found->second;
  if (auto found = stored_.find(key); found != stored_.end()) return found->second;
  return std::nullopt;
}

std::optional<std::string> UserDefaults::string(std::string_view key) const {
  auto found = value(key);
  if (!found || !found->asString()) return std::nullopt;
  return *found->asString();
}

std::optional<double> UserDefaults::number(std::string_view key) const {
  auto found = value(key);
  if (!found || !found->asNumber()) return std::nullopt;
  return *found->asNumber();
}

std::optional<bool> UserDefaults::boolean(std::string_view key) const {
  auto found = value(key);
  if (!found || !found->asBool()) return std::nullopt;
  return *found->asBool();
}

bool UserDefaults::set(const std::string& key, JSONValue value) {
  std::lock_guard lock(mutex_);
  stored_.insert_or_assign(key, std::move(value));
  return changed();
}

bool UserDefaults::remove(const std::string& key) {
  std::lock_guard lock(mutex_);
  stored_.erase(key);
  return changed();
}

bool UserDefaults::changed() {
  if (openBatches_ > 0) {
    pending_ = true;
    return true;
  }
  return write();
}

UserDefaults::Batch::Batch(UserDefaults& defaults) : defaults_(defaults) {
  std::lock_guard lock(defaults_.mutex_);
  ++defaults_.openBatches_;
}

UserDefaults::Batch::~Batch() {
  std::lock_guard lock(defaults_.mutex_);
  if (--defaults_.openBatches_ > 0 || !defaults_.pending_) return;
  defaults_.pending_ = false;
  defaults_.write();
}

bool UserDefaults::write() const {
  JSONObject object;
  for (const auto& [key, value] : stored_) object.set(key, value);
  try {
    std::error_code error;
    auto folder = file_.parent_path();
    if (!folder.empty() && !std::filesystem::exists(folder, error)) {
      std::filesystem::create_directories(folder);
      ::chmod(folder.c_str(), 0700);
    }
    AtomicFile::write(file_, JSONValue::object(std::move(object)).prettyData(), {}, 0600);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace tavik
