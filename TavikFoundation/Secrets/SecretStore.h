#pragma once
// Where a secret text is kept: in the keyring when one can be used, else in
// a private file of the user's own ("<folder>/<account>", mode 0600 in a
// folder of mode 0700). A secret found in the file moves into the keyring
// as soon as a keyring takes it.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "TavikFoundation/Secrets/Keyring.h"

namespace tavik {

class SecretStore {
 public:
  struct Place {
    enum class Kind { privateFile, keyring, nowhere };
    Kind kind = Kind::nowhere;
    std::filesystem::path file;  // for privateFile
    friend bool operator==(const Place&, const Place&) = default;
  };

  // The private file could not be written.
  struct FileFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  SecretStore(Keyring& keyring, std::filesystem::path folder)
      : keyring_(keyring), folder_(std::move(folder)) {}

  std::filesystem::path file(const std::string& account) const { return folder_ / account; }

  // The secret, from the keyring or else the private file (which it then
  // moves into the keyring when it can). Never throws.
  std::optional<std::string> get(const std::string& account);
  // Stores the text; without a text, forgets it everywhere (never throws
  // then). Throws Keyring::Failure, std::system_error for the folder and
  // FileFailure for the file.
  void set(const std::optional<std::string>& text, const std::string& account);
  Place place(const std::string& account) const;

 private:
  std::optional<std::string> readFile(const std::string& account) const;
  void writeFile(const std::string& text, const std::string& account);

  Keyring& keyring_;
  std::filesystem::path folder_;
};

}  // namespace tavik
