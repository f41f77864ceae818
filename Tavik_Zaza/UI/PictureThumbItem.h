#pragma once
// The drawn part of a picture thumbnail: a checkerboard at half strength and,
// once decoded, the picture fitted inside with its aspect kept, all within a
// rounded frame.
#include <QPointer>
#include <QQuickPaintedItem>

#include "Tavik_Zaza/UI/PictureThumbModel.h"

namespace tavik {

class PictureThumbItem : public QQuickPaintedItem {
  Q_OBJECT
  Q_PROPERTY(QObject* thumb READ thumb WRITE setThumb NOTIFY thumbChanged)

 public:
  static constexpr qreal radius = 6;
  static constexpr qreal squares = 8;

  explicit PictureThumbItem(QQuickItem* parent = nullptr);

  QObject* thumb() const { return thumb_; }
  void setThumb(QObject* thumb);
  void paint(QPainter* painter) override;

  // Registers the type for QML as "TavikZaza" 1.0 "PictureThumbImage".
  static void registerType();

 Q_SIGNALS:
  void thumbChanged();

 private:
  QPointer<PictureThumbModel> thumb_;
};

}  // namespace tavik
