// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture viewer: one picture from the network in an HTML view that fills the dialog, under
// the caller's title. The view loads the picture itself; a picture that fails to load leaves the
// view empty and is not reported. The left soft key closes it; the right one's menu shows the
// picture fitted to the window (scaled down, never up; the start, key Ctrl+0) or at its actual
// size with scroll bars (key 1), and closes it.
#include <string>
#include <string_view>

#include "Shared/ui/DialogBase.h"

class ImageViewerDialog : public DialogBase {
 public:
  static constexpr int kTemplateId = 460;
  static constexpr int kMenuBarId = 408;
  static constexpr int kViewId = 660;
  static constexpr int kFitToWindow = 580;
  static constexpr int kActualSize = 581;

  // Both borrowed; they must outlive the dialog.
  ImageViewerDialog(std::u16string_view title, std::u16string_view address);

 protected:
  bool OnInit() override;
  void OnSize(int width, int height) override;

 private:
  void AddSizeMenu();
  void ShowFitted(bool fit);

  std::u16string_view title_;
  std::u16string_view address_;
};

// The page the viewer shows: the picture alone, without margins. The address is escaped so that
// it stays one attribute value whatever it holds.
std::u16string ImagePageHtml(std::u16string_view address);
