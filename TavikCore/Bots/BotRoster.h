#pragma once
// The standing computer riders kept from run to run in "bots.json": the same
// key, name, flag, style and strength come back each time, so riders meet
// the same bots. Private keys live in the secret store, never in the file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Bots/BotCast.h"
#include "TavikFoundation/Secrets/SecretStore.h"
#include "TavikNet/Identity/Identity.h"

namespace tavik {

struct BotRecord {
  std::string key;  // base64 of the exported identity (secret)
  std::string name;
  std::string flag;
  BotStyle style = BotStyle::allRounder;
  double seed = 0;  // place within the fleet's W/kg range
  std::optional<std::string> profile;
  std::optional<RiderGender> gender;
  std::optional<std::string> cast;

  std::optional<Identity> identity() const;
  std::optional<CastMember> castMember() const;
  std::optional<RiderGender> resolvedGender() const;

  friend bool operator==(const BotRecord&, const BotRecord&) = default;
};

struct BotRoster {
  // Called from worker threads with (made, total), each count once.
  using Progress = std::function<void(std::int64_t made, std::int64_t total)>;

  std::vector<BotRecord> bots;

  static constexpr const char* fileName = "bots.json";
  static constexpr std::size_t keepSpare = 300;

  // The roster of a folder; empty when the file is missing or unreadable.
  static BotRoster load(const std::filesystem::path& folder, SecretStore& secrets);
  // Identities go to the secret store first; only then is the file replaced
  // (0600, whole). Any failure leaves the old file as it was.
  void save(const std::filesystem::path& folder, SecretStore& secrets) const;
  // Gives every stored identity short of `bits` a new nonce; true when any had to.
  // Throws Identity::WorkTooHard above 64 bits, before any search starts.
  bool meetWork(int bits);
  // One record per wanted style, reusing stored records that fit and making
  // the rest from the spares, then from new identities.
  std::vector<BotRecord> assign(const std::vector<BotStyle>& styles,
                                const std::optional<std::vector<bool>>& women, int bits,
                                const std::vector<Identity>& spare, const Progress& progress = {});

  // The secret store account of a roster folder.
  static std::string secretAccount(const std::filesystem::path& folder);
  // The file's form: each record with an identity carries its public key in hex.
  JSONValue fileJSON() const;
  // Throws MapDecodeError for a file that isn't a roster.
  static BotRoster read(const JSONValue& json);
};

}  // namespace tavik
