#include "Tavik_Zaza/UI/LiveProperties.h"

#include <QMetaProperty>

namespace tavik {

void LiveProperties::refresh() {
  const auto* meta = metaObject();
  for (int i = LiveProperties::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
    auto property = meta->property(i);
    auto value = property.read(this);
    auto found = last_.find(i);
    if (found != last_.end() && *found == value) continue;
    bool first = found == last_.end();
    last_.insert(i, value);
    if (!first && property.hasNotifySignal()) property.notifySignal().invoke(this, Qt::DirectConnection);
  }
}

}  // namespace tavik
