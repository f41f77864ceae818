#pragma once
// Where the localiser learns the system's languages and region: the POSIX locale
// variables, read through a lookup that tests replace with their own.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

class LocalizerEnvironment {
 public:
  using Lookup = std::function<std::optional<std::string>(std::string_view name)>;

  explicit LocalizerEnvironment(Lookup lookup) : lookup_(std::move(lookup)) {}
  // The process's own environment.
  static LocalizerEnvironment process();

  // Language identifiers as BCP 47 tags, most preferred first: the entries of
  // LANGUAGE, then the first set one of LC_ALL, LC_MESSAGES and LANG. "C" and
  // "POSIX" name no language and are left out.
  std::vector<std::string> preferredLanguages() const;
  // The device's locale as an ICU identifier ("de_CH"); empty for C or POSIX.
  std::string currentLocale() const;
  // The region of the device's locale ("CH"), if it has one.
  std::optional<std::string> region() const;

 private:
  std::optional<std::string> variable(std::string_view name) const;
  std::optional<std::string> localeSetting() const;
  Lookup lookup_;
};

}  // namespace tavik
