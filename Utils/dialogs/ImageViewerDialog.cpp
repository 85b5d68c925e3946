// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/dialogs/ImageViewerDialog.h"

#include <cstdint>

#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/Window.h"
#include "Shared/ui/Layout.h"

namespace {

constexpr std::u16string_view kPage =
    u"<body marginwidth='0' marginheight='0' leftmargin='0' topmargin='0'><img src='%s'/></body>";

// The view's size before the first resize fits it to the dialog.
constexpr int kDefaultViewSide = 100;

constexpr int kFitToWindowText = 1210;
constexpr int kActualSizeText = 1211;

// An item put at the end of a menu.
constexpr auto kAtEnd = static_cast<std::uint32_t>(-1);

// Turns a'b&c into a&#39;b&amp;c. The single quote matters most, since kPage encloses the value in
// single quotes; a double quote can stay as it is.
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
  // The escaped string is a temporary, but it lives until the full expression ends, so the view on
  // it holds during formatting.
  return text::formatted(kPage, {std::u16string_view(escapedAttribute(address))});
}

ImageViewerDialog::ImageViewerDialog(std::u16string_view title, std::u16string_view address)
    : DialogBase({.templateId = kTemplateId, .menuBarId = kMenuBarId}),
      title_(title),
      address_(address) {
  const auto fitted = [this] { return ui::html::picturesFit(Control(kViewId)); };
  commands().Add({
      {.id = kFitToWindow,
       .run = [this](int) { ShowFitted(true); },
       .checked = fitted,
       .radio = true},
      {.id = kActualSize,
       .run = [this](int) { ShowFitted(false); },
       .checked = [fitted] { return !fitted(); },
       .radio = true},
  });
}

bool ImageViewerDialog::OnInit() {
  ui::setText(window(), title_);
  const WindowHandle view =
      ui::createControl(window(), ui::ControlKind::Html, kViewId,
                        {0, 0, ScaleX(kDefaultViewSide), ScaleY(kDefaultViewSide)}, 0);
  if (!view) return false;
  // A photo is often larger than the window: it is seen whole first.
  ui::html::setPicturesFit(view, true);
  ui::html::addText(view, ImagePageHtml(address_));
  ui::html::endOfSource(view);
  AddSizeMenu();
  return true;
}

// The bar's Close key becomes a menu with the two sizes and Close; Escape still closes.
void ImageViewerDialog::AddSizeMenu() {
  const ui::MenuHandle menu =
      ui::giveSoftKeyMenu(menuBar(), IDCANCEL, res::templateText("menus", u"Menu"));
  if (!menu) return;
  ui::insertMenuItem(menu, kAtEnd, ui::MF_BYPOSITION, kFitToWindow, res::string(kFitToWindowText));
  ui::insertMenuItem(menu, kAtEnd, ui::MF_BYPOSITION, kActualSize, res::string(kActualSizeText));
  ui::insertMenuItem(menu, kAtEnd, ui::MF_BYPOSITION | ui::MF_SEPARATOR, 0, u"");
  ui::insertMenuItem(menu, kAtEnd, ui::MF_BYPOSITION, IDCANCEL,
                     res::templateText("menus", u"Close"));
  ui::addAccelerator(window(), u"Ctrl+0", kFitToWindow);
  ui::addAccelerator(window(), u"1", kActualSize);
}

void ImageViewerDialog::ShowFitted(bool fit) { ui::html::setPicturesFit(Control(kViewId), fit); }

void ImageViewerDialog::OnSize(int, int) {
  // Does nothing while the view does not exist, as before OnInit has created it.
  if (Control(kViewId)) FitControl(window(), kViewId, 0);
}
