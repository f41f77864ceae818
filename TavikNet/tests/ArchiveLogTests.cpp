#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "ArchiveTestSupport.h"
#include "TavikNet/Archive/ArchiveLog.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

Bytes fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes frame(const Bytes& record, std::uint32_t length) {
  Bytes out;
  appendBE(out, length);
  out.insert(out.end(), record.begin(), record.end());
  return out;
}

Bytes frame(const Bytes& record) {
  return frame(record, static_cast<std::uint32_t>(record.size()));
}

std::vector<ByteView> views(const std::vector<Bytes>& records) {
  return {records.begin(), records.end()};
}

TEST(ArchiveLog, FolderNames) {
  fs::path base = "/data/archive";
  struct Case {
    std::string network;
    std::string folder;
  } cases[] = {
      {"tavik-main", "tavik-main"},
      {"my net/one", "my_net_one"},
      {"Zürich_2.0", "Zürich_2.0"},
      {"***", "___"},
      {"", "network"},
      {".", "network"},
      {"..", "network"},
      {"...", "network"},
      {"../up", ".._up"},
      {"\xff", "_"},
  };
  for (const auto& c : cases) EXPECT_EQ(ArchiveLog::folder(base, c.network), base / c.folder) << c.network;
}

TEST(ArchiveLog, AppendsLoadAndCutADamagedTail) {
  ArchiveFolder dir;
  std::vector<Bytes> records{Bytes(100, 1), Bytes(5, 2), Bytes(ArchiveLog::maxFrame, 3)};
  {
    ArchiveLog log(dir.path, "net");
    EXPECT_TRUE(log.holdsLock());
    EXPECT_TRUE(log.load().empty());
    log.append(records[0]);
    EXPECT_EQ(log.fileBytes(), 104);
    log.append(records[1]);
    log.append(records[2]);
    log.append(Bytes{});                             // refused: it would end every later load
    log.append(Bytes(ArchiveLog::maxFrame + 1, 4));  // likewise
    log.close();
    EXPECT_FALSE(log.failed());
  }
  fs::path file = dir.path / "net" / "records.log";
  Bytes whole = fileBytes(file);
  EXPECT_EQ(whole.size(), 104u + 9 + 4 + ArchiveLog::maxFrame);

  struct Tail {
    const char* name;
    Bytes bytes;
  } tails[] = {
      {"three stray bytes", {1, 2, 3}},
      {"a frame cut short",
       [] {
         Bytes cut = frame(Bytes(60, 9), 100);
         return cut;
       }()},
      {"length zero before good frames",
       [] {
         Bytes zero = frame({}, 0);
         Bytes good = frame(Bytes(10, 8));
         zero.insert(zero.end(), good.begin(), good.end());
         return zero;
       }()},
      {"a frame longer than the reader takes", frame(Bytes(10, 1), ArchiveLog::maxFrame + 1)},
  };
  for (const auto& tail : tails) {
    Bytes damaged = whole;
    damaged.insert(damaged.end(), tail.bytes.begin(), tail.bytes.end());
    writeFile(file, damaged);
    EXPECT_EQ(ArchiveLog::read(dir.path / "net").bytes, static_cast<std::int64_t>(damaged.size()));
    EXPECT_EQ(fileBytes(file), damaged);  // reading alone changes nothing
    ArchiveLog log(dir.path, "net");
    EXPECT_EQ(log.load(), records) << tail.name;
    EXPECT_EQ(log.fileBytes(), static_cast<std::int64_t>(whole.size())) << tail.name;
    EXPECT_EQ(fileBytes(file), whole) << tail.name;
    // The next record follows the good ones.
    log.append(Bytes(3, 7));
    log.close();
    auto reread = ArchiveLog::read(dir.path / "net");
    EXPECT_EQ(reread.records.size(), 4u) << tail.name;
    writeFile(file, whole);
  }
}

TEST(ArchiveLog, CompactionRewritesOnlyWhenMostlyDead) {
  ArchiveFolder dir;
  ArchiveLog log(dir.path, "net");
  log.compactAbove = 100;
  EXPECT_FALSE(log.needsCompacting(0));
  for (int i = 0; i < 10; ++i) log.append(Bytes(20, static_cast<std::uint8_t>(i)));  // 240 bytes
  EXPECT_TRUE(log.needsCompacting(119));
  EXPECT_FALSE(log.needsCompacting(120));
  log.compactAbove = 240;
  EXPECT_FALSE(log.needsCompacting(0));

  std::vector<Bytes> kept{Bytes(20, 3), Bytes(20, 8)};
  log.compact(views(kept));
  EXPECT_EQ(log.fileBytes(), 48);
  EXPECT_FALSE(fs::exists(dir.path / "net" / "records.log.new"));
  log.append(Bytes(1, 9));  // goes to the new file
  log.close();
  kept.push_back(Bytes(1, 9));
  EXPECT_EQ(ArchiveLog::read(dir.path / "net").records, kept);

  ArchiveLog again(dir.path, "net");
  again.load();
  again.compact({});
  EXPECT_EQ(again.fileBytes(), 0);
  EXPECT_EQ(fs::file_size(dir.path / "net" / "records.log"), 0u);
}

TEST(ArchiveLog, ThresholdsAtTheirEdges) {
  ArchiveFolder dir;
  ArchiveLog log(dir.path, "net");
  log.append(Bytes(65532, 1));  // 65536 bytes: never compacted at this size
  EXPECT_FALSE(log.needsCompacting(0));
  log.append(Bytes(1, 1));  // 65541 in all
  EXPECT_TRUE(log.needsCompacting(32770));
  EXPECT_FALSE(log.needsCompacting(32771));
}

TEST(ArchiveLog, AfterAWriteFailureNothingMoreIsWritten) {
  ArchiveFolder dir;
  ArchiveLog log(dir.path, "net");
  fs::remove_all(dir.path / "net");  // the folder vanishes under the open log
  log.append(Bytes(10, 1));
  EXPECT_TRUE(log.failed());
  EXPECT_EQ(log.fileBytes(), 0);
  fs::create_directories(dir.path / "net");
  log.append(Bytes(10, 1));
  log.compact({});
  EXPECT_EQ(log.fileBytes(), 0);
  EXPECT_FALSE(fs::exists(dir.path / "net" / "records.log"));
}

TEST(ArchiveLog, FolderThatCannotBeMadeThrows) {
  ArchiveFolder dir;
  writeFile(dir.path / "file", {1});
  EXPECT_THROW(ArchiveLog(dir.path / "file", "net"), fs::filesystem_error);
}

// A second process that finds the folder taken must not touch the holder's
// file: no appends between the holder's frames, no cut of its half-written
// tail, no compaction over its appends.
TEST(ArchiveLog, ALockHeldByAnotherProcessKeepsThisLogFromWriting) {
  ArchiveFolder dir;
  fs::path folder = ArchiveLog::folder(dir.path, "net");
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ArchiveLog holder(folder);
    holder.append(Bytes(10, 1));
    holder.flush();
    // A torn frame, as if the holder were in the middle of a write.
    std::ofstream(folder / "records.log", std::ios::binary | std::ios::app).write("\0\0\0\x50xx", 6);
    char byte = holder.holdsLock() ? 'y' : 'n';
    (void)!write(ready[1], &byte, 1);
    (void)!read(release[0], &byte, 1);
    holder.close();
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'y');
  EXPECT_TRUE(ArchiveLog::inUse(folder));
  {
    ArchiveLog second(folder);
    EXPECT_FALSE(second.holdsLock());
    EXPECT_TRUE(second.failed());  // reported as a disk error
    Bytes before = fileBytes(folder / "records.log");
    EXPECT_EQ(second.load(), (std::vector<Bytes>{Bytes(10, 1)}));
    second.append(Bytes(5, 2));
    second.compactAbove = 0;
    second.compact({});
    second.saveAcks({});
    EXPECT_EQ(fileBytes(folder / "records.log"), before);
    EXPECT_FALSE(fs::exists(folder / "acks.bin"));
  }
  EXPECT_EQ(write(release[1], "x", 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_FALSE(ArchiveLog::inUse(folder));
  EXPECT_FALSE(ArchiveLog::inUse(dir.path / "nowhere"));
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);

  ArchiveLog mine(folder);
  EXPECT_TRUE(mine.holdsLock());
  EXPECT_TRUE(ArchiveLog::inUse(folder));
  struct stat info {};
  stat((folder / "lock").c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  mine.close();
  EXPECT_FALSE(ArchiveLog::inUse(folder));
}

TEST(ArchiveLog, AcknowledgementsRoundTrip) {
  ArchiveFolder dir;
  ArchiveLog log(dir.path, "net");
  EXPECT_TRUE(log.loadAcks().empty());
  ArchiveLog::SavedDelivery a{{1, 2}, Bytes(8, 0xAA), {}};
  a.delivery.lastOffered = 12.3456;
  a.delivery.takenBy[Bytes(32, 1)] = 100.5;
  a.delivery.takenBy[Bytes(32, 2)] = 200;
  ArchiveLog::SavedDelivery b{{3, 4}, Bytes(7, 0xBB), {}};
  b.delivery.lastOffered = -5;
  b.delivery.takenBy[Bytes(31, 1)] = 1;  // not a key: left out
  for (int i = 0; i < 300; ++i) {
    Bytes k(32, 0);
    k[0] = static_cast<std::uint8_t>(i);
    k[1] = static_cast<std::uint8_t>(i >> 8);
    b.delivery.takenBy[k] = i;
  }
  log.saveAcks({a, b});
  auto back = log.loadAcks();
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].slot, a.slot);
  EXPECT_EQ(back[0].id, a.id);
  EXPECT_DOUBLE_EQ(back[0].delivery.lastOffered, 12.345);
  EXPECT_EQ(back[0].delivery.takenBy, a.delivery.takenBy);
  EXPECT_EQ(back[1].id, Bytes(8, 0));
  EXPECT_EQ(back[1].delivery.lastOffered, 0);
  EXPECT_EQ(back[1].delivery.takenBy.size(), 255u);

  fs::path acks = dir.path / "net" / "acks.bin";
  Bytes whole = fileBytes(acks);
  EXPECT_EQ(Bytes(whole.begin(), whole.begin() + 5), (Bytes{'V', 'X', 'Q', 'K', 1}));
  // Announcing five entries but holding one and a half keeps the whole one.
  Bytes cut(whole.begin(), whole.begin() + 9 + 33 + 80 + 20);
  cut[8] = 5;
  writeFile(acks, cut);
  EXPECT_EQ(log.loadAcks().size(), 1u);
  Bytes version2 = whole;
  version2[4] = 2;
  writeFile(acks, version2);
  EXPECT_TRUE(log.loadAcks().empty());
  writeFile(acks, Bytes{'V', 'X', 'Q'});
  EXPECT_TRUE(log.loadAcks().empty());
}

}  // namespace
}  // namespace tavik
