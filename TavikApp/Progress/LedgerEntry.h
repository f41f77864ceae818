#pragma once
// One device's entry in the progress ledger: only what this device has
// contributed (counters hold its own share), with a change stamp for each
// field where the latest change wins; and the ledger file holding this
// device's entry beside the latest copies of the other devices' entries.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "TavikApp/Progress/Progress.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct LedgerEntry {
  // Cloud data is held to this size by dropping the oldest records.
  static constexpr std::size_t maxCloudBytes = 65536;
  // The packed form is at most this far from its JSON; more is refused.
  static constexpr std::size_t maxUnpackedBytes = 8 * 1024 * 1024;

  // Seconds since 1970 of this device's last change of each latest-wins
  // field; 0 means never.
  struct Stamps {
    double streak = 0;
    double kit = 0;
    double goal = 0;
    std::map<std::string, double> form;

    // Every stamp the given time, with one form stamp for each rival of `form`.
    static Stamps all(double stamp, const std::map<std::string, double>& form);

    JSONValue json() const;
    static Stamps read(const JSONValue& json);  // lenient
    friend bool operator==(const Stamps&, const Stamps&) = default;
  };

  std::int64_t rev = 0;
  Progress progress;
  Stamps stamps;

  // Throws JSONValue::NonFiniteNumber for a value JSON can't hold.
  JSONValue json() const;
  // Lenient: whatever doesn't read takes its default; fails (MapDecodeError)
  // only when `json` is not an object.
  static LedgerEntry read(const JSONValue& json);

  // The packed JSON, trimmed of the oldest segment bests and then course-log
  // entries until it fits `maxCloudBytes` (or nothing is left to trim).
  std::optional<Bytes> cloudData() const;
  // Cloud data back: raw DEFLATE (capped at `maxUnpackedBytes`) or plain
  // JSON, parsed with limits; nothing when it isn't an entry.
  static std::optional<LedgerEntry> unpack(ByteView data);

  friend bool operator==(const LedgerEntry&, const LedgerEntry&) = default;

 private:
  std::optional<Bytes> packed() const;
};

struct LedgerFile {
  std::string device;
  LedgerEntry mine;
  std::map<std::string, LedgerEntry> others;

  JSONValue json() const;
  // Needs a text "device" (MapDecodeError otherwise); the rest is lenient.
  static LedgerFile read(const JSONValue& json);
  friend bool operator==(const LedgerFile&, const LedgerFile&) = default;
};

}  // namespace tavik
