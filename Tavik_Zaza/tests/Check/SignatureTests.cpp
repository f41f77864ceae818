#include <gtest/gtest.h>

#include <cmath>

#include "CheckFixtures.h"
#include "TavikNet/Identity/Identity.h"
#include "Tavik_Zaza/Check/GalleryCheck.h"
#include "Tavik_Zaza/Check/GalleryEmail.h"
#include "Tavik_Zaza/Check/MapSignature.h"
#include "Tavik_Zaza/Check/SignatureSummary.h"

namespace tavik {
namespace {

using checktest::error;
using checktest::files;
using checktest::reportOf;
using checktest::route;
using Status = SignatureSummary::Status;
using Case = MapSignature::Case;
using State = GalleryCheck::State;

const Bytes authorKey(32, 0xA1);
const Bytes maintainerKey(32, 0xB2);
const Bytes curatorKey(32, 0xC3);
const std::vector<std::string> maintainers = {hex(maintainerKey)};

// An English localiser on an English device, for byte counts.
Localizer& english() {
  static Localizer localizer(LocalizerEnvironment([](std::string_view name) -> std::optional<std::string> {
                               return name == "LANG" ? std::optional<std::string>("en_US.UTF-8")
                                                     : std::nullopt;
                             }),
                             std::nullopt);
  return localizer;
}

TEST(SignatureSummary, SignersWithTheirRoles) {
  MapReport report = reportOf("Coast Loop", "Anna");
  report.signedBy = authorKey;
  report.endorsedBy = {maintainerKey, curatorKey};
  auto summary = SignatureSummary::of(report, {}, maintainers, false);
  ASSERT_EQ(summary.signers.size(), 3u);
  EXPECT_EQ(summary.signers[0],
            (SignatureSummary::Signer{hex(authorKey), Identity::shortID(authorKey), "The author, Anna"}));
  EXPECT_EQ(summary.signers[1].role, "Tavik's maintainer");
  EXPECT_EQ(summary.signers[2].role, "A countersignature (a curator, if the gallery lists them)");
  EXPECT_EQ(summary.signers[2].id(), hex(curatorKey));
  EXPECT_EQ(summary.signers[0].shortID.size(), 4u);
  EXPECT_EQ(summary.status, Status::signedByAuthor);
  EXPECT_EQ(summary.title, "Signed by Anna");

  report.signedBy = maintainerKey;
  report.endorsedBy.clear();
  report.file.reset();
  summary = SignatureSummary::of(report, {}, maintainers, false);
  EXPECT_EQ(summary.signers.at(0).role, "The author (a maintainer)");
  EXPECT_EQ(summary.title, "Signed by its author");
}

TEST(SignatureSummary, TheFirstStatusThatApplies) {
  struct Case {
    bool builtIn, checked, signedBy, brokenIssue, namedKey;
    Status status;
    std::string title, detail;
  };
  const Case cases[] = {
      {true, true, true, true, true, Status::builtIn, "Tavik's own map",
       "It comes with Tavik, so riders never add it and it needs no signature. Its routes keep their ids and "
       "network numbers on every phone."},
      {false, true, true, true, true, Status::checkedByTavik, "Checked by Tavik",
       "Tavik's maintainer has signed this exact map: riders add it without a warning."},
      {false, false, true, true, true, Status::signedByAuthor, "Signed by Anna",
       "Its author's key vouches that this is their map, unchanged. Tavik hasn't checked it, so riders see a "
       "warning before they add it."},
      {false, false, false, true, true, Status::unsigned_, "Unsigned",
       "It was signed, but changed after: the signature no longer matches. Sign it again in Ride & Race."},
      {false, false, false, false, true, Status::unsigned_, "Unsigned",
       "map.json names the author's key, but there's no signature from it. Riders see a warning before they "
       "add "
       "it."},
      {false, false, false, false, false, Status::unsigned_, "Unsigned",
       "Nobody has signed it. Fine for trying out; riders see a warning before they add it. Sign it in Ride "
       "& "
       "Race."},
  };
  for (const auto& c : cases) {
    MapReport report = reportOf("Coast Loop", "Anna");
    report.checkedByTavik = c.checked;
    if (c.signedBy) report.signedBy = authorKey;
    if (c.brokenIssue)
      report.issues = {error("signatures.json"), error("signatures.json"), error("map.json")};
    if (c.namedKey) report.file->author.key = hex(authorKey);
    auto summary = SignatureSummary::of(report, {}, maintainers, c.builtIn);
    EXPECT_EQ(summary.status, c.status) << c.title;
    EXPECT_EQ(summary.title, c.title);
    EXPECT_EQ(summary.detail, c.detail);
    EXPECT_EQ(summary.broken, c.brokenIssue ? 2 : 0);
  }
}

TEST(MapSignature, AsTheAuthorSeesIt) {
  auto signatures = files({{"signatures.json", "{}"}});
  MapReport signedReport = reportOf("Coast Loop", "Anna");
  signedReport.signedBy = authorKey;
  MapReport checked = signedReport;
  checked.checkedByTavik = true;
  MapReport broken = reportOf();
  broken.issues = {error("signatures.json")};
  struct Case {
    const MapReport* report;
    bool hasSignatures, builtIn;
    std::optional<Bytes> yours;
    MapSignature expected;
  };
  const Case cases[] = {
      {&checked, true, true, authorKey, MapSignature::make(MapSignature::Case::builtIn)},
      {nullptr, true, false, std::nullopt, MapSignature::make(MapSignature::Case::changed)},
      {nullptr, false, false, std::nullopt, MapSignature::make(MapSignature::Case::unsigned_)},
      {&checked, true, false, curatorKey, MapSignature::make(MapSignature::Case::checked)},
      {&signedReport, true, false, authorKey, MapSignature::make(MapSignature::Case::yours)},
      {&signedReport, true, false, curatorKey,
       MapSignature::someoneElse("Anna", Identity::shortID(authorKey))},
      {&signedReport, true, false, std::nullopt,
       MapSignature::someoneElse("Anna", Identity::shortID(authorKey))},
      {&broken, true, false, authorKey, MapSignature::make(MapSignature::Case::changed)},
      {&broken, false, false, authorKey, MapSignature::make(MapSignature::Case::unsigned_)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MapSignature::of(c.report, c.hasSignatures ? signatures : FileSet{}, c.builtIn, c.yours),
              c.expected)
        << c.expected.title();
  MapReport noFile = signedReport;
  noFile.file.reset();
  EXPECT_EQ(MapSignature::of(&noFile, {}, false, std::nullopt).author, "its author");
}

TEST(MapSignature, TitlesAndDetails) {
  auto someone = MapSignature::someoneElse("Anna", "1A2B");
  EXPECT_EQ(someone.title(), "Signed by Anna");
  EXPECT_EQ(someone.detail(),
            "Signed with key 1A2B, which isn't yours. Signing it with your key makes you its author.");
  EXPECT_EQ(MapSignature::make(Case::changed).title(), "Changed since it was signed");
  EXPECT_EQ(MapSignature::make(Case::yours).detail(),
            "Riders see it as yours, signed with your key. Sign it again after every change.");
  for (auto c : {Case::builtIn, Case::checked, Case::yours, Case::changed, Case::unsigned_}) {
    EXPECT_FALSE(MapSignature::make(c).title().empty());
    EXPECT_FALSE(MapSignature::make(c).detail().empty());
  }
}

TEST(GalleryCheck, TheChecklist) {
  MapReport report = reportOf();
  report.routes = {route("A", 2000), route("B", 4999.7)};
  auto items = GalleryCheck::items(&report, 4'000'000, MapSignature::make(Case::unsigned_), english());
  const std::vector<GalleryCheck> expected = {
      {"length", "A route of 5 km or more", "The longest lap is 5.0 km.", State::missing},
      {"check", "Checks out with no errors", "No errors.", State::met},
      {"signed", "Signed by you",
       "Optional, but it's then listed under your name, with an author page of your maps.", State::advice},
      {"size", "Small enough to send", "The file is 4 MB.", State::met},
      {"content", "Yours, and kind",
       "Everything in it is yours or credited, and nothing in it is hateful, sexual or abusive. A person "
       "checks the "
       "pictures.",
       State::advice}};
  EXPECT_EQ(items, expected);
  EXPECT_FALSE(GalleryCheck::ready(items));

  report.routes.push_back(route("C", 5000));
  report.issues = {error("a")};
  items = GalleryCheck::items(&report, 4'000'001, MapSignature::someoneElse("Anna", "1A2B"), english());
  EXPECT_EQ(items[0].state, State::met);
  EXPECT_EQ(items[1],
            (GalleryCheck{"check", "Checks out with no errors", "1 error to fix in Check.", State::missing}));
  EXPECT_EQ(items[2], (GalleryCheck{"signed", "Signed by its author", "Signed, but not with your key.",
                                    State::advice}));
  EXPECT_EQ(items[3].state, State::advice);

  report.issues.clear();
  items = GalleryCheck::items(&report, std::nullopt, MapSignature::make(Case::yours), english());
  EXPECT_EQ(items.size(), 4u);
  EXPECT_EQ(items[2].detail, "It's listed under your name and key.");
  EXPECT_TRUE(GalleryCheck::ready(items));  // advice alone does not stop it
}

TEST(GalleryCheck, WithoutAReport) {
  auto items = GalleryCheck::items(nullptr, std::nullopt, MapSignature::make(Case::checked), english());
  EXPECT_EQ(items[0].detail, "It has no route yet.");
  EXPECT_EQ(items[1].detail, "Checking\u2026");
  EXPECT_EQ(items[1].state, State::missing);
  EXPECT_EQ(items[2], (GalleryCheck{"signed", "Signed", "Tavik's maintainers have signed it.", State::met}));
  MapReport errors = reportOf();
  errors.issues = {error("a"), error("b")};
  EXPECT_EQ(
      GalleryCheck::items(&errors, std::nullopt, MapSignature::make(Case::builtIn), english())[1].detail,
      "2 errors to fix in Check.");
}

TEST(GalleryEmail, SubjectAndBody) {
  EXPECT_EQ(GalleryEmail::subject("Coast Loop", 3), "Map for the gallery: Coast Loop (version 3)");
  EXPECT_EQ(GalleryEmail::subject("Coast\r\nLoop\nBcc: x@y.z", 3),
            "Map for the gallery: Coast Loop Bcc: x@y.z (version 3)");
  MapReport report = reportOf("Coast Loop", "Anna", 3);
  report.routes = {route("Main", 12'340, 402.5), route("Short", 3200, 88.4)};
  EXPECT_EQ(
      GalleryEmail::body(&report, "abc123"),
      "Hello,\n\nHere's a map I'd like in Tavik's Map gallery. Its file is attached.\n\nName: Coast Loop\n"
      "Author: Anna\nVersion: 3\nMap ID: abc123\nRoute: Main, 12.3 km a lap, 403 m climbed\n"
      "Route: Short, 3.2 km a lap, 88 m climbed\n\nThank you!");
  const std::string unknown =
      "Hello,\n\nHere's a map I'd like in Tavik's Map gallery. Its file is attached.\n\nName: ?\nAuthor: ?\n"
      "Version: 1\nMap ID: \n";
  EXPECT_EQ(GalleryEmail::body(nullptr, ""), unknown + "\nThank you!");
  MapReport noFile;
  noFile.routes = {route("Main", 5000, std::nan(""))};
  EXPECT_EQ(GalleryEmail::body(&noFile, ""),
            unknown + "Route: Main, 5.0 km a lap, nan m climbed\n\nThank you!");
}

TEST(GalleryEmail, TheMailLinkCarriesNoTextOfTheMapRaw) {
  EXPECT_EQ(
      GalleryEmail::url("maps@example.org", "Map for the gallery: A&B (version 1)", "Hi,\nName: A?B=C\r\nx"),
      "mailto:maps@example.org?subject=Map%20for%20the%20gallery%3A%20A%26B%20%28version%201%29"
      "&body=Hi%2C%0D%0AName%3A%20A%3FB%3DC%0D%0Ax");
  // Line breaks in the subject become spaces rather than header lines.
  EXPECT_EQ(GalleryEmail::url("a@b.c", "x\r\ny", ""), "mailto:a@b.c?subject=x%20y&body=");
  EXPECT_EQ(GalleryEmail::url("o'neil+maps@b.c", "\u00E9", ""),
            "mailto:o%27neil%2Bmaps@b.c?subject=%C3%A9&body=");
}

}  // namespace
}  // namespace tavik
