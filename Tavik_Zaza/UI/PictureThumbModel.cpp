#include "Tavik_Zaza/UI/PictureThumbModel.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

namespace tavik {

std::optional<DecodedImage> thumbnail(const QByteArray& data, int maxPixel) {
  if (data.isEmpty() || maxPixel <= 0) return std::nullopt;
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // Turned upright by the file's stored orientation; the allocation limit
  // Qt puts on every decode stays as it is.
  reader.setAutoTransform(true);
  QSize size = reader.size();
  if (size.isValid()) {
    if (reader.transformation() & QImageIOHandler::TransformationRotate90) size.transpose();
    const int longer = std::max(size.width(), size.height());
    if (longer > maxPixel) {
      QSize scaled = size.scaled(maxPixel, maxPixel, Qt::KeepAspectRatio);
      if (reader.transformation() & QImageIOHandler::TransformationRotate90) scaled.transpose();
      reader.setScaledSize(scaled.expandedTo(QSize(1, 1)));
    }
  }
  QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  // Formats that can't scale while decoding are brought down here.
  if (std::max(image.width(), image.height()) > maxPixel)
    image = image.scaled(maxPixel, maxPixel, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return DecodedImage{std::move(image)};
}

PictureThumbModel::PictureThumbModel(MainQueue& main, SerialQueue& decoding, QObject* parent)
    : LiveProperties(parent), main_(main), decoding_(decoding) {}

PictureThumbModel::~PictureThumbModel() {
  *self_ = nullptr;
}

QString PictureThumbModel::state() const {
  if (image_) return "image";
  return failed_ ? "failed" : "loading";
}

void PictureThumbModel::load(const QByteArray& data, const QString& key, int maxPixel) {
  if (requested_ && key == key_) return;
  requested_ = true;
  // What shows stays until the new key's result lands.
  key_ = key;
  refresh();
  std::weak_ptr<PictureThumbModel*> self = self_;
  MainQueue* main = &main_;
  decoding_.async([self, main, data, key, maxPixel] {
    auto decoded = thumbnail(data, maxPixel);
    main->post([self, key, decoded = std::move(decoded)] {
      auto held = self.lock();
      if (!held || !*held) return;
      PictureThumbModel& thumb = **held;
      if (key != thumb.key_) return;  // an older picture's decode: dropped
      // A failure of the current picture shows the badge, never an older picture.
      if (decoded)
        thumb.image_ = decoded->image;
      else
        thumb.image_.reset();
      thumb.failed_ = !decoded;
      Q_EMIT thumb.imageChanged();
      thumb.refresh();
    });
  });
}

}  // namespace tavik
