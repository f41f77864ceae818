#pragma once
// Makes the adapters of the Check tabs' views, each owned by the view that
// asks, with what they reach beyond the map: the clipboard and the main queue.
#include <QObject>
#include <QVariantMap>
#include <functional>

#include "TavikFoundation/Runtime/MainQueue.h"
#include "TavikFoundation/Runtime/SerialQueue.h"

namespace tavik {

class CheckViewsFactory : public QObject {
  Q_OBJECT
 public:
  using Copy = std::function<void(const QString&)>;

  CheckViewsFactory(MainQueue& queue, Copy copy, QObject* parent = nullptr)
      : QObject(parent), queue_(queue), copy_(std::move(copy)) {}

  Q_INVOKABLE QObject* copyButton(QObject* owner);
  // `mode` is the Check workspace's adapter (`CheckModeModel`).
  Q_INVOKABLE QObject* issues(QObject* owner, QObject* mode);
  Q_INVOKABLE QObject* budgets(QObject* owner, QObject* mode);
  Q_INVOKABLE QObject* pictureThumb(QObject* owner);
  // The picture sheet's texts for a picture given as {path, kind (its title),
  // width, height, bytes, usedIn}: {facts, usedBy, key}.
  Q_INVOKABLE QVariantMap pictureSheetTexts(const QVariantMap& picture) const;

  // Registers the drawn items of the Check views with QML.
  static void registerTypes();

 private:
  MainQueue& queue_;
  Copy copy_;
  // Pictures are decoded here, one at a time, off the main thread.
  SerialQueue decoding_{"TavikZaza.pictures"};
};

}  // namespace tavik
