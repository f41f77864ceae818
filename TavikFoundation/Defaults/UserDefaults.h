#pragma once
// The user's settings: one JSON object kept in "defaults.json" under
// "$XDG_CONFIG_HOME/tavik/" (or "~/.config/tavik/"), written atomically on
// every change, or once at the end of a batch of changes. Pairs "-key value"
// from the command line lie on top for one run: they win over the stored
// values and are never stored. Safe to use from any thread.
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

  // While a batch is open (on any thread), changes are held and the file is
  // written once, when the last open batch closes; values can reach
  // megabytes, so a burst of changes should not rewrite the file each time.
  class Batch {
   public:
    explicit Batch(UserDefaults& defaults);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    UserDefaults& defaults_;
  };

  // The "-key value" pairs of a command line; a value that reads as JSON is
  // taken as that value, any other as text.
  static std::map<std::string, JSONValue, std::less<>> argumentPairs(
      const std::vector<std::string>& arguments);

 private:
  // Writes now, or marks the file for the end of the open batch.
  bool changed();
  bool write() const;

  std::filesystem::path file_;
  std::map<std::string, JSONValue, std::less<>> stored_;
  std::map<std::string, JSONValue, std::less<>> arguments_;
  int openBatches_ = 0;
  bool pending_ = false;
  mutable std::mutex mutex_;
};

}  // namespace tavik
