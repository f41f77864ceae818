#pragma once
// One picture thumbnail's decoding: the bytes are decoded on a background
// queue into a picture no larger than a pixel limit and handed back on the
// main queue. What shows stays until the current key's result lands; a late
// decode of an older picture is dropped, and a failed decode of the current
// one shows the failure, never an older picture.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>
#include <optional>

#include "TavikFoundation/Runtime/MainQueue.h"
#include "TavikFoundation/Runtime/SerialQueue.h"
#include "Tavik_Zaza/UI/LiveProperties.h"

namespace tavik {

// A decoded picture, handed from the decoding thread to the main thread.
struct DecodedImage {
  QImage image;
};

// The bytes decoded upright, the longer side at most `maxPixel` and never
// larger than the picture itself; nothing when the bytes aren't a picture or
// are larger than Qt's allocation limit allows. Any thread.
std::optional<DecodedImage> thumbnail(const QByteArray& data, int maxPixel);

class PictureThumbModel : public LiveProperties {
  Q_OBJECT
  // "loading", "image" or "failed".
  Q_PROPERTY(QString state READ state NOTIFY stateChanged)
  Q_PROPERTY(QString key READ key NOTIFY keyChanged)
  Q_PROPERTY(QSize imageSize READ imageSize NOTIFY imageSizeChanged)

 public:
  PictureThumbModel(MainQueue& main, SerialQueue& decoding, QObject* parent = nullptr);
  ~PictureThumbModel() override;

  QString state() const;
  QString key() const { return key_; }
  QSize imageSize() const { return image_ ? image_->size() : QSize(); }
  const std::optional<QImage>& image() const { return image_; }
  // Whether the picture is drawn without smoothing: small pictures, such as
  // pixel art, stay sharp when enlarged.
  bool sharp() const { return image_ && std::max(image_->width(), image_->height()) <= 256; }

  // Decodes `data` afresh when `key` differs from the current one.
  Q_INVOKABLE void load(const QByteArray& data, const QString& key, int maxPixel);

 Q_SIGNALS:
  void stateChanged();
  void keyChanged();
  void imageSizeChanged();
  void imageChanged();

 private:
  MainQueue& main_;
  SerialQueue& decoding_;
  QString key_;
  std::optional<QImage> image_;
  bool failed_ = false;
  bool requested_ = false;
  // Tells a decode that lands after this adapter has gone to do nothing.
  std::shared_ptr<PictureThumbModel*> self_ = std::make_shared<PictureThumbModel*>(this);
};

}  // namespace tavik
