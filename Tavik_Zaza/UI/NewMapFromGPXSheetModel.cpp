#include "Tavik_Zaza/UI/NewMapFromGPXSheetModel.h"

#include <QColor>
#include <QPointer>
#include <QVariantMap>

#include "Tavik_Zaza/Library/Library.h"
#include "Tavik_Zaza/OSM/OSMBridge.h"
#include "Tavik_Zaza/Settings/StudioSettings.h"
#include "Tavik_Zaza/Wizards/GPXLaunchFlags.h"
#include "Tavik_Zaza/Wizards/GPXSheetText.h"

namespace tavik {
namespace {

QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

const char* phaseName(GPXWizardModel::Phase::Kind kind) {
  using Kind = GPXWizardModel::Phase::Kind;
  switch (kind) {
    case Kind::choose:
      return "choose";
    case Kind::reading:
      return "reading";
    case Kind::options:
      return "options";
    case Kind::making:
      return "making";
    case Kind::done:
      return "done";
    case Kind::failed:
      break;
  }
  return "failed";
}

template <class T>
void watch(std::vector<Subscription>& watches, Observable<T>& value, const std::function<void()>& changed) {
  watches.push_back(value.observe([changed](const T&) { changed(); }));
}

}  // namespace

NewMapFromGPXSheetModel::NewMapFromGPXSheetModel(Studio& studio, UserDefaults& defaults, Services services,
                                                 QObject* parent)
    : LiveProperties(parent), studio_(studio), defaults_(defaults), services_(std::move(services)) {
  fresh();
}

NewMapFromGPXSheetModel::~NewMapFromGPXSheetModel() {
  if (wizard_) wizard_->cancel();
}

void NewMapFromGPXSheetModel::fresh() {
  if (wizard_) wizard_->cancel();
  watches_.clear();
  wizard_ = GPXWizardModel::create(services_());
  auto changed = [this] { refresh(); };
  auto& w = *wizard_;
  watch(watches_, w.phase, changed);
  watch(watches_, w.fileName, changed);
  watch(watches_, w.loadError, changed);
  watch(watches_, w.track, changed);
  watch(watches_, w.analysis, changed);
  watch(watches_, w.name, changed);
  watch(watches_, w.wayBack, changed);
  watch(watches_, w.heights, changed);
  watch(watches_, w.layers, changed);
  watch(watches_, w.nameRoads, changed);
  watch(watches_, w.look, changed);
  watch(watches_, w.time, changed);
  watch(watches_, w.made, changed);
  watch(watches_, w.progress, changed);
  watch(watches_, w.step, changed);
  watch(watches_, w.roadsBack, changed);
  watch(watches_, w.roadsState, changed);
  watch(watches_, w.roadsBackIsTheTrack, changed);
  refresh();
}

QString NewMapFromGPXSheetModel::phase() const {
  return phaseName(wizard_->phase->kind);
}
QString NewMapFromGPXSheetModel::fileName() const {
  return qs(*wizard_->fileName);
}
QString NewMapFromGPXSheetModel::loadError() const {
  return qs(wizard_->loadError->value_or(""));
}
QString NewMapFromGPXSheetModel::header() const {
  return qs(GPXSheetText::header(*wizard_));
}

QStringList NewMapFromGPXSheetModel::facts() const {
  QStringList out;
  for (const auto& fact : GPXSheetText::facts(*wizard_)) out.append(qs(fact));
  return out;
}

QString NewMapFromGPXSheetModel::shapeCaption() const {
  return *wizard_->analysis ? qs(GPXSheetText::shapeCaption(**wizard_->analysis)) : QString();
}

QString NewMapFromGPXSheetModel::name() const {
  return qs(*wizard_->name);
}
void NewMapFromGPXSheetModel::setName(const QString& name) {
  wizard_->name.set(name.toStdString());
}

QString NewMapFromGPXSheetModel::nameLine() const {
  if (auto problem = wizard_->nameProblem()) return qs(*problem);
  return qs("Saved in " + Library::displayPath(studio_.library.newFolder(*wizard_->name).string()));
}
bool NewMapFromGPXSheetModel::nameHasProblem() const {
  return bool(wizard_->nameProblem());
}

QVariantList NewMapFromGPXSheetModel::wayBackRows() const {
  QVariantList out;
  for (const auto& row : GPXSheetText::wayBackRows(*wizard_))
    out.append(QVariantMap{{"way", qs(WayBackText::rawValue(row.way))},
                           {"title", qs(row.title)},
                           {"detail", qs(row.detail)},
                           {"note", qs(row.note.value_or(""))},
                           {"showNote", row.note && (row.way == WayBack::straight || row.selected)},
                           {"warning", row.note && (row.note->find("No roads") != std::string::npos ||
                                                    row.note->find("levelled") != std::string::npos)},
                           {"suggested", row.suggested},
                           {"selected", row.selected}});
  return out;
}

QString NewMapFromGPXSheetModel::heights() const {
  return qs(MapMaker::rawValue(*wizard_->heights));
}
void NewMapFromGPXSheetModel::setHeights(const QString& raw) {
  if (auto source = MapMaker::heightSource(raw.toStdString())) wizard_->heights.set(*source);
}
bool NewMapFromGPXSheetModel::hasHeights() const {
  return GPXSheetText::hasHeights(*wizard_);
}
QString NewMapFromGPXSheetModel::heightsCaption() const {
  return qs(GPXSheetText::heightsCaption(*wizard_->heights));
}

QVariantList NewMapFromGPXSheetModel::layers() const {
  QVariantList out;
  for (const auto& row : OSMBridge::layers())
    out.append(QVariantMap{{"id", qs(row.identifier)},
                           {"title", qs(row.title)},
                           {"help", qs(row.help)},
                           {"on", wizard_->layers->contains(std::string(row.identifier))}});
  return out;
}

bool NewMapFromGPXSheetModel::nameRoads() const {
  return *wizard_->nameRoads;
}
void NewMapFromGPXSheetModel::setNameRoads(bool on) {
  wizard_->nameRoads.set(on);
}

QVariantList NewMapFromGPXSheetModel::looks() {
  QVariantList out;
  for (const auto& p : LookPreset::all())
    out.append(QVariantMap{{"id", qs(p.id)},
                           {"title", qs(p.name)},
                           {"help", qs(p.summary)},
                           {"colour", QColor::fromRgb(QRgb(p.swatch[0])).name()},
                           {"to", QColor::fromRgb(QRgb(p.swatch[1])).name()}});
  return out;
}
QString NewMapFromGPXSheetModel::look() const {
  return qs(wizard_->look->id);
}

QVariantList NewMapFromGPXSheetModel::times() {
  QVariantList out;
  for (const auto& t : GPXWizardModel::times())
    out.append(QVariantMap{{"id", qs(t.id)}, {"title", qs(t.title)}});
  return out;
}
QString NewMapFromGPXSheetModel::time() const {
  return qs(*wizard_->time);
}
void NewMapFromGPXSheetModel::setTime(const QString& id) {
  wizard_->time.set(id.toStdString());
}

QString NewMapFromGPXSheetModel::status() const {
  auto s = GPXSheetText::status(*wizard_);
  return s ? qs(s->text) : QString();
}
bool NewMapFromGPXSheetModel::statusIsBlocker() const {
  return bool(wizard_->blocker());
}
bool NewMapFromGPXSheetModel::canMake() const {
  return *wizard_->analysis && !wizard_->blocker();
}
double NewMapFromGPXSheetModel::progress() const {
  return *wizard_->progress;
}
QString NewMapFromGPXSheetModel::step() const {
  return qs(*wizard_->step);
}
QString NewMapFromGPXSheetModel::failure() const {
  return qs(wizard_->phase->error);
}

QStringList NewMapFromGPXSheetModel::notes() const {
  QStringList out;
  for (const auto& note : wizard_->phase->notes) out.append(qs(note));
  return out;
}
QString NewMapFromGPXSheetModel::doneTitle() const {
  return qs("\u201C" + *wizard_->name + "\u201D is made");
}

void NewMapFromGPXSheetModel::load(const QUrl& url) {
  if (url.isLocalFile()) wizard_->load(url.toLocalFile().toStdString());
}

bool NewMapFromGPXSheetModel::drop(const QList<QUrl>& urls) {
  if (urls.isEmpty()) return false;
  QUrl chosen = urls.first();
  for (const auto& url : urls)
    if (url.fileName().toLower().endsWith(".gpx")) {
      chosen = url;
      break;
    }
  load(chosen);
  return true;
}

void NewMapFromGPXSheetModel::startOver() {
  wizard_->startOver();
}

void NewMapFromGPXSheetModel::chooseWayBack(const QString& raw) {
  if (auto way = WayBackText::wayBack(raw.toStdString())) wizard_->setWayBack(*way);
}

void NewMapFromGPXSheetModel::chooseLook(const QString& id) {
  if (auto preset = LookPreset::named(id.toStdString())) wizard_->setLook(*preset);
}

void NewMapFromGPXSheetModel::setLayer(const QString& id, bool on) {
  auto layers = *wizard_->layers;
  if (on)
    layers.insert(id.toStdString());
  else
    layers.erase(id.toStdString());
  wizard_->layers.set(std::move(layers));
}

void NewMapFromGPXSheetModel::make() {
  wizard_->make(studio_.library, StudioSettings::authorName(defaults_),
                [this](const std::filesystem::path& folder, const MapMaker::Result& result) {
                  opened(folder, &result);
                });
}

void NewMapFromGPXSheetModel::stop() {
  wizard_->cancel();
}

void NewMapFromGPXSheetModel::cancel() {
  wizard_->cancel();
  studio_.showingNewFromGPX.set(false);
  studio_.pendingGPX.set(std::nullopt);
}

void NewMapFromGPXSheetModel::openMap() {
  if (wizard_->phase->kind != GPXWizardModel::Phase::Kind::done) return;
  opened(wizard_->phase->folder, wizard_->made->get());
}

void NewMapFromGPXSheetModel::opened(const std::filesystem::path& folder, const MapMaker::Result* result) {
  const auto name = *wizard_->name;
  studio_.showingNewFromGPX.set(false);
  studio_.pendingGPX.set(std::nullopt);
  studio_.openNewMap(folder);
  if (result) studio_.notice.set(StudioNotice::make(GPXSheetText::notice(name, *result)));
}

void NewMapFromGPXSheetModel::appeared() {
  fresh();
  auto start = *studio_.pendingGPX;
  if (!start) return;
  wizard_->load(*start);
  // The app's defaults outlive every sheet; the run holds no ownership of them.
  std::shared_ptr<UserDefaults> defaults(std::shared_ptr<void>{}, &defaults_);
  auto* main = wizard_->services().main;
  QPointer<NewMapFromGPXSheetModel> self(this);
  GPXLaunchFlags::apply(wizard_, defaults, *main, [self](GPXWizardModel& wizard) {
    // Only for the wizard the sheet still shows.
    if (self && &wizard == self->wizard_.get()) self->make();
  });
}

void NewMapFromGPXSheetModel::disappeared() {
  wizard_->cancel();
}

}  // namespace tavik
