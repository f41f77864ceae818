#pragma once
// A copy button's adapter: the clipboard write and the "Copied" moment, timed
// on the main queue's clock.
#include <QString>
#include <functional>

#include "Tavik_Zaza/Check/CopyButton.h"
#include "Tavik_Zaza/UI/LiveProperties.h"

namespace tavik {

class CopyButtonModel : public LiveProperties {
  Q_OBJECT
  Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)
  Q_PROPERTY(QString symbol READ symbol NOTIFY symbolChanged)
  Q_PROPERTY(QString help READ help CONSTANT)

 public:
  CopyButtonModel(MainQueue& queue, std::function<void(const QString&)> copy, QObject* parent = nullptr);

  bool copied() const { return *button_.copied; }
  QString symbol() const { return QString::fromStdString(button_.symbol()); }
  QString help() const { return CopyButton::help; }
  Q_INVOKABLE QString title(const QString& label) const {
    return QString::fromStdString(button_.title(label.toStdString()));
  }
  Q_INVOKABLE void press(const QString& text) { button_.press(text.toStdString()); }

 Q_SIGNALS:
  void copiedChanged();
  void symbolChanged();

 private:
  CopyButton button_;
  Subscription watch_;
};

}  // namespace tavik
