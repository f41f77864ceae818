#pragma once
// The menu bar's adapter: every studio command's title, shortcut and
// enabled state, keyed by the command's name ("save", "mode.check"), the
// recent maps' names for Open Recent, and choosing an item.
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "Tavik_Zaza/Studio/StudioCommands.h"
#include "Tavik_Zaza/UI/LiveProperties.h"

namespace tavik {

class StudioCommandsModel : public LiveProperties {
  Q_OBJECT
  Q_PROPERTY(QVariantMap items READ items NOTIFY itemsChanged)
  Q_PROPERTY(QStringList recent READ recent NOTIFY recentChanged)

 public:
  StudioCommandsModel(Studio& studio, EntryMenu::Reveal reveal, QObject* parent = nullptr);

  QVariantMap items() const;
  QStringList recent() const;

  Q_INVOKABLE void perform(const QString& key);
  Q_INVOKABLE void openRecent(int index);

 Q_SIGNALS:
  void itemsChanged();
  void recentChanged();

 private:
  void watchProject();

  Studio& studio_;
  StudioCommands commands_;
  std::vector<Subscription> watches_;
  std::vector<Subscription> projectWatches_;
};

}  // namespace tavik
