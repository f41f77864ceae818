#pragma once
// One studio per user: a second launch hands its files to the running studio
// through a local socket only its user can reach, and exits. The running
// studio reads at most a small message of paths, one a line.
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace tavik {

class StudioInstance : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 messageLimit = 64 * 1024;

  // The socket in $XDG_RUNTIME_DIR, else in the temporary folder with the
  // user's id in its name.
  static QString standardName();
  // Sends the files to a running studio; false when none answers.
  static bool handOver(const QString& name, const QStringList& files);

  explicit StudioInstance(std::function<void(const QStringList&)> received, QObject* parent = nullptr);
  // Starts answering later launches; false when the socket can't be made.
  bool listen(const QString& name);

 private:
  void accept();

  std::function<void(const QStringList&)> received_;
  QLocalServer server_;
};

}  // namespace tavik
