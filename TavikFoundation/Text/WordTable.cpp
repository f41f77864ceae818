#include "TavikFoundation/Text/WordTable.h"

#include <algorithm>
#include <utility>

#include "TavikFoundation/Text/TextFold.h"

namespace tavik {

// Lower-case ASCII; blocked entries are matched through their skeletons.
const std::array<std::string_view, 50> WordTable::allowed = {
    "scunthorpe", "penistone", "cumbria",   "essex",       "sussex",      "middlesex", "wessex",
    "shiitake",   "shitake",   "classic",   "therapist",   "analysis",    "analyst",   "peninsula",
    "penisula",   "cocktail",  "cockpit",   "peacock",     "hancock",     "woodcock",  "cockerel",
    "cockle",     "cockburn",  "hitchcock", "cockney",     "shuttlecock", "babcock",   "alcock",
    "cockatoo",   "cockroach", "cockspur",  "cockermouth", "cockfosters", "canal",     "banal",
    "canaletto",  "analogue",  "analgesic", "sexton",      "sextant",     "unisex",    "milford",
    "retardant",  "wankdorf",  "pedal",     "cucumber",    "document",    "cumulus",   "arsenal",
    "clitheroe"};

const std::array<std::string_view, 79> WordTable::blockedAnywhere = {
    "fuck",     "fucker",    "fucking",  "fuckwit",    "motherfuck", "shit",       "shite",    "bullshit",
    "shithead", "cunt",      "cock",     "cocksucker", "dickhead",   "bitch",      "bastard",  "bollocks",
    "wank",     "wanker",    "twat",     "whore",      "slut",       "nigger",     "nigga",    "faggot",
    "retard",   "spastic",   "penis",    "vagina",     "dildo",      "blowjob",    "handjob",  "rimjob",
    "cumshot",  "jizz",      "rapist",   "paedo",      "pedophile",  "paedophile", "molester", "nazi",
    "hitler",   "siegheil",  "xxx",      "sex",        "anal",       "arsehole",   "asshole",  "jackass",
    "tosser",   "bellend",   "knobhead", "skank",      "tranny",     "poofter",    "kike",     "wetback",
    "raghead",  "towelhead", "porno",    "hentai",     "milf",       "orgasm",     "scrotum",  "clitoris",
    "testicle", "ballsack",  "nutsack",  "bugger",     "goddamn",    "gangbang",   "creampie", "bukkake",
    "fisting",  "felch",     "queef",    "smegma",     "jerkoff",    "spunk",      "shitface"};

const std::array<std::string_view, 29> WordTable::blockedWords = {
    "ass",   "arse", "tit",  "tits", "dick",  "dicks", "cum",  "fag",  "fags",  "piss",
    "prick", "dyke", "homo", "spic", "chink", "coon",  "gook", "boob", "boobs", "turd",
    "wog",   "paki", "pedo", "slag", "shag",  "porn",  "knob", "crap", "bint"};

namespace {

char lookAlike(char32_t c) {
  switch (c) {
    case U'0':
      return 'o';
    case U'1':
    case U'!':
    case U'|':
      return 'i';
    case U'3':
    case U'\u20AC':
      return 'e';
    case U'4':
    case U'@':
      return 'a';
    case U'5':
    case U'$':
      return 's';
    case U'7':
      return 't';
    case U'8':
      return 'b';
    default:
      return (c >= U'a' && c <= U'z') ? static_cast<char>(c) : '\0';
  }
}

// A skeleton as its letters and the length of each run.
using Runs = std::vector<std::pair<char, int>>;

Runs runs(std::string_view skeleton) {
  Runs out;
  for (char c : skeleton) {
    if (!out.empty() && out.back().first == c)
      ++out.back().second;
    else
      out.emplace_back(c, 1);
  }
  return out;
}

// Whether the word's runs are the entry's letters, each run at least as long.
bool covers(const Runs& w, const Runs& e) {
  if (w.size() != e.size()) return false;
  for (std::size_t i = 0; i < w.size(); ++i)
    if (w[i].first != e[i].first || w[i].second < e[i].second) return false;
  return true;
}

struct Skeletons {
  std::vector<std::string> allowed;
  std::vector<std::string> fragments;   // blocked anywhere, three letters or more
  std::vector<std::string> words;       // blocked whole words
  std::vector<std::string> shortWords;  // blocked-anywhere entries too short to match inside words
  std::vector<std::string_view> shortEntries;
  // The runs of each whole-word and short entry, worked out once: a word is
  // held against every entry, many times over for a city's texts.
  std::vector<Runs> wordRuns, shortWordRuns;
};

const Skeletons& skeletons() {
  static const Skeletons table = [] {
    Skeletons s;
    for (auto word : WordTable::allowed) s.allowed.push_back(WordTable::collapsed(WordTable::skeleton(word)));
    for (auto word : WordTable::blockedAnywhere) {
      std::string skeleton = WordTable::skeleton(word);
      if (WordTable::collapsed(skeleton).size() >= 3) {
        s.fragments.push_back(WordTable::collapsed(skeleton));
      } else {
        s.shortWords.push_back(std::move(skeleton));
        s.shortEntries.push_back(word);
      }
    }
    for (auto word : WordTable::blockedWords) s.words.push_back(WordTable::skeleton(word));
    for (const auto& entry : s.words) s.wordRuns.push_back(runs(entry));
    for (const auto& entry : s.shortWords) s.shortWordRuns.push_back(runs(entry));
    return s;
  }();
  return table;
}

void blankOut(std::string& text, std::string_view word) {
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
    text.replace(at, word.size(), "_");
}

}  // namespace

std::string WordTable::skeleton(std::string_view text) {
  std::string out;
  for (char32_t c : TextFold::fold(text, true))
    if (char letter = lookAlike(c)) out.push_back(letter);
  return out;
}

std::string WordTable::collapsed(std::string_view skeleton) {
  std::string out;
  for (char c : skeleton)
    if (out.empty() || out.back() != c) out.push_back(c);
  return out;
}

bool WordTable::holdsFragment(std::string_view skeleton) {
  std::string n = collapsed(skeleton);
  const Skeletons& table = skeletons();
  for (const auto& word : table.allowed) blankOut(n, word);
  return std::any_of(table.fragments.begin(), table.fragments.end(),
                     [&](const std::string& fragment) { return n.find(fragment) != std::string::npos; });
}

bool WordTable::isBlockedWord(std::string_view wordSkeleton, bool shortEntries) {
  const Skeletons& table = skeletons();
  const Runs word = runs(wordSkeleton);
  const auto matches = [&](const Runs& entry) { return covers(word, entry); };
  if (std::any_of(table.wordRuns.begin(), table.wordRuns.end(), matches)) return true;
  return shortEntries && std::any_of(table.shortWordRuns.begin(), table.shortWordRuns.end(), matches);
}

std::vector<std::string_view> WordTable::shortAnywhereEntries() {
  return skeletons().shortEntries;
}

}  // namespace tavik
