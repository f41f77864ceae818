#pragma once
// What the validator found about a map's signatures, in words for the Check
// workspace: a status with its title and explanation, every signer with its
// role, and how many signature errors the report holds.
#include <cstdint>
#include <string>
#include <vector>

#include "TavikCore/Check/MapReport.h"
#include "Tavik_Zaza/Project/MapFiles.h"

namespace tavik {

struct SignatureSummary {
  enum class Status { checkedByTavik, signedByAuthor, unsigned_, builtIn };

  struct Signer {
    std::string key;      // lower-case hex
    std::string shortID;  // the key's four-digit short name
    std::string role;
    const std::string& id() const { return key; }
    friend bool operator==(const Signer&, const Signer&) = default;
  };

  Status status = Status::unsigned_;
  std::string title;
  std::string detail;
  std::vector<Signer> signers;  // the author's first, then the countersignatures
  std::int64_t broken = 0;      // error issues about signatures.json

  friend bool operator==(const SignatureSummary&, const SignatureSummary&) = default;

  // `files` is accepted and not used; `maintainerKeys` are lower-case hex.
  static SignatureSummary of(const MapReport& report, const FileSet& files,
                             const std::vector<std::string>& maintainerKeys, bool builtIn);
};

}  // namespace tavik
