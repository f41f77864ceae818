#pragma once
// The user's settings: one JSON object kept in "defaults.json" under
// "$XDG_CONFIG_HOME/tavik/" (or "~/.config/tavik/"), written atomically on
// every change. Pairs "-key value" from the command line lie on top for one
// run: they win over the stored values and are never stored. Safe to use
// from any thread.
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

class UserDefaults {
 public:
  static constexpr const char* fileName = "defaults.json";

  // Reads `file` now; a missing or unreadable file counts as no settings.
  // `arguments` are the command line without the program's name.
  explicit UserDefaults(std::filesystem::path file, const std::vector<std::string>& arguments = {});

  // The standard file, from the environment.
  static std::filesystem::path standardFile();

  // The value of a key: the command line's, else the stored one.
  std::optional<JSONValue> value(std::string_view key) const;
  std::optional<std::string> string(std::string_view key) const;
  std::optional<double> number(std::string_view key) const;
  std::optional<bool> boolean(std::string_view key) const;

  // Stores the value and writes the file. Returns false when the file could
  // not be written; the value is still held for this run.
  bool set(const std::string& key, JSONValue value);
  bool remove(const std::string& key);

  const std::filesystem::path& file() const { return file_; }

  // The "-key value" pairs of a command line; a value that reads as JSON is
  // taken as that value, any other as text.
  static std::map<std::string, JSONValue, std::less<>> argumentPairs(
      const std::vector<std::string>& arguments);

 private:
  bool write() const;

  std::filesystem::path file_;
  std::map<std::string, JSONValue, std::less<>> stored_;
  std::map<std::string, JSONValue, std::less<>> arguments_;
  mutable std::mutex mutex_;
};

}  // namespace tavik
