#include "Tavik_Zaza/Check/ReviewText.h"

#include <array>

#include "TavikCore/Check/WordScreen.h"
#include "TavikCore/Community/MapText.h"
#include "TavikCore/Community/NameRules.h"
#include "TavikCore/Roster/MapCastRider.h"
#include "TavikFoundation/Text/TextFold.h"
#include "TavikFoundation/Text/Unicode.h"

namespace tavik {

namespace {

constexpr std::array<std::string_view, 9> kindNames = {"title", "label", "blurb", "credits", "riderName",
                                                       "bio",   "line",  "other", "data"};

// The words of a text as runs of letters of any script, each with its
// length in characters as a reader counts them.
template <class Visit>
bool anyWord(std::string_view text, Visit&& visit) {
  std::string word;
  std::size_t length = 0;
  auto flush = [&] {
    bool hit = length > 0 && visit(word, length);
    word.clear();
    length = 0;
    return hit;
  };
  if (unicode::isASCII(text)) {
    for (char c : text) {
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        word.push_back(c);
        ++length;
      } else if (flush()) {
        return true;
      }
    }
    return flush();
  }
  for (const std::string& character : unicode::graphemes(text)) {
    auto scalars = TextFold::scalars(character);
    if (!scalars.empty() && TextFold::isLetter(scalars.front())) {
      word += character;
      ++length;
    } else if (flush()) {
      return true;
    }
  }
  return flush();
}

// A data text is refused only for a word of three characters or more on the filter.
ReviewText::Verdict dataVerdict(std::string_view text) {
  bool offensive = anyWord(text, [](const std::string& word, std::size_t length) {
    return length > 2 && ReviewText::isOffensive(word, true);
  });
  return offensive ? ReviewText::Verdict::refused(ReviewText::refusedWord) : ReviewText::Verdict::passes();
}

// A cast line with every "{placeholder}" taken out.
std::string withoutPlaceholders(std::string_view line) {
  std::string out(line);
  for (auto name : MapCastRider::placeholders) {
    std::string marker = "{" + std::string(name) + "}";
    for (auto at = out.find(marker); at != std::string::npos; at = out.find(marker, at))
      out.erase(at, marker.size());
  }
  return out;
}

std::optional<std::string> bioProblem(std::string_view text) {
  if (auto problem = MapText::problem(text, MapText::Kind::blurb)) return problem;
  std::size_t length = unicode::graphemeCount(text);
  if (length <= ReviewText::bioLength) return std::nullopt;
  return std::to_string(ReviewText::bioLength) + " characters at most (this is " + std::to_string(length) +
         ")";
}

std::optional<std::string> kindProblem(std::string_view text, ReviewText::Kind kind) {
  using Kind = ReviewText::Kind;
  switch (kind) {
    case Kind::line:
      return MapCastRider::lineProblem(text);
    case Kind::title:
      return MapText::problem(text, MapText::Kind::title);
    case Kind::label:
      return MapText::problem(text, MapText::Kind::label);
    case Kind::blurb:
      return MapText::problem(text, MapText::Kind::blurb);
    case Kind::credits:
      return MapText::problem(text, MapText::Kind::credits);
    case Kind::riderName:
      return MapCastRider::riderNameProblem(text);
    case Kind::bio:
      return bioProblem(text);
    case Kind::other:
    case Kind::data:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::string_view ReviewText::rawValue(Kind kind) {
  return kindNames[static_cast<std::size_t>(kind)];
}

std::optional<ReviewText::Kind> ReviewText::kindFromRaw(std::string_view raw) {
  for (std::size_t i = 0; i < kindNames.size(); ++i)
    if (kindNames[i] == raw) return static_cast<Kind>(i);
  return std::nullopt;
}

bool ReviewText::isOffensive(std::string_view text, bool whole) {
  return WordScreen::shared().mayBeOffensive(text) && MapText::isOffensive(text, whole);
}

ReviewText::Verdict ReviewText::judged(std::string_view text, Kind kind) {
  if (kind == Kind::data) return dataVerdict(text);
  std::string tested = kind == Kind::line ? withoutPlaceholders(text) : std::string(text);
  if (MapText::hasLink(tested)) return Verdict::refused(refusedLink);
  bool whole = true;
  if (kind == Kind::riderName) {
    if (NameRules::check(text) == NameRules::Problem::looksLikeLink) return Verdict::refused(refusedLink);
  } else if (kind != Kind::title && kind != Kind::label) {
    whole = unicode::graphemeCount(tested) < 49;
  }
  if (isOffensive(tested, whole)) return Verdict::refused(refusedWord);
  if (kind == Kind::line && isOffensive(text, false)) return Verdict::refused(refusedWord);
  if (auto problem = kindProblem(text, kind)) return Verdict::rule(sentence(*problem));
  return Verdict::passes();
}

std::string ReviewText::sentence(std::string_view text) {
  if (text.empty()) return {};
  if (static_cast<unsigned char>(text.front()) < 0x80) {
    std::string out(text);
    if (out.front() >= 'a' && out.front() <= 'z') out.front() = static_cast<char>(out.front() - 'a' + 'A');
    return out;
  }
  auto characters = unicode::graphemes(text);
  if (characters.empty()) return std::string(text);
  return unicode::upperCased(characters.front()) + std::string(text.substr(characters.front().size()));
}

}  // namespace tavik
