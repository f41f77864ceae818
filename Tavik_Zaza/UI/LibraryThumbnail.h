#pragma once
// The picture on a library card: the map's own picture filling the card,
// or its route drawn as a loop over a gradient of its country's colour, or
// nothing while loading or when there is no look (the view's placeholder
// shows then).
#include <QQuickPaintedItem>

#include "Tavik_Zaza/UI/ThumbnailCache.h"

namespace tavik {

class LibraryThumbnail : public QQuickPaintedItem {
  Q_OBJECT
  Q_PROPERTY(QObject* cache READ cache WRITE setCache NOTIFY cacheChanged)
  Q_PROPERTY(QString entryKey READ entryKey WRITE setEntryKey NOTIFY entryKeyChanged)
  Q_PROPERTY(QString lookKind READ lookKind NOTIFY lookKindChanged)
  Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY accentChanged)

 public:
  explicit LibraryThumbnail(QQuickItem* parent = nullptr);

  QObject* cache() const { return cache_; }
  void setCache(QObject* cache);
  QString entryKey() const { return key_; }
  void setEntryKey(const QString& key);
  // "", "picture" or "route".
  QString lookKind() const;
  QColor accent() const { return accent_; }
  void setAccent(const QColor& colour);

  void paint(QPainter* painter) override;

  // Registers the type for QML as "TavikZaza" 1.0 "LibraryThumbnail".
  static void registerType();

 Q_SIGNALS:
  void cacheChanged();
  void entryKeyChanged();
  void lookKindChanged();
  void accentChanged();

 private:
  void ask();

  ThumbnailCache* cache_ = nullptr;
  QString key_;
  std::optional<ThumbnailCache::Look> look_;
  QColor accent_{0x2a, 0x7a, 0xe2};
};

}  // namespace tavik
