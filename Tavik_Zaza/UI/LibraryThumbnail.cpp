#include "Tavik_Zaza/UI/LibraryThumbnail.h"

#include <QtQml/qqml.h>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tavik {

LibraryThumbnail::LibraryThumbnail(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

void LibraryThumbnail::registerType() {
  qmlRegisterType<LibraryThumbnail>("TavikZaza", 1, 0, "LibraryThumbnail");
}

void LibraryThumbnail::setCache(QObject* cache) {
  auto* typed = qobject_cast<ThumbnailCache*>(cache);
  if (typed == cache_) return;
  if (cache_) disconnect(cache_, nullptr, this, nullptr);
  cache_ = typed;
  if (cache_)
    connect(cache_, &ThumbnailCache::lookReady, this, [this](const QString& key) {
      if (key == key_) ask();
    });
  Q_EMIT cacheChanged();
  ask();
}

void LibraryThumbnail::setEntryKey(const QString& key) {
  if (key == key_) return;
  key_ = key;
  Q_EMIT entryKeyChanged();
  ask();
}

void LibraryThumbnail::setAccent(const QColor& colour) {
  if (colour == accent_) return;
  accent_ = colour;
  Q_EMIT accentChanged();
  update();
}

QString LibraryThumbnail::lookKind() const {
  if (!look_) return {};
  return look_->picture.isNull() ? "route" : "picture";
}

void LibraryThumbnail::ask() {
  auto before = lookKind();
  look_ = cache_ && !key_.isEmpty() ? cache_->look(key_) : std::nullopt;
  if (lookKind() != before) Q_EMIT lookKindChanged();
  update();
}

void LibraryThumbnail::paint(QPainter* painter) {
  if (!look_) return;
  QRectF area(0, 0, width(), height());
  if (!look_->picture.isNull()) {
    // Fill the card keeping the picture's proportions; the overflow is cut off.
    QSizeF size = QSizeF(look_->picture.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
    QRectF target(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(),
                  size.height());
    painter->setClipRect(area);
    painter->drawImage(target, look_->picture);
    return;
  }
  auto value = look_->route->colour;
  QColor colour((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
  QLinearGradient gradient(area.topLeft(), area.bottomLeft());
  auto top = colour, bottom = colour;
  top.setAlphaF(0.55);
  bottom.setAlphaF(0.25);
  gradient.setColorAt(0, top);
  gradient.setColorAt(1, bottom);
  painter->fillRect(area, gradient);
  auto inset = area.adjusted(16, 16, -16, -16);
  auto shape =
      LibraryRouteShape{look_->route->points}.path(inset.x(), inset.y(), inset.width(), inset.height());
  if (shape.curves.empty()) return;
  QPainterPath path(QPointF(shape.start.x, shape.start.y));
  for (const auto& [control, end] : shape.curves) path.quadTo(control.x, control.y, end.x, end.y);
  path.closeSubpath();
  painter->setPen(QPen(accent_, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter->drawPath(path);
}

}  // namespace tavik
