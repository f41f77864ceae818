#include "Tavik_Zaza/UI/CheckModeModel.h"

#include <QVariantMap>

namespace tavik {

namespace {

QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

QVariantList lines(const std::vector<ReviewVerdict::Line>& list) {
  QVariantList out;
  for (const auto& line : list)
    out.append(QVariantMap{{"text", qs(line.text)},
                           {"symbol", qs(line.symbol)},
                           {"help", qs(CheckModel::lineHelp(line))},
                           {"tab", line.tab ? qs(CheckTabs::rawValue(*line.tab)) : QString()}});
  return out;
}

}  // namespace

CheckModeModel::CheckModeModel(Studio& studio, CheckModel::Memory& memory, UserDefaults& defaults,
                               QObject* parent)
    : LiveProperties(parent), model_(std::make_unique<CheckModel>(*studio.project, memory, defaults)) {
  auto changed = [this](const auto&) { update(); };
  auto& m = *model_;
  watches_.push_back(m.tab.observe(changed));
  watches_.push_back(m.selectedFile.observe(changed));
  watches_.push_back(m.analysis.observe(changed));
  watches_.push_back(m.analysing.observe(changed));
  watches_.push_back(m.seenTick.observe(changed));
  watches_.push_back(m.project->report.observe(changed));
  watches_.push_back(m.project->checking.observe(changed));
  watches_.push_back(m.project->files.observe(changed));
  m.attach(studio);
  update();
}

CheckModeModel::~CheckModeModel() {
  watches_.clear();
  model_->detach();
}

void CheckModeModel::update() {
  verdict_ = model_->verdict();
  refresh();
}

QString CheckModeModel::tab() const {
  return qs(CheckTabs::rawValue(*model_->tab));
}

void CheckModeModel::setTab(const QString& raw) {
  if (auto wanted = CheckTabs::fromRaw(raw.toStdString())) model_->tab.set(*wanted);
}

QVariantList CheckModeModel::tabs() const {
  QVariantList out;
  for (auto tab : CheckTabs::all)
    out.append(QVariantMap{{"raw", qs(CheckTabs::rawValue(tab))}, {"title", qs(model_->tabTitle(tab))}});
  return out;
}

bool CheckModeModel::checking() const {
  return *model_->project->checking || *model_->analysing;
}
QString CheckModeModel::mapName() const {
  return qs(model_->project->name());
}
bool CheckModeModel::ready() const {
  return verdict_ && verdict_->level == ReviewVerdict::Level::ready;
}
QString CheckModeModel::headline() const {
  return verdict_ ? qs(verdict_->headline) : QString();
}
QString CheckModeModel::summary() const {
  return verdict_ ? qs(verdict_->summary) : QString();
}
QVariantList CheckModeModel::problems() const {
  return verdict_ ? lines(verdict_->problems) : QVariantList();
}
QVariantList CheckModeModel::notes() const {
  return verdict_ ? lines(verdict_->notes) : QVariantList();
}
bool CheckModeModel::galleryReady() const {
  return verdict_ && verdict_->galleryReady;
}
QString CheckModeModel::gallery() const {
  return verdict_ ? qs(verdict_->gallery) : QString();
}
QString CheckModeModel::selectedFile() const {
  return qs(model_->selectedFile->value_or(""));
}

void CheckModeModel::showProblem(int index) {
  if (!verdict_ || index < 0 || index >= static_cast<int>(verdict_->problems.size())) return;
  auto line = verdict_->problems[index];  // showing it makes the verdict anew
  model_->show(line);
}

void CheckModeModel::showNote(int index) {
  if (!verdict_ || index < 0 || index >= static_cast<int>(verdict_->notes.size())) return;
  auto line = verdict_->notes[index];
  model_->show(line);
}

QObject* CheckModeFactory::make(QObject* owner) {
  if (!*studio_.project) return nullptr;
  return new CheckModeModel(studio_, memory_, defaults_, owner);
}

}  // namespace tavik
