#pragma once
// The state behind the Check workspace of one open map: the tab shown and
// what is selected in it, the map's analysis (made on the background queue
// whenever the map or its report changes, the result handed back on the main
// queue), the verdict and signature summary that follow from it, the
// author's review marks per map ID, the detail fields written back through
// the project, and the way from an issue to the place where it is fixed.
// Everything here belongs to the main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "TavikFoundation/Defaults/UserDefaults.h"
#include "TavikFoundation/Runtime/Observable.h"
#include "Tavik_Zaza/Check/CheckAnalysis.h"
#include "Tavik_Zaza/Check/CheckTab.h"
#include "Tavik_Zaza/Check/IssueTarget.h"
#include "Tavik_Zaza/Check/MapDetails.h"
#include "Tavik_Zaza/Check/ReviewPart.h"
#include "Tavik_Zaza/Check/ReviewVerdict.h"
#include "Tavik_Zaza/Check/SignatureSummary.h"
#include "Tavik_Zaza/Project/MapProject.h"
#include "Tavik_Zaza/Studio/Studio.h"

namespace tavik {

class CheckModel {
 public:
  // What every Check model of one studio shares for the life of the process
  // and never writes to disk: the tab last shown per project, the latest
  // analysis per project with the key it was made under, and whether the
  // Check launch flags have been applied. The app makes one; tests make
  // their own.
  struct Memory {
    struct Cached {
      std::string key;
      std::shared_ptr<const CheckAnalysis> analysis;
    };
    // Keyed by the project's id (`UUID::uuidString`).
    std::map<std::string, CheckTab> lastTab;
    std::map<std::string, Cached> cache;
    bool launched = false;
  };

  enum class Mark { pictures, models, ridden };

  // `defaults` holds the review marks and the launch flags.
  CheckModel(std::shared_ptr<MapProject> project, Memory& memory, UserDefaults& defaults);
  ~CheckModel();
  CheckModel(const CheckModel&) = delete;
  CheckModel& operator=(const CheckModel&) = delete;

  const std::shared_ptr<MapProject> project;
  // Not owned; null until the Check workspace comes on screen.
  Studio* studio = nullptr;

  Observable<CheckTab> tab;
  Observable<std::optional<std::string>> selectedFile;
  Observable<bool> problemsOnly;
  Observable<std::optional<ReviewPart>> reviewPart;
  // Every assignment notifies, equal or not.
  Observable<std::shared_ptr<const CheckAnalysis>> analysis;
  Observable<bool> analysing;
  Observable<std::int64_t> seenTick;

  // The project's revision, its checking flag and whether it lacks a report:
  // "12-false-false".
  std::string analysisKey() const;
  std::optional<SignatureSummary> signatures() const;
  std::optional<ReviewVerdict> verdict() const;

  bool seen(Mark mark) const;
  void setSeen(Mark mark, bool value);
  std::string seenKey(Mark mark) const;

  // Brings `analysis` up to date: from the cache, or by an analysis on the
  // project's background queue whose result lands on the main queue unless
  // the returned handle was cancelled first. An empty handle when nothing
  // had to run.
  Cancellable analyse();
  void applyLaunchFlags();
  // The tidied value written, or nothing when nothing was written.
  std::optional<std::string> setDetail(MapDetails::Field field, const std::string& value);
  IssueTarget target(const MapIssue& issue) const;
  void go(const IssueTarget& target);
  void takeFocus();
  void show(const ReviewVerdict::Line& line);
  std::string tabTitle(CheckTab tab) const;
  // A tab's name without counts: "Issues".
  static std::string tabName(CheckTab tab);
  // The help of a verdict line's button: "Go to Issues", empty without a tab.
  static std::string lineHelp(const ReviewVerdict::Line& line);

  // What the workspace frame does while it is on screen: the studio handed
  // over and its focus taken, the analysis kept current by a task keyed by
  // `analysisKey` (a new key cancels the task running), later focus requests
  // taken while the studio is in Check mode, and the tab remembered for the
  // project. `detach` (or destruction) stops all of it.
  void attach(Studio& studio);
  void detach();

 private:
  void keyChanged();
  static std::string_view markName(Mark mark);

  Memory& memory_;
  UserDefaults& defaults_;
  std::string runningKey_;
  Cancellable task_;
  std::vector<Subscription> watches_;
  std::shared_ptr<CheckModel*> self_ = std::make_shared<CheckModel*>(this);
};

}  // namespace tavik
