#include "Tavik_Zaza/UI/ThumbnailCache.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QPointer>
#include <QThreadPool>

namespace tavik {

ThumbnailCache::ThumbnailCache(Library& library,
                               std::function<std::optional<std::filesystem::path>()> builtInMaps,
                               QObject* parent)
    : QObject(parent), library_(library), builtInMaps_(std::move(builtInMaps)) {}

QImage ThumbnailCache::decode(const Bytes& bytes) {
  auto data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                      static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  // The header's size first: a picture claiming huge sides is never decoded.
  auto size = reader.size();
  if (!size.isValid() || size.isEmpty() || size.width() > maxSide || size.height() > maxSide ||
      qint64(size.width()) * size.height() > maxArea)
    return {};
  if (std::max(size.width(), size.height()) > maxPixels)
    reader.setScaledSize(size.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio));
  return reader.read();
}

std::optional<ThumbnailCache::Look> ThumbnailCache::load(const std::filesystem::path& location) {
  auto sources = Thumbnails::gather(location);
  for (const auto& [name, bytes] : sources.pictures) {
    auto picture = decode(bytes);
    if (!picture.isNull()) return Look{std::move(picture), std::nullopt};
  }
  if (!sources.map) return std::nullopt;
  auto route = Thumbnails::route(*sources.map);
  if (!route) return std::nullopt;
  return Look{{}, std::move(route)};
}

std::optional<ThumbnailCache::Look> ThumbnailCache::look(const QString& key) {
  if (auto found = cache_.find(key); found != cache_.end()) return *found;
  if (loading_.contains(key)) return std::nullopt;
  auto entry = library_.entry(key.toStdString());
  if (!entry) return std::nullopt;
  auto location = Thumbnails::location(*entry, builtInMaps_ ? builtInMaps_() : std::nullopt);
  if (!location) return std::nullopt;
  loading_.insert(key);
  QPointer<ThumbnailCache> self(this);
  QThreadPool::globalInstance()->start([self, key, location = *location] {
    auto made = load(location);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, key, made = std::move(made)] {
          if (!self) return;
          self->loading_.remove(key);
          if (!made) return;
          self->cache_.insert(key, *made);
          Q_EMIT self->lookReady(key);
        },
        Qt::QueuedConnection);
  });
  return std::nullopt;
}

}  // namespace tavik
