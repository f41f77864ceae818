#pragma once
// Keeps an identity's exported form in a file only its owner may read: the
// form holds the private key in clear.
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "TavikNet/Identity/Identity.h"

namespace tavik::IdentityFile {

struct WriteFailed : std::runtime_error {
  WriteFailed() : std::runtime_error("the identity could not be saved") {}
};

// Writes the 40-byte form with permissions 0600, replacing any file at the
// path at once (never leaving a half-written one); throws WriteFailed.
void save(const Identity& identity, const std::filesystem::path& path);
// The identity stored at the path; nothing when it is missing or not an
// exported identity.
std::optional<Identity> load(const std::filesystem::path& path);

}  // namespace tavik::IdentityFile
