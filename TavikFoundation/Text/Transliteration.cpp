#include "TavikFoundation/Text/Transliteration.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>

namespace tavik::unicode {

namespace {

// Building a transliterator reads rule tables and is slow, so each is built
// once; the lock also keeps one instance from being used by two threads.
class CachedTransform {
 public:
  explicit CachedTransform(const char* id) : id_(id) {}

  std::optional<std::string> apply(std::string_view text) {
    std::lock_guard lock(mutex_);
    if (!tried_) {
      tried_ = true;
      UErrorCode status = U_ZERO_ERROR;
      transform_.reset(
          icu::Transliterator::createInstance(icu::UnicodeString::fromUTF8(id_), UTRANS_FORWARD, status));
      if (U_FAILURE(status)) transform_.reset();
    }
    if (!transform_) return std::nullopt;
    icu::UnicodeString value =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    transform_->transliterate(value);
    std::string out;
    value.toUTF8String(out);
    return out;
  }

 private:
  const char* id_;
  std::mutex mutex_;
  bool tried_ = false;
  std::unique_ptr<icu::Transliterator> transform_;
};

}  // namespace

std::optional<std::string> toLatin(std::string_view text) {
  static CachedTransform transform("Any-Latin");
  return transform.apply(text);
}

std::optional<std::string> withoutMarks(std::string_view text) {
  static CachedTransform transform("NFD; [:Nonspacing Mark:] Remove; NFC");
  return transform.apply(text);
}

}  // namespace tavik::unicode
