#include "Tavik_Zaza/UI/CheckViewsFactory.h"

#include "Tavik_Zaza/UI/CheckIssuesModel.h"
#include "Tavik_Zaza/UI/CheckModeModel.h"
#include "Tavik_Zaza/UI/CheckerboardItem.h"
#include "Tavik_Zaza/UI/CopyButtonModel.h"
#include "Tavik_Zaza/UI/PictureThumbItem.h"
#include "Tavik_Zaza/UI/PictureThumbModel.h"

namespace tavik {

QObject* CheckViewsFactory::copyButton(QObject* owner) {
  return new CopyButtonModel(queue_, copy_, owner);
}

QObject* CheckViewsFactory::issues(QObject* owner, QObject* mode) {
  auto* check = qobject_cast<CheckModeModel*>(mode);
  if (!check) return nullptr;
  return new CheckIssuesModel(check->model(), copy_, owner);
}

QObject* CheckViewsFactory::pictureThumb(QObject* owner) {
  return new PictureThumbModel(queue_, decoding_, owner);
}

void CheckViewsFactory::registerTypes() {
  CheckerboardItem::registerType();
  PictureThumbItem::registerType();
}

}  // namespace tavik
