#pragma once
// The checkerboard drawn behind pictures so their transparent parts show.
#include <QQuickPaintedItem>

namespace tavik {

class CheckerboardItem : public QQuickPaintedItem {
  Q_OBJECT
  Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)

 public:
  explicit CheckerboardItem(QQuickItem* parent = nullptr);

  qreal size() const { return size_; }
  void setSize(qreal size);
  void paint(QPainter* painter) override;

  // Draws the pattern over `area` of `painter`, clipped to it.
  static void draw(QPainter& painter, const QRectF& area, qreal size);
  // Registers the type for QML as "TavikZaza" 1.0 "Checkerboard".
  static void registerType();

 Q_SIGNALS:
  void sizeChanged();

 private:
  qreal size_ = 8;
};

}  // namespace tavik
