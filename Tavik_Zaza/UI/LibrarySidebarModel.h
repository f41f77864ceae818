#pragma once
// The library sidebar's adapter: the sections and rows of the library as one
// flat list model (section headers, hint lines and map rows), the selection,
// and each row's entry menu.
#include <QAbstractListModel>
#include <QVariantList>
#include <vector>

#include "Tavik_Zaza/Studio/EntryMenu.h"
#include "Tavik_Zaza/Studio/LibrarySidebarList.h"

namespace tavik {

class LibrarySidebarModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(QString selection READ selection NOTIFY selectionChanged)

 public:
  enum Role { RowKind = Qt::UserRole + 1, Title, SecondLine, Help, Symbol, Dot, EntryID };

  LibrarySidebarModel(Studio& studio, EntryMenu::Reveal reveal, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  QString selection() const;
  Q_INVOKABLE void select(const QString& id);
  // The entry menu of a row: a list of {action, title, destructive}; a
  // divider has the action "divider" and no title.
  Q_INVOKABLE QVariantList menuItems(const QString& id) const;
  Q_INVOKABLE void perform(const QString& id, const QString& action);
  Q_INVOKABLE void newMapFromGPX();
  Q_INVOKABLE void newBlankMap();
  Q_INVOKABLE void openPanel();

 Q_SIGNALS:
  void selectionChanged();

 private:
  struct Row {
    QString kind, title, secondLine, help, symbol, entryID;
    bool dot = false;
    friend bool operator==(const Row&, const Row&) = default;
  };
  std::vector<Row> build() const;
  void rebuild();
  void watchProject();

  Studio& studio_;
  EntryMenu::Reveal reveal_;
  std::vector<Row> rows_;
  QString selection_;
  std::vector<Subscription> watches_;
  std::vector<Subscription> projectWatches_;
};

}  // namespace tavik
