#include "Tavik_Zaza/UI/CheckerboardItem.h"

#include <QtQml/qqml.h>
#include <QPainter>

#include "Tavik_Zaza/Check/Checkerboard.h"

namespace tavik {

CheckerboardItem::CheckerboardItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setOpaquePainting(false);
  setAntialiasing(true);
}

void CheckerboardItem::registerType() {
  qmlRegisterType<CheckerboardItem>("TavikZaza", 1, 0, "Checkerboard");
}

void CheckerboardItem::setSize(qreal size) {
  if (size == size_) return;
  size_ = size;
  Q_EMIT sizeChanged();
  update();
}

void CheckerboardItem::draw(QPainter& painter, const QRectF& area, qreal size) {
  painter.save();
  painter.setClipRect(area);
  QColor grey(128, 128, 128);
  grey.setAlphaF(static_cast<float>(Checkerboard::opacity));
  for (const auto& square : Checkerboard{size}.squares(area.width(), area.height()))
    painter.fillRect(QRectF(area.x() + square.x, area.y() + square.y, size, size), grey);
  painter.restore();
}

void CheckerboardItem::paint(QPainter* painter) {
  draw(*painter, QRectF(0, 0, width(), height()), size_);
}

}  // namespace tavik
