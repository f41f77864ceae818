#pragma once
// The on-disk half of an archive: one folder per network holding the record
// log ("records.log", length-prefixed frames appended as records are
// stored), the lock file ("lock", held with an exclusive advisory lock while
// the log is open) and a client's delivery notes ("acks.bin"). Only the
// holder of the lock writes: a second process that opens the same folder
// may read it, but never appends, cuts or rewrites the holder's file, and
// reports that as a failure.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "TavikNet/Archive/ArchiveStore.h"

namespace tavik {

class ArchiveLog {
 public:
  static constexpr std::size_t maxFrame = 65536;

  struct SavedDelivery {
    ArchiveSlot slot;
    Bytes id;
    ArchiveStore::Delivery delivery;
    friend bool operator==(const SavedDelivery&, const SavedDelivery&) = default;
  };

  struct Contents {
    std::vector<Bytes> records;
    std::int64_t bytes = 0;
  };

  struct Frames {
    std::vector<Bytes> records;
    std::int64_t end = 0;  // the length of the valid prefix
  };

  // The byte forms of the record log and the acknowledgement file; they
  // take any bytes and stop at the first thing that is not well formed.
  static Frames parseRecords(ByteView bytes);
  static std::vector<SavedDelivery> parseAcks(ByteView bytes);

  // The network's folder under `base`: letters, numbers, "-", "_" and "."
  // are kept, anything else becomes "_"; a name that leaves nothing, or only
  // dots (which would name `base` or its parent), becomes "network".
  static std::filesystem::path folder(const std::filesystem::path& base, std::string_view network);
  // True when another open log holds the folder's lock.
  static bool inUse(const std::filesystem::path& folder);
  // The valid records and the file's length, read without the lock and
  // without changing anything.
  static Contents read(const std::filesystem::path& folder);

  ArchiveLog(const std::filesystem::path& base, std::string_view network);
  // Creates the folder (throwing std::filesystem::filesystem_error when it
  // cannot) and tries to take its lock.
  explicit ArchiveLog(std::filesystem::path folder);
  ~ArchiveLog();
  ArchiveLog(const ArchiveLog&) = delete;
  ArchiveLog& operator=(const ArchiveLog&) = delete;

  // The valid records in file order; the holder of the lock cuts a damaged
  // tail off the file.
  std::vector<Bytes> load();
  void append(ByteView record);
  bool needsCompacting(std::int64_t liveBytes) const;
  // Rewrites the log with just these records.
  void compact(const std::vector<ByteView>& records);
  void flush();
  void close();
  void saveAcks(const std::vector<SavedDelivery>& deliveries);
  std::vector<SavedDelivery> loadAcks() const;

  const std::filesystem::path& folder() const { return folder_; }
  std::int64_t fileBytes() const { return fileBytes_; }
  bool failed() const { return failed_; }
  bool holdsLock() const { return lockFD_ >= 0; }
  std::int64_t compactAbove = 65536;

 private:
  std::filesystem::path file(const char* name) const { return folder_ / name; }
  void closeHandle();
  void release();

  std::filesystem::path folder_;
  int handle_ = -1;
  int lockFD_ = -1;
  std::int64_t fileBytes_ = 0;
  bool failed_ = false;
};

}  // namespace tavik
