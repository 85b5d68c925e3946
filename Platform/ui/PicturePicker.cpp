// SPDX-License-Identifier: GPL-3.0-or-later
// The picture chooser over QFileDialog.
#include "Platform/ui/PicturePicker.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QStringList>

#include "Platform/res/Resources.h"
#include "Platform/ui/LayerState.h"
#include "Platform/ui/ModalHookCall.h"
#include "Platform/ui/WindowRecord.h"

namespace ui {
namespace {

constexpr int kChooserTitle = 1024;
constexpr int kPictureFilter = 1025;  // the filter's name; the patterns follow it

// The chooser on screen, for the test driver; the user-interface thread only.
QPointer<QFileDialog> openChooser;

// Blocks until the chooser closes. The path is emptied first, so every false result leaves it
// empty.
bool runChooser(std::u16string& path) {
  path.clear();
  if (!initialize()) return false;
  // A modal window takes precedence as parent, since it blocks input to the windows beneath it.
  QWidget* parent = QApplication::activeModalWidget();
  if (!parent) parent = QApplication::activeWindow();
  QFileDialog chooser(parent, detail::toQt(res::string(kChooserTitle)),
                      QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
  chooser.setAcceptMode(QFileDialog::AcceptOpen);
  chooser.setFileMode(QFileDialog::ExistingFile);
  chooser.setNameFilter(detail::toQt(res::string(kPictureFilter)) +
                        QStringLiteral(" (*.jpg *.jpeg *.png *.gif *.bmp)"));
  // Set before the hook runs, so that calls the hook queues find the chooser once exec is running.
  openChooser = &chooser;
  ModalEvent event;
  event.kind = ModalEvent::Kind::FileChooser;
  event.caption = detail::fromQt(chooser.windowTitle());
  // The hook's result is ignored: the chooser opens whatever it returns, and is answered through
  // the test calls instead.
  detail::callModalHook(event);
  const bool chosen = chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty();
  // From here on the test calls return false again.
  openChooser = nullptr;
  if (chosen) path = detail::fromQt(QFileInfo(chooser.selectedFiles().first()).absoluteFilePath());
  return chosen && !path.empty();
}

}  // namespace

bool pickImageFile(std::u16string& path) {
  return detail::onUi([&] { return runChooser(path); });
}

QFileDialog* detail::openPictureChooser() { return openChooser.data(); }

}  // namespace ui
