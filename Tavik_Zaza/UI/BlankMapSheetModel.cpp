#include "Tavik_Zaza/UI/BlankMapSheetModel.h"

#include <QColor>
#include <QPointF>
#include <QVariantMap>

#include "Tavik_Zaza/Settings/StudioSettings.h"

namespace tavik {
namespace {

QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}
QString colour(std::uint32_t rgb) {
  return QColor::fromRgb(QRgb(rgb)).name();
}

}  // namespace

BlankMapSheetModel::BlankMapSheetModel(Studio& studio, UserDefaults& defaults, QObject* parent)
    : LiveProperties(parent), studio_(studio), defaults_(defaults) {}

QString BlankMapSheetModel::name() const {
  return qs(sheet_.name);
}
void BlankMapSheetModel::setName(const QString& name) {
  sheet_.name = name.toStdString();
  refresh();
}
QString BlankMapSheetModel::country() const {
  return qs(sheet_.country.id);
}
QString BlankMapSheetModel::look() const {
  return qs(sheet_.look.id);
}

QVariantList BlankMapSheetModel::countries() {
  QVariantList out;
  for (const auto& c : BlankMap::Country::all())
    out.append(QVariantMap{{"id", qs(c.id)},
                           {"title", qs(c.name)},
                           {"symbol", qs(c.symbol)},
                           {"colour", colour(c.colour)},
                           {"to", colour(c.colour)},
                           {"help", qs(c.summary)}});
  return out;
}

QVariantList BlankMapSheetModel::looks() {
  QVariantList out;
  for (const auto& p : LookPreset::all())
    out.append(QVariantMap{{"id", qs(p.id)},
                           {"title", qs(p.name)},
                           {"symbol", qs(p.symbol)},
                           {"colour", colour(p.swatch[0])},
                           {"to", colour(p.swatch[1])},
                           {"ground", colour(p.swatch[2])},
                           {"help", qs(p.summary)}});
  return out;
}

QString BlankMapSheetModel::folderLine() const {
  return qs(sheet_.folderLine(studio_.library));
}
QString BlankMapSheetModel::failure() const {
  return qs(sheet_.failure.value_or(""));
}
QString BlankMapSheetModel::footer() {
  return qs(BlankMapSheet::footerText());
}

QVariantList BlankMapSheetModel::previewPoints() {
  QVariantList out;
  for (auto p : BlankMap::points()) out.append(QPointF(p.x, p.y));
  return out;
}

void BlankMapSheetModel::chooseCountry(const QString& id) {
  if (auto row = BlankMap::Country::named(id.toStdString())) sheet_.country = *row;
  refresh();
}

void BlankMapSheetModel::chooseLook(const QString& id) {
  if (auto preset = LookPreset::named(id.toStdString())) sheet_.look = *preset;
  refresh();
}

void BlankMapSheetModel::create() {
  auto folder = sheet_.create(studio_.library, StudioSettings::authorName(defaults_));
  refresh();
  if (!folder) return;
  studio_.showingNewMap.set(false);
  studio_.openNewMap(*folder);
}

void BlankMapSheetModel::cancel() {
  studio_.showingNewMap.set(false);
}

void BlankMapSheetModel::appeared() {
  sheet_ = BlankMapSheet{};
  const bool createNow = sheet_.applyLaunchFlags(defaults_);
  refresh();
  // After the sheet has finished appearing: a create closes it again.
  if (createNow)
    QMetaObject::invokeMethod(
        this, [this] { create(); }, Qt::QueuedConnection);
}

}  // namespace tavik
