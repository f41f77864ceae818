#include "TavikCore/Exchange/MapReportMail.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>

#include "TavikCore/Settings/Localizer.h"
#include "TavikFoundation/Text/AsciiText.h"

extern char** environ;

namespace tavik {
namespace {

// Runs the program found on the search path and waits for it: xdg-email
// hands the link to the mail program and returns.
bool spawnAndWait(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool MapReportMail::open(const std::string& link, const Launcher& launcher) {
  // Only a mail link on one line is handed on; nothing else may reach the desktop's openers.
  if (link.rfind("mailto:", 0) != 0 || link.find_first_of("\r\n") != std::string::npos) return false;
  const std::vector<std::string> arguments{"xdg-email", link};
  return launcher ? launcher(arguments) : spawnAndWait(arguments);
}

std::string_view MapReportReasons::id(MapReportReason reason) {
  switch (reason) {
    case MapReportReason::offensive:
      return "offensive";
    case MapReportReason::copied:
      return "copied";
    case MapReportReason::broken:
      return "broken";
  }
  return "broken";
}

std::optional<MapReportReason> MapReportReasons::fromRawValue(std::string_view raw) {
  for (MapReportReason r : allCases)
    if (id(r) == raw) return r;
  return std::nullopt;
}

std::string_view MapReportReasons::name(MapReportReason reason) {
  switch (reason) {
    case MapReportReason::offensive:
      return "Offensive pictures or text";
    case MapReportReason::copied:
      return "Copied from elsewhere";
    case MapReportReason::broken:
      return "Broken";
  }
  return "Broken";
}

std::string MapReportReasons::title(MapReportReason reason) {
  switch (reason) {
    case MapReportReason::offensive:
      return tr("Offensive pictures or text",
                "Report a map: a short button answering why the map is reported.");
    case MapReportReason::copied:
      return tr("Copied from elsewhere", "Report a map: a short button: the map copies someone else's work.");
    case MapReportReason::broken:
      return tr("Broken", "Report a map: a short button: the map does not work.");
  }
  return {};
}

namespace {

// A mail header is one line: a name with line breaks in it must not start a new header.
std::string oneLine(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' || c == '\n' || c == '\v' || c == '\f') {
      out += ' ';
    } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) {
      out += ' ';  // NEL
      ++i;
    } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
      out += ' ';  // line and paragraph separators
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

std::string MapReportMail::subject(std::string_view name, MapReportReason reason) {
  return "Map report: " + oneLine(name) + " (" + asciiLower(MapReportReasons::name(reason)) + ")";
}

std::string MapReportMail::body(std::string_view name, std::string_view author, std::string_view id,
                                MapReportReason reason) {
  return "I'm reporting a map in Tavik.\n\nMap: " + std::string(name) + "\nBy: " + std::string(author) +
         "\nMap ID: " + std::string(id) + "\nReason: " + std::string(MapReportReasons::name(reason)) +
         "\n\nWhat's wrong with it (optional):\n";
}

std::string MapReportMail::percentEncoded(std::string_view text) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}

std::optional<std::string> MapReportMail::url(std::string_view address, std::string_view name,
                                              std::string_view author, std::string_view id,
                                              MapReportReason reason) {
  // The address is a setting; one that could end or extend the link's query is not used.
  if (address.empty() || address.find('@') == std::string_view::npos ||
      address.find_first_of("?&#%/:;, \t\r\n<>\"") != std::string_view::npos)
    return std::nullopt;
  return "mailto:" + std::string(address) + "?subject=" + percentEncoded(subject(name, reason)) +
         "&body=" + percentEncoded(body(name, author, id, reason));
}

}  // namespace tavik
