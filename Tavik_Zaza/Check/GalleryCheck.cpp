#include "Tavik_Zaza/Check/GalleryCheck.h"

#include <algorithm>

#include "TavikCore/Check/IssueNumbers.h"
#include "TavikCore/Settings/Format.h"
#include "Tavik_Zaza/Check/Budgets.h"

namespace tavik {

namespace {

using State = GalleryCheck::State;

GalleryCheck length(const MapReport* report) {
  double longest = 0;
  if (report)
    for (const auto& route : report->routes) longest = std::max(longest, route.lapLength);
  std::string detail = longest > 0 ? IssueNumbers::format("The longest lap is %.1f km.", longest / 1000)
                                   : std::string("It has no route yet.");
  return {"length", "A route of 5 km or more", detail, longest >= 5000 ? State::met : State::missing};
}

GalleryCheck check(const MapReport* report) {
  GalleryCheck item{"check", "Checks out with no errors", "No errors.", State::met};
  if (!report) {
    item.detail = "Checking\u2026";
    item.state = State::missing;
  } else if (auto errors = report->errors().size(); errors > 0) {
    item.detail = std::to_string(errors) + " error" + (errors == 1 ? "" : "s") + " to fix in Check.";
    item.state = State::missing;
  }
  return item;
}

GalleryCheck signedItem(const MapSignature& signature) {
  using Case = MapSignature::Case;
  switch (signature.signature) {
    case Case::builtIn:
    case Case::checked:
      return {"signed", "Signed", "Tavik's maintainers have signed it.", State::met};
    case Case::yours:
      return {"signed", "Signed by you", "It's listed under your name and key.", State::met};
    case Case::changed:
    case Case::unsigned_:
      return {"signed", "Signed by you",
              "Optional, but it's then listed under your name, with an author page of your maps.",
              State::advice};
    case Case::someoneElse:
      return {"signed", "Signed by its author", "Signed, but not with your key.", State::advice};
  }
  return {};
}

}  // namespace

std::vector<GalleryCheck> GalleryCheck::items(const MapReport* report, std::optional<std::int64_t> bytes,
                                              const MapSignature& signature, Localizer& localizer) {
  std::vector<GalleryCheck> items = {length(report), check(report), signedItem(signature)};
  if (bytes)
    items.push_back({"size", "Small enough to send", "The file is " + Format::bytes(*bytes, localizer) + ".",
                     *bytes > Budgets::submitBytes ? State::advice : State::met});
  items.push_back(
      {"content", "Yours, and kind",
       "Everything in it is yours or credited, and nothing in it is hateful, sexual or abusive. A "
       "person checks the pictures.",
       State::advice});
  return items;
}

bool GalleryCheck::ready(const std::vector<GalleryCheck>& items) {
  return std::none_of(items.begin(), items.end(),
                      [](const GalleryCheck& item) { return item.state == State::missing; });
}

}  // namespace tavik
