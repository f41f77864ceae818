#include "Tavik_Zaza/UI/CheckViewsFactory.h"

#include "Tavik_Zaza/Check/PictureSheet.h"
#include "Tavik_Zaza/UI/CheckBudgetsModel.h"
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

QObject* CheckViewsFactory::budgets(QObject* owner, QObject* mode) {
  auto* check = qobject_cast<CheckModeModel*>(mode);
  if (!check) return nullptr;
  return new CheckBudgetsModel(check->model(), owner);
}

QObject* CheckViewsFactory::pictureThumb(QObject* owner) {
  return new PictureThumbModel(queue_, decoding_, owner);
}

QVariantMap CheckViewsFactory::pictureSheetTexts(const QVariantMap& picture) const {
  ReviewPicture p;
  p.path = picture.value("path").toString().toStdString();
  p.kind = ReviewPicture::kindFromRaw(picture.value("kind").toString().toStdString())
               .value_or(ReviewPicture::Kind::texture);
  p.width = picture.value("width").toLongLong();
  p.height = picture.value("height").toLongLong();
  p.bytes = picture.value("bytes").toLongLong();
  for (const auto& use : picture.value("usedIn").toStringList()) p.usedIn.push_back(use.toStdString());
  return {{"facts", QString::fromStdString(PictureSheet::facts(p))},
          {"usedBy", QString::fromStdString(PictureSheet::usedBy(p))},
          {"key", QString::fromStdString(PictureSheet::key(p))}};
}

void CheckViewsFactory::registerTypes() {
  CheckerboardItem::registerType();
  PictureThumbItem::registerType();
}

}  // namespace tavik
