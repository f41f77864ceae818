#include "Tavik_Zaza/Check/SignatureSummary.h"

#include <algorithm>

#include "TavikCore/Container/MapWad.h"
#include "TavikNet/Identity/Identity.h"

namespace tavik {

namespace {

bool isMaintainer(const std::string& key, const std::vector<std::string>& maintainerKeys) {
  return std::find(maintainerKeys.begin(), maintainerKeys.end(), key) != maintainerKeys.end();
}

SignatureSummary::Signer signer(const Bytes& key, std::string role) {
  return {hex(key), Identity::shortID(key), std::move(role)};
}

}  // namespace

SignatureSummary SignatureSummary::of(const MapReport& report, const FileSet&,
                                      const std::vector<std::string>& maintainerKeys, bool builtIn) {
  SignatureSummary summary;
  const std::string author = report.file ? report.file->author.name : "its author";
  if (report.signedBy) {
    bool maintainer = isMaintainer(hex(*report.signedBy), maintainerKeys);
    summary.signers.push_back(
        signer(*report.signedBy, maintainer ? "The author (a maintainer)" : "The author, " + author));
  }
  for (const auto& key : report.endorsedBy)
    summary.signers.push_back(signer(key, isMaintainer(hex(key), maintainerKeys)
                                              ? "Tavik's maintainer"
                                              : "A countersignature (a curator, if the gallery lists them)"));
  summary.broken = std::count_if(report.issues.begin(), report.issues.end(), [](const MapIssue& issue) {
    return issue.isError() && issue.path == MapWad::signaturesEntry;
  });

  auto set = [&](Status status, std::string title, std::string detail) {
    summary.status = status;
    summary.title = std::move(title);
    summary.detail = std::move(detail);
    return summary;
  };
  if (builtIn)
    return set(
        Status::builtIn, "Tavik's own map",
        "It comes with Tavik, so riders never add it and it needs no signature. Its routes keep their ids "
        "and network numbers on every phone.");
  if (report.checkedByTavik)
    return set(Status::checkedByTavik, "Checked by Tavik",
               "Tavik's maintainer has signed this exact map: riders add it without a warning.");
  if (report.isSigned())
    return set(
        Status::signedByAuthor, "Signed by " + author,
        "Its author's key vouches that this is their map, unchanged. Tavik hasn't checked it, so riders "
        "see a warning before they add it.");
  if (summary.broken > 0)
    return set(
        Status::unsigned_, "Unsigned",
        "It was signed, but changed after: the signature no longer matches. Sign it again in Ride & Race.");
  if (report.file && report.file->author.key)
    return set(
        Status::unsigned_, "Unsigned",
        "map.json names the author's key, but there's no signature from it. Riders see a warning before "
        "they add it.");
  return set(
      Status::unsigned_, "Unsigned",
      "Nobody has signed it. Fine for trying out; riders see a warning before they add it. Sign it in Ride "
      "& Race.");
}

}  // namespace tavik
