// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/options/CacheOptionsPage.h"

#include "Platform/res/Resources.h"
#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/Window.h"
#include "Utils/api/NoThrow.h"
#include "Utils/media/MediaEntries.h"
#include "Shared/ui/DoneNote.h"

namespace {

constexpr int kApplicationName = 150;
constexpr std::int32_t kDeleteEveryFile = 1;

}  // namespace

CacheOptionsPage::CacheOptionsPage(std::u16string_view folder)
    : OptionPage({.templateId = kTemplateId,
                  .menuBarId = kMenuBarId,
                  .titleString = kTitleString,
                  .clearStyleOnPocketPC = true,
                  .titleControls = {kFirstLabel}},
                 {kFolderLabel, kNoteLabel}),
      folder_(folder) {
  commands().Add({kEmptyCommand, [this](int) { EmptyCache(); }});
}

bool CacheOptionsPage::OnInit() {
  ui::setText(Control(kFolderLabel), folder_);
  return true;
}

// Nothing here is kept for later: Done closes the page as Cancel does.
void CacheOptionsPage::OnOk() { End(IDCANCEL); }

// The note is grey.
bool CacheOptionsPage::StaticTextColour(int controlId, Colour& colour) const {
  if (controlId != kNoteLabel) return false;
  colour = ui::systemColour(ui::COLOR_GRAYTEXT);
  return true;
}

void CacheOptionsPage::EmptyCache() {
  const char16_t* caption = res::string(kApplicationName);
  if (FAILED(api::guarded<::PurgeCache>(folder_.c_str(), kDeleteEveryFile))) {
    ui::messageBox(window(), res::string(kFailedString), caption, ui::MB_OK | ui::MB_ICONWARNING);
    return;
  }
  End(IDOK);
  TellDone(window(), res::string(kEmptiedString), caption);
}
