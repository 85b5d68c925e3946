// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture viewer: one picture from the network in an HTML view that fills the dialog, under
// the caller's title. The view loads and scales the picture itself; a picture that fails to load
// leaves the view empty and is not reported. Both soft keys close it.
#include <string>
#include <string_view>

#include "Shared/ui/DialogBase.h"

class ImageViewerDialog : public DialogBase {
 public:
  static constexpr int kTemplateId = 460;
  static constexpr int kMenuBarId = 408;
  static constexpr int kViewId = 660;

  // Both borrowed; they must outlive the dialog.
  ImageViewerDialog(std::u16string_view title, std::u16string_view address);

 protected:
  bool OnInit() override;
  void OnSize(int width, int height) override;

 private:
  std::u16string_view title_;
  std::u16string_view address_;
};

// The page the viewer shows: the picture alone, without margins. The address is escaped so that
// it stays one attribute value whatever it holds.
std::u16string ImagePageHtml(std::u16string_view address);
