#include "Tavik_Zaza/UI/WelcomeModel.h"

#include <QVariantMap>

namespace tavik {

namespace {

QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

}  // namespace

WelcomeModel::WelcomeModel(Studio& studio, QObject* parent) : LiveProperties(parent), studio_(studio) {
  auto changed = [this](const auto&) { refresh(); };
  watches_.push_back(studio.library.recent.observe(changed));
  watches_.push_back(studio.library.builtIn.observe(changed));
  watches_.push_back(studio.library.examples.observe(changed));
  refresh();
}

QVariantList WelcomeModel::startCards() {
  QVariantList out;
  for (const auto& card : WelcomePage::startCards())
    out.append(QVariantMap{{"raw", qs(WelcomePage::rawValue(card.start))},
                           {"title", qs(card.title)},
                           {"symbol", qs(card.symbol)},
                           {"detail", qs(card.detail)},
                           {"shortcut", qs(card.shortcut)},
                           {"prominent", card.prominent}});
  return out;
}

QVariantList WelcomeModel::sections() const {
  const auto& library = studio_.library;
  QVariantList out;
  for (const auto& section : WelcomePage::sections(*library.recent, *library.builtIn, *library.examples)) {
    QVariantList entries;
    for (const auto& entry : section.entries)
      entries.append(QVariantMap{{"id", qs(entry.id())},
                                 {"name", qs(entry.name)},
                                 {"kindText", qs(WelcomePage::kindText(entry))},
                                 {"help", qs(WelcomePage::help(entry))},
                                 {"symbol", qs(entry.symbol())}});
    out.append(QVariantMap{{"title", qs(section.title)}, {"entries", entries}});
  }
  return out;
}

void WelcomeModel::start(const QString& raw) {
  for (auto start : {WelcomePage::Start::newFromGPX, WelcomePage::Start::newBlank, WelcomePage::Start::open})
    if (qs(WelcomePage::rawValue(start)) == raw) WelcomePage::start(studio_, start);
}

void WelcomeModel::open(const QString& id) {
  if (auto entry = studio_.library.entry(id.toStdString())) studio_.open(*entry);
}

}  // namespace tavik
