#pragma once
// Where the rider's devices share their progress ledger entries: a
// key-value store with one value per device. This system links no cloud
// service, so the default transport reports itself unavailable; a folder
// the rider keeps in sync between computers by other means can serve
// instead.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

enum class CloudStatus { syncing, signedOut, unavailable };

class ProgressCloud {
 public:
  static constexpr const char* keyPrefix = "progress.";

  virtual ~ProgressCloud() = default;
  // Every device's stored entry, by device id.
  virtual std::map<std::string, Bytes> entries() const = 0;
  // Stores this device's entry under its id.
  virtual void put(ByteView data, const std::string& device) = 0;
  virtual CloudStatus status() const = 0;
  // Calls `action` on the main thread whenever another device changed a
  // value or the account changed.
  virtual void observe(std::function<void()> action) = 0;
};

// No cloud: nothing stored, nothing to observe.
class UnavailableProgressCloud final : public ProgressCloud {
 public:
  std::map<std::string, Bytes> entries() const override { return {}; }
  void put(ByteView, const std::string&) override {}
  CloudStatus status() const override { return CloudStatus::unavailable; }
  void observe(std::function<void()>) override {}
};

// The entries as files "progress.<device id>" in a folder. A missing folder
// reads as signed out; a file over `maxEntryBytes`, a link or a name that
// is not a plain file name is skipped.
class FolderProgressCloud final : public ProgressCloud {
 public:
  static constexpr std::uintmax_t maxEntryBytes = 1024 * 1024;

  explicit FolderProgressCloud(std::filesystem::path folder) : folder_(std::move(folder)) {}

  std::map<std::string, Bytes> entries() const override;
  // Writes atomically; an id that can't be a file name is not stored.
  void put(ByteView data, const std::string& device) override;
  CloudStatus status() const override;
  void observe(std::function<void()> action) override { observers_.push_back(std::move(action)); }

  // Tells the observers that the folder may have changed (the app calls it
  // when it regains focus or a folder watch fires). Main thread only.
  void changed() const;

 private:
  std::filesystem::path folder_;
  std::vector<std::function<void()>> observers_;
};

}  // namespace tavik
