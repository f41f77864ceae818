#pragma once
// The looks of the library's map cards, kept for the rest of the process on
// the main thread: each worked out once per entry on a pool thread (files
// read, pictures decoded straight to small thumbnails, the route read) and
// handed back on the main thread. A failed load is not kept, so the next
// card for that entry tries again.
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <functional>
#include <optional>

#include "Tavik_Zaza/Library/Thumbnails.h"

namespace tavik {

class ThumbnailCache : public QObject {
  Q_OBJECT
 public:
  static constexpr int maxPixels = 480;
  // Pictures whose header claims more than this are passed over unread.
  static constexpr int maxSide = 16384;
  static constexpr qint64 maxArea = 64LL * 1024 * 1024;

  struct Look {
    QImage picture;                          // when there is one
    std::optional<Thumbnails::Route> route;  // otherwise
  };

  // `builtInMaps` finds the built-in maps folder (none in a build without them).
  ThumbnailCache(Library& library, std::function<std::optional<std::filesystem::path>()> builtInMaps,
                 QObject* parent = nullptr);

  // The cached look, or none; asks for a load when there is none yet.
  std::optional<Look> look(const QString& key);
  // The picture of a file's bytes, at most `maxPixels` on its longest side
  // with its stored orientation applied; null when it doesn't decode or its
  // header is missing or too large.
  static QImage decode(const Bytes& bytes);
  // Works a look out from the map at `location`, on the calling thread.
  static std::optional<Look> load(const std::filesystem::path& location);

 Q_SIGNALS:
  // A look for the entry key has arrived (never for a failed load).
  void lookReady(const QString& key);

 private:
  Library& library_;
  std::function<std::optional<std::filesystem::path>()> builtInMaps_;
  QHash<QString, Look> cache_;
  QSet<QString> loading_;
};

}  // namespace tavik
