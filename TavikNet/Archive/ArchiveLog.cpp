#include "TavikNet/Archive/ArchiveLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "TavikFoundation/Files/AtomicFile.h"
#include "TavikFoundation/Files/FileDescriptor.h"
#include "TavikFoundation/Text/TextFold.h"
#include "TavikNet/Bytes/ByteReader.h"
#include "TavikNet/Bytes/ByteWriter.h"

namespace tavik {

namespace {

constexpr const char* recordsName = "records.log";
constexpr const char* newRecordsName = "records.log.new";
constexpr const char* lockName = "lock";
constexpr const char* acksName = "acks.bin";
constexpr std::uint8_t acksVersion = 1;
constexpr std::size_t keyBytes = 32;
constexpr std::size_t maxTakers = 255;

using Frames = ArchiveLog::Frames;

}  // namespace

Frames ArchiveLog::parseRecords(ByteView bytes) {
  Frames out;
  std::size_t at = 0;
  while (bytes.size() - at >= 4) {
    std::uint32_t length = readBE<std::uint32_t>(bytes, static_cast<std::int64_t>(at));
    if (length == 0 || length > ArchiveLog::maxFrame || bytes.size() - at - 4 < length) break;
    out.records.emplace_back(bytes.begin() + at + 4, bytes.begin() + at + 4 + length);
    at += 4 + length;
  }
  out.end = static_cast<std::int64_t>(at);
  return out;
}

namespace {

// The frames of a file, read through a memory map; nothing when the file
// cannot be opened.
std::optional<std::pair<Frames, std::int64_t>> mapFrames(const std::filesystem::path& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return std::nullopt;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return std::nullopt;
  auto size = static_cast<std::size_t>(info.st_size);
  if (size == 0) return std::pair{Frames{}, std::int64_t{0}};
  void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.get(), 0);
  if (map == MAP_FAILED) return std::nullopt;
  ::madvise(map, size, MADV_SEQUENTIAL);
  Frames frames = ArchiveLog::parseRecords(ByteView(static_cast<const std::uint8_t*>(map), size));
  ::munmap(map, size);
  return std::pair{std::move(frames), static_cast<std::int64_t>(size)};
}

std::uint64_t toMs(double seconds) {
  double clamped = std::clamp(std::isnan(seconds) ? 0.0 : seconds, 0.0, 1e15);
  return static_cast<std::uint64_t>(clamped * 1000);
}

bool writeAll(int fd, ByteView bytes) {
  // One frame goes out in one write; a short write is a failure (the torn
  // tail is cut off at the next load).
  ssize_t put;
  do {
    put = ::write(fd, bytes.data(), bytes.size());
  } while (put < 0 && errno == EINTR);
  return put == static_cast<ssize_t>(bytes.size());
}

}  // namespace

std::filesystem::path ArchiveLog::folder(const std::filesystem::path& base, std::string_view network) {
  std::string name;
  for (char32_t c : TextFold::scalars(network)) {
    bool kept = c == U'-' || c == U'_' || c == U'.' || (c != 0xFFFD && TextFold::isLetterOrNumber(c));
    name += kept ? TextFold::utf8(c) : "_";
  }
  if (name.find_first_not_of('.') == std::string::npos) name = "network";
  return base / name;
}

ArchiveLog::ArchiveLog(const std::filesystem::path& base, std::string_view network)
    : ArchiveLog(folder(base, network)) {}

ArchiveLog::ArchiveLog(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::filesystem::create_directories(folder_);
  int fd = ::open(file(lockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    lockFD_ = fd;
    return;
  }
  if (fd >= 0) ::close(fd);
  // Another process owns the folder: writing beside it would interleave with
  // its appends and undo its compactions, so this log stays read-only.
  failed_ = true;
}

ArchiveLog::~ArchiveLog() {
  closeHandle();
  release();
}

bool ArchiveLog::inUse(const std::filesystem::path& folder) {
  FileDescriptor fd(::open((folder / lockName).c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return false;
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
    ::flock(fd.get(), LOCK_UN);
    return false;
  }
  return true;
}

ArchiveLog::Contents ArchiveLog::read(const std::filesystem::path& folder) {
  auto mapped = mapFrames(folder / recordsName);
  if (!mapped) return {};
  return {std::move(mapped->first.records), mapped->second};
}

std::vector<Bytes> ArchiveLog::load() {
  auto mapped = mapFrames(file(recordsName));
  if (!mapped) {
    fileBytes_ = 0;
    return {};
  }
  auto& [frames, size] = *mapped;
  if (frames.end < size && holdsLock()) {
    closeHandle();
    if (::truncate(file(recordsName).c_str(), frames.end) != 0) failed_ = true;
  }
  fileBytes_ = frames.end;
  return std::move(frames.records);
}

void ArchiveLog::append(ByteView record) {
  if (failed_ || !holdsLock() || record.empty() || record.size() > maxFrame) return;
  if (handle_ < 0) {
    handle_ = ::open(file(recordsName).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (handle_ < 0) {
      failed_ = true;
      return;
    }
  }
  Bytes frame;
  frame.reserve(4 + record.size());
  appendBE(frame, static_cast<std::uint32_t>(record.size()));
  frame.insert(frame.end(), record.begin(), record.end());
  if (!writeAll(handle_, frame)) {
    failed_ = true;
    return;
  }
  fileBytes_ += static_cast<std::int64_t>(frame.size());
}

bool ArchiveLog::needsCompacting(std::int64_t liveBytes) const {
  return fileBytes_ > compactAbove && liveBytes * 2 < fileBytes_;
}

void ArchiveLog::compact(const std::vector<ByteView>& records) {
  if (failed_ || !holdsLock()) return;
  Bytes data;
  std::size_t total = 0;
  for (ByteView r : records) total += 4 + r.size();
  data.reserve(total);
  for (ByteView r : records) {
    appendBE(data, static_cast<std::uint32_t>(r.size()));
    data.insert(data.end(), r.begin(), r.end());
  }
  closeHandle();
  std::error_code error;
  try {
    AtomicFile::write(file(newRecordsName), data, {}, 0644);
    std::filesystem::rename(file(newRecordsName), file(recordsName), error);
  } catch (const std::exception&) {
    error = std::make_error_code(std::errc::io_error);
  }
  if (error) {
    std::filesystem::remove(file(newRecordsName), error);
    return;
  }
  fileBytes_ = static_cast<std::int64_t>(data.size());
}

void ArchiveLog::flush() {
  if (handle_ >= 0) ::fsync(handle_);
}

void ArchiveLog::close() {
  flush();
  closeHandle();
  release();
}

void ArchiveLog::closeHandle() {
  if (handle_ >= 0) ::close(handle_);
  handle_ = -1;
}

void ArchiveLog::release() {
  if (lockFD_ < 0) return;
  ::flock(lockFD_, LOCK_UN);
  ::close(lockFD_);
  lockFD_ = -1;
}

void ArchiveLog::saveAcks(const std::vector<SavedDelivery>& deliveries) {
  if (!holdsLock()) {
    failed_ = true;
    return;
  }
  ByteWriter w;
  w.bytes(asBytes("VXQK"));
  w.u8(acksVersion);
  w.u32(static_cast<std::uint32_t>(deliveries.size()));
  for (const auto& saved : deliveries) {
    w.bytes(saved.slot.data());
    w.bytes(saved.id.size() == 8 ? saved.id : Bytes(8, 0));
    w.u64(toMs(saved.delivery.lastOffered));
    std::vector<std::pair<const Bytes*, double>> takers;
    for (const auto& [key, at] : saved.delivery.takenBy)
      if (key.size() == keyBytes && takers.size() < maxTakers) takers.emplace_back(&key, at);
    w.u8(static_cast<std::uint8_t>(takers.size()));
    for (const auto& [key, at] : takers) {
      w.bytes(*key);
      w.u64(toMs(at));
    }
  }
  try {
    AtomicFile::write(file(acksName), w.data(), {}, 0644);
  } catch (const std::exception&) {
    failed_ = true;
  }
}

std::vector<ArchiveLog::SavedDelivery> ArchiveLog::loadAcks() const {
  FileDescriptor fd(::open(file(acksName).c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return {};
  Bytes bytes;
  std::uint8_t buffer[65536];
  while (true) {
    ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  return parseAcks(bytes);
}

std::vector<ArchiveLog::SavedDelivery> ArchiveLog::parseAcks(ByteView bytes) {
  ByteReader r(bytes);
  auto tag = r.bytes(4);
  if (!tag || *tag != toBytes("VXQK")) return {};
  auto version = r.u8();
  auto count = r.u32();
  if (version != acksVersion || !count) return {};
  std::vector<SavedDelivery> out;
  for (std::uint32_t i = 0; i < *count; ++i) {
    auto slotBytes = r.bytes(16);
    auto id = r.bytes(8);
    auto offered = r.u64();
    auto takers = r.u8();
    if (!slotBytes || !id || !offered || !takers) break;
    SavedDelivery saved{*ArchiveSlot::from(*slotBytes), *id, {}};
    saved.delivery.lastOffered = static_cast<double>(*offered) / 1000;
    bool whole = true;
    for (int k = 0; k < *takers && whole; ++k) {
      auto key = r.bytes(keyBytes);
      auto at = r.u64();
      whole = key && at;
      if (whole) saved.delivery.takenBy[*key] = static_cast<double>(*at) / 1000;
    }
    if (!whole) break;
    out.push_back(std::move(saved));
  }
  return out;
}

}  // namespace tavik
