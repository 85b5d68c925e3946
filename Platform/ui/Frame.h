// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Inside the window layer: the Qt widgets behind a top-level window or dialog. The frame holds the
// client area (where controls are placed at fixed positions) and, below it, the soft-key bar.
#include <QWidget>

struct PlatformWindow;

namespace ui::detail {

class ClientArea : public QWidget {
 public:
  explicit ClientArea(PlatformWindow* window);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  PlatformWindow* window_;
};

class Frame : public QWidget {
 public:
  explicit Frame(PlatformWindow* window);
  QWidget* client() const { return client_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  PlatformWindow* window_;
  ClientArea* client_ = nullptr;
};

}  // namespace ui::detail
