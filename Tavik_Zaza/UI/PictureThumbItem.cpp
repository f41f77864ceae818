#include "Tavik_Zaza/UI/PictureThumbItem.h"

#include <QtQml/qqml.h>
#include <QPainter>
#include <QPainterPath>

#include "Tavik_Zaza/UI/CheckerboardItem.h"

namespace tavik {

PictureThumbItem::PictureThumbItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setOpaquePainting(false);
  setAntialiasing(true);
}

void PictureThumbItem::registerType() {
  qmlRegisterType<PictureThumbItem>("TavikZaza", 1, 0, "PictureThumbImage");
}

void PictureThumbItem::setThumb(QObject* thumb) {
  auto* model = qobject_cast<PictureThumbModel*>(thumb);
  if (model == thumb_) return;
  if (thumb_) disconnect(thumb_, nullptr, this, nullptr);
  thumb_ = model;
  if (thumb_) connect(thumb_, &PictureThumbModel::imageChanged, this, [this] { update(); });
  Q_EMIT thumbChanged();
  update();
}

void PictureThumbItem::paint(QPainter* painter) {
  const QRectF frame(0, 0, width(), height());
  QPainterPath rounded;
  rounded.addRoundedRect(frame, radius, radius);
  painter->setClipPath(rounded);
  painter->setOpacity(0.5);
  CheckerboardItem::draw(*painter, frame, squares);
  painter->setOpacity(1);
  if (!thumb_ || !thumb_->image()) return;
  const QImage& image = *thumb_->image();
  QSizeF fitted = QSizeF(image.size()).scaled(frame.size(), Qt::KeepAspectRatio);
  QRectF target(frame.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
  painter->setRenderHint(QPainter::SmoothPixmapTransform, !thumb_->sharp());
  painter->drawImage(target, image);
}

}  // namespace tavik
