#include "Tavik_Zaza/Check/CheckModel.h"

#include "TavikCore/Community/NameRules.h"
#include "TavikCore/Container/MapWad.h"
#include "Tavik_Zaza/Settings/StudioSettings.h"

namespace tavik {

namespace {

// A launch flag's text; a value typed on the command line that reads as a
// number or a truth value is still the text that was typed.
std::optional<std::string> flagText(const UserDefaults& defaults, std::string_view key) {
  auto value = defaults.value(key);
  if (!value) return std::nullopt;
  if (const auto* text = value->asString()) return *text;
  if (value->asNumber() || value->asBool()) return value->canonicalText();
  return std::nullopt;
}

std::string_view detailName(MapDetails::Field field) {
  switch (field) {
    case MapDetails::Field::name:
      return "Name";
    case MapDetails::Field::blurb:
      return "Blurb";
    case MapDetails::Field::author:
      return "Author";
    case MapDetails::Field::version:
      return "Version";
    case MapDetails::Field::license:
      return "Licence";
    case MapDetails::Field::credits:
      return "Credits";
  }
  return "";
}

bool builtIn(const MapProject& project) {
  return project.source->kind == MapProject::Source::Kind::builtIn;
}

}  // namespace

CheckModel::CheckModel(std::shared_ptr<MapProject> project, Memory& memory, UserDefaults& defaults)
    : project(std::move(project)), memory_(memory), defaults_(defaults) {
  auto id = this->project->id().uuidString();
  if (auto last = memory_.lastTab.find(id); last != memory_.lastTab.end())
    tab.set(last->second);
  else
    tab.set(this->project->source->kind == MapProject::Source::Kind::file ? CheckTab::review
                                                                          : CheckTab::overview);
  if (auto cached = memory_.cache.find(id);
      cached != memory_.cache.end() && cached->second.key == analysisKey())
    analysis.publish(cached->second.analysis);
  applyLaunchFlags();
}

CheckModel::~CheckModel() {
  detach();
}

std::string CheckModel::analysisKey() const {
  auto flag = [](bool b) { return b ? "true" : "false"; };
  return std::to_string(*project->revision) + "-" + flag(*project->checking) + "-" +
         flag(*project->report == nullptr);
}

std::optional<SignatureSummary> CheckModel::signatures() const {
  auto report = *project->report;
  if (!report) return std::nullopt;
  return SignatureSummary::of(*report, *project->files, project->environment().maintainerKeys,
                              builtIn(*project));
}

std::optional<ReviewVerdict> CheckModel::verdict() const {
  auto report = *project->report;
  auto made = *analysis;
  if (!report || !made) return std::nullopt;
  return ReviewVerdict::make(*report, made->texts, static_cast<std::int64_t>(made->pictures.size()),
                             seen(Mark::pictures), made->packed, builtIn(*project));
}

std::string_view CheckModel::markName(Mark mark) {
  switch (mark) {
    case Mark::pictures:
      return "pictures";
    case Mark::models:
      return "models";
    case Mark::ridden:
      return "ridden";
  }
  return "";
}

std::string CheckModel::seenKey(Mark mark) const {
  return "check.seen." + std::string(markName(mark)) + "." + project->checkedID().value_or("");
}

bool CheckModel::seen(Mark mark) const {
  return defaults_.boolean(seenKey(mark)).value_or(false);
}

void CheckModel::setSeen(Mark mark, bool value) {
  defaults_.set(seenKey(mark), JSONValue::boolean(value));
  seenTick.set(*seenTick + 1);
}

Cancellable CheckModel::analyse() {
  if (*project->checking || !*project->report) return {};
  auto id = project->id().uuidString();
  if (auto cached = memory_.cache.find(id);
      cached != memory_.cache.end() && cached->second.key == analysisKey()) {
    analysis.publish(cached->second.analysis);
    return {};
  }
  analysing.set(true);
  auto token = Cancellable::make();
  auto runtime = project->environment().runtime;
  runtime.background->async([files = *project->files, report = *project->report, built = builtIn(*project),
                             token, runtime, weak = std::weak_ptr<CheckModel*>(self_)] {
    if (token.isCancelled()) return;
    auto made = std::make_shared<const CheckAnalysis>(CheckAnalysis::make(files, *report, built));
    runtime.main->post([made, token, weak] {
      auto self = weak.lock();
      if (!self || token.isCancelled()) return;
      auto& model = **self;
      model.analysis.publish(made);
      model.analysing.set(false);
      model.memory_.cache[model.project->id().uuidString()] = {model.analysisKey(), made};
    });
  });
  return token;
}

void CheckModel::applyLaunchFlags() {
  if (memory_.launched) return;
  memory_.launched = true;
  if (auto raw = flagText(defaults_, "zaza-check-tab"))
    if (auto wanted = CheckTabs::fromRaw(*raw)) tab.set(*wanted);
  if (auto file = flagText(defaults_, "zaza-check-file")) selectedFile.set(*file);
  if (defaults_.boolean("zaza-check-problems").value_or(false)) problemsOnly.set(true);
  if (auto raw = flagText(defaults_, "zaza-check-scroll"))
    if (auto part = ReviewParts::fromRaw(*raw)) reviewPart.set(*part);
}

std::optional<std::string> CheckModel::setDetail(MapDetails::Field field, const std::string& value) {
  if (!project->source->isFolder()) return std::nullopt;
  bool prose = field == MapDetails::Field::blurb || field == MapDetails::Field::credits;
  auto tidied = prose ? StudioSettings::trimmed(value) : NameRules::tidy(value);
  auto bytes = MapDetails::changed(field, tidied, *project->files);
  if (!bytes) return std::nullopt;
  project->set({{MapWad::mapEntry, share(std::move(*bytes))}}, "Change " + std::string(detailName(field)));
  return tidied;
}

IssueTarget CheckModel::target(const MapIssue& issue) const {
  auto report = *project->report;
  auto made = *analysis;
  const MapFile* file = report && report->file ? &*report->file : nullptr;
  const MapProps* props = made && made->props ? &*made->props : nullptr;
  return IssueTarget::of(issue, file, props);
}

void CheckModel::go(const IssueTarget& target) {
  if (!studio) return;
  auto& s = *studio;
  switch (target.target) {
    case IssueTarget::Case::plan:
      if (target.placement) s.selectedPlacement.set(static_cast<int>(*target.placement));
      if (target.focus.route) s.routeID.set(*target.focus.route);
      s.focus.set(target.focus);
      s.mode.set(WorkspaceMode::plan);
      break;
    case IssueTarget::Case::street:
      if (target.focus.route) s.routeID.set(*target.focus.route);
      s.focus.set(target.focus);
      s.mode.set(WorkspaceMode::street);
      break;
    case IssueTarget::Case::look:
      s.focus.set(target.focus);
      s.mode.set(WorkspaceMode::look);
      break;
    case IssueTarget::Case::files:
      selectedFile.set(target.file);
      tab.set(CheckTab::files);
      break;
    case IssueTarget::Case::ride: {
      StudioFocus focus;
      focus.path = MapWad::signaturesEntry;
      s.focus.set(focus);
      s.mode.set(WorkspaceMode::ride);
      break;
    }
    case IssueTarget::Case::details:
      tab.set(CheckTab::details);
      break;
    case IssueTarget::Case::none:
      break;
  }
}

void CheckModel::takeFocus() {
  if (!studio || *studio->mode != WorkspaceMode::check) return;
  const auto& focus = *studio->focus;
  if (!focus || !focus->path) return;
  // The file is the first non-empty piece of the path split at "#".
  std::string file;
  std::string_view rest = *focus->path;
  while (!rest.empty() && file.empty()) {
    auto cut = rest.find('#');
    file = std::string(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  if (file.empty()) file = *focus->path;
  if (project->files->contains(file)) {
    selectedFile.set(file);
    tab.set(CheckTab::files);
  }
  studio->focus.set(std::nullopt);
}

void CheckModel::show(const ReviewVerdict::Line& given) {
  // A copy: the line may belong to a verdict that the tab's observers make anew.
  const auto line = given;
  if (!line.tab) return;
  tab.set(*line.tab);
  if (line.part == ReviewPart::text) problemsOnly.set(true);
  reviewPart.set(line.part);
}

std::string CheckModel::tabName(CheckTab tab) {
  switch (tab) {
    case CheckTab::overview:
      return "Overview";
    case CheckTab::review:
      return "Review";
    case CheckTab::issues:
      return "Issues";
    case CheckTab::budgets:
      return "Budgets";
    case CheckTab::files:
      return "Files";
    case CheckTab::details:
      return "Details";
  }
  return "";
}

std::string CheckModel::tabTitle(CheckTab which) const {
  if (which != CheckTab::issues) return tabName(which);
  auto count = project->errors().size() + project->warnings().size();
  return count == 0 ? "Issues" : "Issues (" + std::to_string(count) + ")";
}

std::string CheckModel::lineHelp(const ReviewVerdict::Line& line) {
  return line.tab ? "Go to " + tabName(*line.tab) : "";
}

void CheckModel::attach(Studio& to) {
  detach();
  studio = &to;
  takeFocus();
  auto key = [this](const auto&) { keyChanged(); };
  watches_.push_back(project->revision.observe(key));
  watches_.push_back(project->checking.observe(key));
  watches_.push_back(project->report.observe(key));
  watches_.push_back(to.focus.observe([this](const auto&) {
    if (studio && *studio->mode == WorkspaceMode::check) takeFocus();
  }));
  watches_.push_back(
      tab.observe([this](CheckTab shown) { memory_.lastTab[project->id().uuidString()] = shown; }));
  runningKey_.clear();
  keyChanged();
}

void CheckModel::detach() {
  task_.cancel();
  task_ = {};
  watches_.clear();
  studio = nullptr;
}

void CheckModel::keyChanged() {
  auto key = analysisKey();
  if (key == runningKey_) return;
  runningKey_ = key;
  task_.cancel();
  task_ = analyse();
}

}  // namespace tavik
