#include "TavikFoundation/Secrets/SecretStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "TavikFoundation/Files/AtomicFile.h"
#include "TavikFoundation/Files/FileDescriptor.h"
#include "TavikFoundation/Text/Unicode.h"

namespace tavik {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t fileLimit = 64 * 1024;

// The private folder: made 0700 with its parents; an existing one must be a
// real folder owned by this user, and is brought to 0700.
void makePrivateFolder(const fs::path& folder) {
  fs::create_directories(folder.parent_path());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) throw systemError(folder.string());
  struct stat info;
  if (::lstat(folder.c_str(), &info) != 0) throw systemError(folder.string());
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
    throw std::system_error(EPERM, std::generic_category(),
                            folder.string() + " isn't a private folder of yours");
  if ((info.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) throw systemError(folder.string());
}

}  // namespace

std::optional<std::string> SecretStore::readFile(const std::string& account) const {
  FileDescriptor file(::open(this->file(account).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!file) return std::nullopt;
  std::string text(fileLimit + 1, '\0');
  std::size_t done = 0;
  for (ssize_t got; done < text.size(); done += static_cast<std::size_t>(got)) {
    got = ::read(file.get(), text.data() + done, text.size() - done);
    if (got < 0 && errno == EINTR) {
      got = 0;
      continue;
    }
    if (got <= 0) break;
  }
  text.resize(done);
  if (text.size() > fileLimit || !unicode::isValidUTF8(text)) return std::nullopt;
  return text;
}

void SecretStore::writeFile(const std::string& text, const std::string& account) {
  makePrivateFolder(folder_);
  try {
    // A fresh file made exclusively, never through a link, with owner-only
    // permissions from the start; it then replaces any older one.
    AtomicFile::write(file(account), asBytes(text), {}, 0600);
  } catch (const std::system_error& error) {
    throw FileFailure(error.what());
  }
}

std::optional<std::string> SecretStore::get(const std::string& account) {
  if (auto kept = keyring_.get(account)) return kept;
  auto text = readFile(account);
  if (!text) return std::nullopt;
  try {
    keyring_.set(*text, account);
    ::unlink(file(account).c_str());
  } catch (const Keyring::Failure&) {
    // The file stays the secret's home until a keyring takes it.
  }
  return text;
}

void SecretStore::set(const std::optional<std::string>& text, const std::string& account) {
  if (!text) {
    keyring_.remove(account);
    ::unlink(file(account).c_str());
    return;
  }
  try {
    keyring_.set(*text, account);
  } catch (const Keyring::Failure& failure) {
    if (!failure.unavailable) throw;
    writeFile(*text, account);
    return;
  }
  ::unlink(file(account).c_str());
}

SecretStore::Place SecretStore::place(const std::string& account) const {
  if (keyring_.get(account)) return {Place::Kind::keyring, {}};
  std::error_code error;
  if (fs::exists(fs::symlink_status(file(account), error))) return {Place::Kind::privateFile, file(account)};
  return {};
}

}  // namespace tavik
