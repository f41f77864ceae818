#include "Tavik_Zaza/UI/CheckIssuesModel.h"

#include <QTimer>
#include <QVariantMap>

#include "TavikCore/Check/ModelGround.h"
#include "Tavik_Zaza/Check/IssueLocation.h"
#include "Tavik_Zaza/Check/IssueRow.h"
#include "Tavik_Zaza/Models/ModelFeet.h"

namespace tavik {

namespace {

QString qs(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

CheckIssuesModel::CheckIssuesModel(CheckModel& model, Copy copy, QObject* parent)
    : LiveProperties(parent), model_(model), copy_(std::move(copy)) {
  auto changed = [this](const auto&) { update(); };
  watches_.push_back(model_.project->report.observe(changed));
  watches_.push_back(model_.project->source.observe(changed));
  watches_.push_back(model_.analysis.observe(changed));
  update();
}

CheckIssuesModel::~CheckIssuesModel() = default;

std::vector<MapIssue> CheckIssuesModel::reportIssues() const {
  const auto& report = *model_.project->report;
  return report ? report->issues : std::vector<MapIssue>{};
}

QVariantMap CheckIssuesModel::rowOf(const MapIssue& issue, bool folder) const {
  auto target = model_.target(issue);
  auto location = IssueLocation::of(issue.path);
  auto feet = ModelGround::model(issue);
  return QVariantMap{
      {"error", issue.isError()},
      {"symbol", qs(IssueRow::symbol(issue.severity))},
      {"severityHelp", qs(IssueRow::severityHelp(issue.severity))},
      {"sentence", qs(IssueRow::sentence(issue))},
      {"place", qs(location.keyPath)},
      {"targetTitle", qs(IssueRow::title(target))},
      {"targetHelp", qs(IssueRow::help(target))},
      {"feetModel", feet ? qs(*feet) : QString()},
      {"feetEnabled", folder},
      {"feetHelp", feet ? qs(folder ? "Move " + *feet +
                                          " (and its lighter versions with it) so its lowest point is at its "
                                          "origin, where it meets the ground. Ctrl+Z undoes it."
                                    : "This map is read-only: Edit a Copy to change its models")
                        : QString()},
  };
}

void CheckIssuesModel::update() {
  const auto& report = *model_.project->report;
  shown_ = report ? CheckIssues::groups(CheckIssues::filtered(report->issues, which_, search_.toStdString()))
                  : std::vector<CheckIssues::Group>{};
  const bool folder = model_.project->source->kind == MapProject::Source::Kind::folder;
  groups_.clear();
  for (const auto& group : shown_) {
    QVariantList rows;
    for (const auto& issue : group.issues) rows.append(rowOf(issue, folder));
    groups_.append(QVariantMap{{"key", qs(group.key)},
                               {"icon", qs(CheckIssues::icon(group.key))},
                               {"counts", qs(CheckIssues::counts(group.issues))},
                               {"rows", rows}});
  }
  refresh();
}

QString CheckIssuesModel::which() const {
  return qs(std::string(CheckIssues::rawValue(which_)));
}

void CheckIssuesModel::setWhich(const QString& raw) {
  auto wanted = CheckIssues::which(raw.toStdString());
  if (!wanted || *wanted == which_) return;
  which_ = *wanted;
  update();
}

void CheckIssuesModel::setSearch(const QString& text) {
  if (text == search_) return;
  search_ = text;
  update();
}

QVariantList CheckIssuesModel::kinds() const {
  auto issues = reportIssues();
  QVariantList out;
  for (auto w : CheckIssues::allWhich)
    out.append(QVariantMap{{"raw", qs(std::string(CheckIssues::rawValue(w)))},
                           {"title", qs(CheckIssues::title(w, issues))}});
  return out;
}

QString CheckIssuesModel::state() const {
  const auto& report = *model_.project->report;
  if (!report) return "checking";
  if (report->issues.empty()) return "clean";
  return shown_.empty() ? "nothingFound" : "list";
}

bool CheckIssuesModel::canCopyAll() const {
  const auto& report = *model_.project->report;
  return report && !report->issues.empty();
}

void CheckIssuesModel::copyAll() {
  if (copy_) copy_(qs(CheckIssues::copyAll(reportIssues())));
}

const MapIssue* CheckIssuesModel::issue(int group, int row) const {
  if (group < 0 || group >= static_cast<int>(shown_.size())) return nullptr;
  const auto& issues = shown_[static_cast<std::size_t>(group)].issues;
  if (row < 0 || row >= static_cast<int>(issues.size())) return nullptr;
  return &issues[static_cast<std::size_t>(row)];
}

void CheckIssuesModel::go(int group, int row) {
  const MapIssue* found = issue(group, row);
  if (!found) return;
  // The move may take the Issues tab, and this adapter with it, off screen:
  // it runs once this call has returned.
  QTimer::singleShot(0, this, [this, target = model_.target(*found)] { model_.go(target); });
}

void CheckIssuesModel::copy(int group, int row) {
  if (const MapIssue* found = issue(group, row); found && copy_) copy_(qs(found->description()));
}

void CheckIssuesModel::copyWhere(int group, int row) {
  if (const MapIssue* found = issue(group, row); found && copy_) copy_(qs(found->path));
}

void CheckIssuesModel::putFeetOnGround(int group, int row) {
  const MapIssue* found = issue(group, row);
  if (!found || model_.project->source->kind != MapProject::Source::Kind::folder) return;
  auto name = ModelGround::model(*found);
  if (!name) return;
  try {
    ModelFeet::apply(*model_.project, *name);
  } catch (const ModelFeet::Failure&) {
    // The menu item stays quiet; the row's button tells what went wrong.
  }
}

QString CheckIssuesModel::feetButton(int group, int row) {
  const MapIssue* found = issue(group, row);
  if (!found || model_.project->source->kind != MapProject::Source::Kind::folder) return {};
  auto name = ModelGround::model(*found);
  if (!name) return {};
  try {
    ModelFeet::apply(*model_.project, *name);
  } catch (const ModelFeet::Failure& failure) {
    return QString::fromStdString(failure.what());
  }
  return {};
}

}  // namespace tavik
