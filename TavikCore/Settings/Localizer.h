#pragma once
// The shared localiser: the chosen interface language, the per-language strings
// tables, and the text lookups every screen uses.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Settings/AppLanguage.h"
#include "TavikCore/Settings/LocalizerEnvironment.h"
#include "TavikCore/Settings/PortableLocalizationValue.h"
#include "TavikCore/Settings/StringsTable.h"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RuleBasedNumberFormat;
U_NAMESPACE_END

namespace tavik {

// Safe to use from any thread: one lock guards the language, the tables and the
// ordinal formatter; observers run after the lock is released.
class Localizer {
 public:
  using Observer = std::function<void()>;
  using ObserverID = std::uint64_t;

  // `resources` is the folder of the installed tables (one "<code>.lproj"
  // folder each) that `tr` reads; none leaves every text in English.
  explicit Localizer(LocalizerEnvironment environment = LocalizerEnvironment::process(),
                     std::optional<std::filesystem::path> resources = installedStrings());
  ~Localizer();
  Localizer(const Localizer&) = delete;
  Localizer& operator=(const Localizer&) = delete;

  // The one process-wide localiser, made on first use and never released.
  static Localizer& shared();
  // "share/tavik/Strings" beside or above the running executable's folder, if present.
  static std::optional<std::filesystem::path> installedStrings();
  // Every locale identifier ICU offers, worked out once.
  static const std::set<std::string>& regional();

  AppLanguage language() const;
  // Also marks a language as chosen, for good, even when it is the current one.
  void setLanguage(const AppLanguage& language);
  // The chosen language's ICU locale, with the device's region where ICU has that pairing.
  std::string locale() const;
  // `locale()` once a language has been chosen; none before.
  std::optional<std::string> formatLocale() const;
  // The device's own locale, for dates and byte counts before a choice.
  std::string deviceLocale() const;

  std::optional<std::filesystem::path> stringsFolder() const;
  // Drops every table read so far, even when the folder is the same.
  void setStringsFolder(std::optional<std::filesystem::path> folder);
  // Installs a language's table, or with none forgets it so that it is read again.
  void setStrings(std::optional<StringsTable> table, std::string_view code);

  // A value resolved against the chosen language's table in `stringsFolder`.
  std::string portable(const PortableLocalizationValue& value);
  // A value resolved against the chosen language's installed table (`tr`'s lookup).
  std::string text(const PortableLocalizationValue& value);
  // `trData`'s lookup: empty text and text holding "%" are kept as they are.
  std::string dataText(std::string_view text);
  // `inSentence`'s rule for the chosen language.
  std::string inSentence(std::string_view text) const;
  // An ordinal number ("1st", "2.", "1er") by ICU's rules for the locale.
  std::string ordinal(std::int64_t number, std::string_view locale);

  // Called after every change of the language, the folder or a table.
  ObserverID observe(Observer observer);
  void stopObserving(ObserverID id);

 private:
  using Tables = std::map<std::string, std::optional<StringsTable>, std::less<>>;
  // Callers hold the lock.
  const StringsTable* strings(Tables& tables, const std::optional<std::filesystem::path>& folder,
                              const std::string& code);
  std::string resolve(const PortableLocalizationValue& value, bool installed);
  void announce();
  const std::string& localeLocked() const;

  const LocalizerEnvironment environment_;
  const std::optional<std::filesystem::path> resources_;

  mutable std::mutex lock_;
  AppLanguage current_ = AppLanguage::english();
  bool chosen_ = false;
  std::string codeLocale_ = "en";  // the locale made from the current code alone
  mutable std::optional<std::string> locale_;
  std::string ordinalsCode_;
  std::unique_ptr<icu::RuleBasedNumberFormat> ordinals_;
  std::optional<std::filesystem::path> folder_;
  Tables tables_;
  Tables installed_;

  std::mutex observersLock_;
  std::map<ObserverID, Observer> observers_;
  ObserverID nextObserver_ = 1;
};

// The game's own user-facing texts. The key is the English text exactly as the
// table holds it: with values, each value stands as "%@" (text), "%lld" (signed),
// "%llu" (unsigned) or "%lf" (real) in order and a literal percent sign is "%%";
// without values the key is taken as it is. The comment is for translators only.
//   tr("Settings", "Title of the settings screen")
//   tr("%lld riders", "Count of riders in a race", count)
std::string tr(const PortableLocalizationValue& value, const char* comment = nullptr);

template <typename... Values>
std::string tr(std::string_view key, const char* comment, const Values&... values) {
  return tr(PortableLocalizationValue(std::string(key), {PortableLocalizationValue::Argument(values)...}),
            comment);
}

// Texts that come from data files (names and descriptions of workouts, plans,
// kit): looked up with the text as its own key; empty text and text holding a
// "%" come back unchanged.
std::string trData(std::string_view text);

// A capitalised label placed inside a sentence: lower-cased by the chosen
// language's rules, kept as it is in German.
std::string inSentence(std::string_view text);

}  // namespace tavik
