#pragma once
// A wrapping row of items at their own implicit sizes, laid out by
// `FlowRowLayout`: as wide as its widest row when nothing else sets its
// width, as high as its rows need at the width it has. QML's Flow measures
// differently (it never narrows to its content), so the banner uses this.
#include <QQuickItem>

namespace tavik {

class FlowRow : public QQuickItem {
  Q_OBJECT
  Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

 public:
  explicit FlowRow(QQuickItem* parent = nullptr);

  qreal spacing() const { return spacing_; }
  void setSpacing(qreal spacing);

  // Registers the type for QML as "TavikZaza" 1.0 "FlowRow".
  static void registerType();

 Q_SIGNALS:
  void spacingChanged();

 protected:
  void itemChange(ItemChange change, const ItemChangeData& data) override;
  void geometryChange(const QRectF& now, const QRectF& before) override;
  void updatePolish() override;

 private:
  QList<QQuickItem*> shownItems() const;

  qreal spacing_ = 0;
};

}  // namespace tavik
