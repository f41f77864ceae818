#include "Tavik_Zaza/UI/FileReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

namespace tavik {

void FileReveal::reveal(const std::filesystem::path& file) {
  auto url = QUrl::fromLocalFile(QString::fromStdString(file.string()));
  auto call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                             "org.freedesktop.FileManager1", "ShowItems");
  call << QStringList{url.toString()} << QString();
  auto bus = QDBusConnection::sessionBus();
  if (bus.isConnected() && bus.call(call, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage) return;
  auto folder = file.has_filename() ? file.parent_path() : file.parent_path().parent_path();
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}

}  // namespace tavik
