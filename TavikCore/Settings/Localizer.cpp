#include "TavikCore/Settings/Localizer.h"

#include <unicode/rbnf.h>
#include <unistd.h>

#include <array>

#include "TavikCore/Settings/LocalizerICU.h"

namespace tavik {

namespace {

std::optional<std::filesystem::path> runningExecutable() {
  std::array<char, 4096> buffer{};
  ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return std::nullopt;
  return std::filesystem::path(std::string(buffer.data(), static_cast<std::size_t>(length)));
}

}  // namespace

Localizer::Localizer(LocalizerEnvironment environment, std::optional<std::filesystem::path> resources)
    : environment_(std::move(environment)), resources_(std::move(resources)) {}

Localizer::~Localizer() = default;

Localizer& Localizer::shared() {
  static Localizer* const instance = new Localizer();
  return *instance;
}

// Installed programs find "<prefix>/share/tavik/Strings" from "<prefix>/bin";
// programs in the build tree find the copy at the top of the build folder.
std::optional<std::filesystem::path> Localizer::installedStrings() {
  std::optional<std::filesystem::path> executable = runningExecutable();
  if (!executable) return std::nullopt;
  std::filesystem::path folder = executable->parent_path();
  for (int level = 0; level < 4 && !folder.empty(); ++level, folder = folder.parent_path()) {
    std::filesystem::path candidate = folder / "share" / "tavik" / "Strings";
    std::error_code error;
    if (std::filesystem::is_directory(candidate, error)) return candidate;
    if (folder == folder.root_path()) break;
  }
  return std::nullopt;
}

const std::set<std::string>& Localizer::regional() {
  static const std::set<std::string> identifiers = [] {
    std::set<std::string> names;
    int32_t count = 0;
    const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
    for (int32_t i = 0; i < count; ++i) names.insert(locales[i].getName());
    return names;
  }();
  return identifiers;
}

AppLanguage Localizer::language() const {
  std::lock_guard guard(lock_);
  return current_;
}

void Localizer::setLanguage(const AppLanguage& language) {
  std::string codeLocale = language.locale();
  {
    std::lock_guard guard(lock_);
    current_ = language;
    codeLocale_ = std::move(codeLocale);
    chosen_ = true;
    locale_.reset();
  }
  announce();
}

std::string Localizer::locale() const {
  std::lock_guard guard(lock_);
  return localeLocked();
}

// Worked out once per language: the device's region does not change while we run.
const std::string& Localizer::localeLocked() const {
  if (locale_) return *locale_;
  icu::Locale bare = icu_bridge::locale(current_.code);
  locale_ = bare.getName();
  std::optional<std::string> region = environment_.region();
  if (*bare.getCountry() != '\0' || !region) return *locale_;
  std::string identifier = current_.code;
  for (char& c : identifier) {
    if (c == '-') c = '_';
  }
  identifier += "_" + *region;
  if (regional().contains(identifier)) locale_ = identifier;
  return *locale_;
}

std::optional<std::string> Localizer::formatLocale() const {
  std::lock_guard guard(lock_);
  if (!chosen_) return std::nullopt;
  return localeLocked();
}

std::string Localizer::deviceLocale() const {
  std::string current = environment_.currentLocale();
  return current.empty() ? std::string("en_US_POSIX") : current;
}

std::optional<std::filesystem::path> Localizer::stringsFolder() const {
  std::lock_guard guard(lock_);
  return folder_;
}

void Localizer::setStringsFolder(std::optional<std::filesystem::path> folder) {
  {
    std::lock_guard guard(lock_);
    folder_ = std::move(folder);
    tables_.clear();
  }
  announce();
}

void Localizer::setStrings(std::optional<StringsTable> table, std::string_view code) {
  {
    std::lock_guard guard(lock_);
    if (table) {
      tables_.insert_or_assign(std::string(code), std::move(table));
    } else if (auto found = tables_.find(code); found != tables_.end()) {
      tables_.erase(found);
    }
  }
  announce();
}

const StringsTable* Localizer::strings(Tables& tables, const std::optional<std::filesystem::path>& folder,
                                       const std::string& code) {
  auto found = tables.find(code);
  if (found == tables.end()) {
    std::optional<StringsTable> table;
    if (folder) {
      try {
        table = StringsTable::fromContentsOf(*folder / (code + ".lproj") / "Localizable.strings");
      } catch (const std::exception&) {
        // A missing or unreadable table only means the language shows English.
      }
    }
    found = tables.emplace(code, std::move(table)).first;
  }
  return found->second ? &*found->second : nullptr;
}

std::string Localizer::resolve(const PortableLocalizationValue& value, bool installed) {
  std::string code;
  std::string codeLocale;
  std::optional<std::string> translation;
  {
    std::lock_guard guard(lock_);
    code = current_.code;
    codeLocale = codeLocale_;
    const StringsTable* table =
        installed ? strings(installed_, resources_, code) : strings(tables_, folder_, code);
    if (table) {
      if (auto found = table->entries.find(value.key); found != table->entries.end())
        translation = found->second;
    }
  }
  return value.substituted(translation ? *translation : value.key, codeLocale);
}

std::string Localizer::portable(const PortableLocalizationValue& value) {
  return resolve(value, false);
}

std::string Localizer::text(const PortableLocalizationValue& value) {
  return resolve(value, true);
}

std::string Localizer::dataText(std::string_view text) {
  if (text.empty() || text.find('%') != std::string_view::npos) return std::string(text);
  return this->text(PortableLocalizationValue(text));
}

std::string Localizer::inSentence(std::string_view text) const {
  std::string code = language().code;
  if (code == "de") return std::string(text);
  icu::UnicodeString unicode = icu_bridge::unicode(text);
  unicode.toLower(icu_bridge::locale(code));
  return icu_bridge::utf8(unicode);
}

std::string Localizer::ordinal(std::int64_t number, std::string_view locale) {
  std::string id = icu_bridge::locale(locale).getName();
  icu::UnicodeString result;
  {
    std::lock_guard guard(lock_);
    if (!ordinals_ || ordinalsCode_ != id) {
      UErrorCode status = U_ZERO_ERROR;
      auto made =
          std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_ORDINAL, icu_bridge::locale(id), status);
      ordinals_ = U_SUCCESS(status) ? std::move(made) : nullptr;
      ordinalsCode_ = id;
    }
    if (ordinals_) ordinals_->format(static_cast<int64_t>(number), result);
  }
  return result.isEmpty() ? std::to_string(number) : icu_bridge::utf8(result);
}

Localizer::ObserverID Localizer::observe(Observer observer) {
  std::lock_guard guard(observersLock_);
  observers_.emplace(nextObserver_, std::move(observer));
  return nextObserver_++;
}

void Localizer::stopObserving(ObserverID id) {
  std::lock_guard guard(observersLock_);
  observers_.erase(id);
}

void Localizer::announce() {
  std::vector<Observer> toCall;
  {
    std::lock_guard guard(observersLock_);
    for (const auto& [id, observer] : observers_) toCall.push_back(observer);
  }
  for (const Observer& observer : toCall) observer();
}

std::string tr(const PortableLocalizationValue& value, const char*) {
  return Localizer::shared().text(value);
}

std::string trData(std::string_view text) {
  return Localizer::shared().dataText(text);
}

std::string inSentence(std::string_view text) {
  return Localizer::shared().inSentence(text);
}

}  // namespace tavik
