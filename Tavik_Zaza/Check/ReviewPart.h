#pragma once
// The two halves of the review checklist: the pictures and the texts. A
// verdict line may point at one, and a launch flag names one by raw value.
#include <optional>
#include <string_view>

namespace tavik {

enum class ReviewPart { pictures, text };

struct ReviewParts {
  static constexpr std::string_view rawValue(ReviewPart part) {
    return part == ReviewPart::pictures ? "pictures" : "text";
  }
  static constexpr std::optional<ReviewPart> fromRaw(std::string_view raw) {
    if (raw == "pictures") return ReviewPart::pictures;
    if (raw == "text") return ReviewPart::text;
    return std::nullopt;
  }
};

}  // namespace tavik
