#include "TavikApp/Status/AppVersion.h"

#include "TavikApp/Status/StatusText.h"

namespace tavik {

std::optional<std::vector<std::int64_t>> AppVersion::parse(std::string_view text) {
  std::vector<std::int64_t> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    const std::string_view piece =
        text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
    if (piece.empty() || piece.size() > 9) return std::nullopt;
    std::int64_t value = 0;
    for (char c : piece) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    parts.push_back(value);
    if (parts.size() > 4) return std::nullopt;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

std::optional<AppVersion> AppVersion::make(std::string_view text, std::optional<std::string_view> build) {
  AppVersion version;
  version.text = StatusText::trimBlanks(text);
  auto numbers = parse(version.text);
  if (!numbers) return std::nullopt;
  version.numbers = std::move(*numbers);
  if (build) {
    std::string trimmed = StatusText::trimBlanks(*build);
    if (!trimmed.empty()) {
      auto buildNumbers = parse(trimmed);
      if (!buildNumbers) return std::nullopt;
      version.build = std::move(*buildNumbers);
      version.buildText = std::move(trimmed);
    }
  }
  return version;
}

std::strong_ordering AppVersion::compare(const std::vector<std::int64_t>& a,
                                         const std::vector<std::int64_t>& b) {
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::int64_t x = i < a.size() ? a[i] : 0;
    const std::int64_t y = i < b.size() ? b[i] : 0;
    if (x != y) return x <=> y;
  }
  return std::strong_ordering::equal;
}

bool AppVersion::isOlderThan(const AppVersion& other) const {
  const auto order = compare(numbers, other.numbers);
  if (order != std::strong_ordering::equal) return order == std::strong_ordering::less;
  return build && other.build && compare(*build, *other.build) == std::strong_ordering::less;
}

std::string AppVersion::description() const {
  return buildText ? text + " (" + *buildText + ")" : text;
}

namespace {

std::string shortForm(const std::vector<std::int64_t>& parts) {
  std::size_t n = parts.size();
  while (n > 1 && parts[n - 1] == 0) --n;
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    if (i) out += '.';
    out += std::to_string(parts[i]);
  }
  return out;
}

}  // namespace

std::string AppVersion::key() const {
  return build ? shortForm(numbers) + "(" + shortForm(*build) + ")" : shortForm(numbers);
}

std::optional<StatusDevice> StatusDevices::fromRawValue(std::string_view raw) {
  for (StatusDevice d : allCases)
    if (rawValue(d) == raw) return d;
  return std::nullopt;
}

std::string_view StatusDevices::rawValue(StatusDevice device) {
  switch (device) {
    case StatusDevice::iphone:
      return "iphone";
    case StatusDevice::ipad:
      return "ipad";
    case StatusDevice::mac:
      return "mac";
  }
  return "mac";
}

std::string_view StatusDevices::title(StatusDevice device) {
  switch (device) {
    case StatusDevice::iphone:
      return "iPhone";
    case StatusDevice::ipad:
      return "iPad";
    case StatusDevice::mac:
      return "computer";
  }
  return "computer";
}

}  // namespace tavik
