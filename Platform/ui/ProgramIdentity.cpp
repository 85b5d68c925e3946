// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/ui/ProgramIdentity.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

namespace ui {
namespace {

constexpr char kBuiltInIcons[] = ":/icons";

QIcon builtInIcon() {
  QIcon icon;
  const QDir folder(QString::fromLatin1(kBuiltInIcons));
  for (const QString& name : folder.entryList({QStringLiteral("*.png")}, QDir::Files)) {
    // Each picture adds another size to the same icon.
    icon.addFile(folder.filePath(name));
  }
  return icon;
}

}  // namespace

bool setProgramIdentity(std::string_view desktopId) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  const QString id = QString::fromUtf8(desktopId.data(), static_cast<qsizetype>(desktopId.size()));
  QGuiApplication::setDesktopFileName(id);
  QApplication::setWindowIcon(QIcon::fromTheme(id, builtInIcon()));
  return true;
}

std::string programDesktopId() { return QGuiApplication::desktopFileName().toStdString(); }

bool programHasIcon() { return !QApplication::windowIcon().isNull(); }

}  // namespace ui
