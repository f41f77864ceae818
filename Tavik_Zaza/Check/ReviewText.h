#pragma once
// One text of a map that riders can read, where it stands, what it is in
// words an author understands, and how it fares against the text rules.
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

struct ReviewText {
  // Which rules apply; the raw value of each is its case name.
  enum class Kind { title, label, blurb, credits, riderName, bio, line, other, data };

  struct Verdict {
    // Refused outright, breaking a rule of its kind, or passing.
    enum class Case { refused, rule, passes };
    Case verdict = Case::passes;
    std::string reason;  // why, for `refused` and `rule`

    static Verdict refused(std::string reason) { return {Case::refused, std::move(reason)}; }
    static Verdict rule(std::string reason) { return {Case::rule, std::move(reason)}; }
    static Verdict passes() { return {}; }
    bool isRefused() const { return verdict == Case::refused; }
    bool isRule() const { return verdict == Case::rule; }
    friend bool operator==(const Verdict&, const Verdict&) = default;
  };

  static constexpr const char* refusedLink = "Has a link, address or handle";
  static constexpr const char* refusedWord = "Has a word Tavik doesn't allow";
  static constexpr std::size_t bioLength = 200;

  std::string file;   // the JSON file's path in the map, such as "cast.json"
  std::string path;   // where in the file, as written by TextReview::pathString
  std::string group;  // the heading it is listed under
  std::string label;  // what the text is, in words
  std::string text;
  Kind kind = Kind::other;
  Verdict verdict;

  // The file, a space and the path.
  std::string id() const { return file + " " + path; }
  friend bool operator==(const ReviewText&, const ReviewText&) = default;

  static std::string_view rawValue(Kind kind);
  static std::optional<Kind> kindFromRaw(std::string_view raw);

  // Judges a text as the given kind.
  static Verdict judged(std::string_view text, Kind kind);
  // The text with its first character (as a reader sees it) upper-cased.
  static std::string sentence(std::string_view text);
  // A word on the filter, with the word screen's quick look first.
  static bool isOffensive(std::string_view text, bool whole);
};

}  // namespace tavik
