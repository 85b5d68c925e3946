// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/shell/AboutBox.h"

#include "Exe/binding/UtilsBinding.h"
#include "Exe/shell/ProgramVersion.h"
#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Contrast.h"
#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/Messages.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/Window.h"
#include "Shared/service/ServiceEndpoints.h"
#include "Shared/ui/Layout.h"

namespace {

constexpr int kApplicationName = 150;
constexpr int kProductNumber = 8;
constexpr int kLinkFailed = 1080;
constexpr int kDescriptionOnComputer = 1230;
constexpr int kDescriptionOnPhone = 1231;
constexpr int kDescription = 621;
// Holds the title (620) and both links (623 and 624) among others; a control that should follow
// the window's width needs its id here.
constexpr int kStretched[] = {620, 621, 622, 623, 624};

}  // namespace

AboutBox::AboutBox(const Settings& settings)
    : DialogBase(
          {.templateId = kTemplateId, .menuBarId = kMenuBarId, .clearStyleOnPocketPC = true}),
      settings_(settings) {
  // Only OK closes the box (and Escape, the desktop's Back).
  commands().Add({{kWebLink, [this](int) { OpenWebPage(); }},
                  {kUpdateLink,
                   [this](int) {
                     updateChosen_ = true;
                     End(IDOK);
                   }},
                  {IDOK, [this](int) { End(IDOK); }}});
}

void AboutBox::OpenWebPage() {
  if (FAILED(UtilsBinding::OpenLink(currentEndpoints()->menuLink.c_str(), 0))) {
    ui::messageBox(window(), res::string(kLinkFailed), settings_.Caption,
                   ui::MB_OK | ui::MB_ICONWARNING);
  }
}

std::u16string AboutBox::NameAndVersion() {
  return text::formatted(u"%s (v%s)", {res::string(kApplicationName), ProgramVersion});
}

std::u16string UpdatePageAddress(std::u16string_view updateSite) {
  std::u16string address(updateSite);
  // No separator is added, hence the need for the closing slash of the site. With version 2.1 the
  // address ends in "mobile/update.aspx?id=8&ver=2.1".
  address += text::formatted(u"mobile/update.aspx?id=%d&ver=%s", {kProductNumber, ProgramVersion});
  return address;
}

bool AboutBox::OnInit() {
  const WindowHandle title = Control(kNameAndVersion);
  ui::setText(title, NameAndVersion());
  if (settings_.TitleFont) ui::setFont(title, settings_.TitleFont);
  ui::setText(Control(kDescription),
              res::string(ui::isPhoneScreen() ? kDescriptionOnPhone : kDescriptionOnComputer));
  return true;
}

void AboutBox::OnSize(int, int) {
  for (int id : kStretched) StretchAcross(window(), {id});
}

// The two links read as links: in the highlight colour.
bool AboutBox::StaticTextColour(int controlId, Colour& colour) const {
  if (controlId != kWebLink && controlId != kUpdateLink) return false;
  colour = ui::readableOn(ui::systemColour(ui::COLOR_HIGHLIGHT),
                          {ui::systemColour(ui::COLOR_BTNFACE)}, ui::kBodyTextContrast);
  return true;
}
