// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/dialogs/ImageViewerDialog.h"

#include "Platform/base/Text.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/Window.h"
#include "Shared/ui/Layout.h"

namespace {

constexpr std::u16string_view kPage =
    u"<body marginwidth='0' marginheight='0' leftmargin='0' topmargin='0'><img src='%s'/></body>";

// The view's size before the first resize fits it to the dialog.
constexpr int kDefaultViewSide = 100;

std::u16string escapedAttribute(std::u16string_view value) {
  std::u16string out;
  out.reserve(value.size());
  for (char16_t c : value) {
    switch (c) {
      case u'&':
        out += u"&amp;";
        break;
      case u'<':
        out += u"&lt;";
        break;
      case u'>':
        out += u"&gt;";
        break;
      case u'\'':
        out += u"&#39;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::u16string ImagePageHtml(std::u16string_view address) {
  return text::formatted(kPage, {std::u16string_view(escapedAttribute(address))});
}

ImageViewerDialog::ImageViewerDialog(std::u16string_view title, std::u16string_view address)
    : DialogBase({.templateId = kTemplateId, .menuBarId = kMenuBarId}),
      title_(title),
      address_(address) {}

bool ImageViewerDialog::OnInit() {
  ui::setText(window(), title_);
  const WindowHandle view =
      ui::createControl(window(), ui::ControlKind::Html, kViewId,
                        {0, 0, ScaleX(kDefaultViewSide), ScaleY(kDefaultViewSide)}, 0);
  if (!view) return false;
  ui::html::addText(view, ImagePageHtml(address_));
  ui::html::endOfSource(view);
  return true;
}

void ImageViewerDialog::OnSize(int, int) {
  if (Control(kViewId)) FitControl(window(), kViewId, 0);
}
