#include "Tavik_Zaza/UI/FlowRow.h"

#include <QtQml/qqml.h>

#include "Tavik_Zaza/Check/FlowRowLayout.h"

namespace tavik {

FlowRow::FlowRow(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemHasContents, false);
}

void FlowRow::registerType() {
  qmlRegisterType<FlowRow>("TavikZaza", 1, 0, "FlowRow");
}

void FlowRow::setSpacing(qreal spacing) {
  if (spacing == spacing_) return;
  spacing_ = spacing;
  Q_EMIT spacingChanged();
  polish();
}

QList<QQuickItem*> FlowRow::shownItems() const {
  QList<QQuickItem*> out;
  for (auto* child : childItems())
    if (child->isVisible()) out.append(child);
  return out;
}

void FlowRow::itemChange(ItemChange change, const ItemChangeData& data) {
  if (change == ItemChildAddedChange) {
    auto relayout = [this] { polish(); };
    connect(data.item, &QQuickItem::implicitWidthChanged, this, relayout);
    connect(data.item, &QQuickItem::implicitHeightChanged, this, relayout);
    connect(data.item, &QQuickItem::visibleChanged, this, relayout);
    polish();
  } else if (change == ItemChildRemovedChange) {
    disconnect(data.item, nullptr, this, nullptr);
    polish();
  }
  QQuickItem::itemChange(change, data);
}

void FlowRow::geometryChange(const QRectF& now, const QRectF& before) {
  QQuickItem::geometryChange(now, before);
  if (now.width() != before.width()) polish();
}

void FlowRow::updatePolish() {
  auto items = shownItems();
  std::vector<FlowRowLayout::Size> sizes;
  for (auto* item : items) sizes.push_back({item->implicitWidth(), item->implicitHeight()});
  // Unmeasured, the row is as wide as all its items; given a width, it wraps within it.
  auto natural = FlowRowLayout::measure(sizes, spacing_);
  bool sized = widthValid() && width() > 0;
  double proposed = sized ? width() : FlowRowLayout::unlimited;
  auto fitted = FlowRowLayout::measure(sizes, spacing_, proposed);
  setImplicitWidth(natural.width);
  setImplicitHeight(fitted.height);
  auto corners = FlowRowLayout::place(sizes, spacing_, 0, 0, sized ? width() : FlowRowLayout::unlimited);
  for (qsizetype i = 0; i < items.size(); ++i) {
    items[i]->setPosition(QPointF(corners[i].x, corners[i].y));
    items[i]->setSize(QSizeF(sizes[i].width, sizes[i].height));
  }
}

}  // namespace tavik
