// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <cstdlib>

#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/Screen.h"

namespace {

char runtime[] = "/tmp/quorbit-dpi-run-XXXXXX";

// Before the layer starts its application: the interface is asked for 192 dots per inch.
const bool forced = [] {
  ::setenv("QUORBIT_DPI", "192", 1);
  if (::mkdtemp(runtime)) {
    ::setenv("XDG_RUNTIME_DIR", runtime, 1);
    std::atexit([] { ::rmdir(runtime); });
  }
  return true;
}();

TEST(ForcedDpi, QtsOwnWidgetsFollowTheDotsPerInchTheLayoutUses) {
  ASSERT_TRUE(forced);
  ui::deleteFont(ui::createFont(ui::LogicalFont{}));  // starts the layer
  EXPECT_EQ(ui::dpiY(), 192);
  const int screenPixels =
      QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).pixelSize();
  // The offscreen screen has 96 dots per inch: message boxes and soft keys get twice the text.
  QMessageBox box;
  EXPECT_EQ(QFontInfo(box.font()).pixelSize(), 2 * screenPixels);
  EXPECT_EQ(QFontInfo(QApplication::font()).pixelSize(), 2 * screenPixels);
}

}  // namespace
