// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/OptionsListDialog.h"

#include <iterator>

#include "Exe/binding/UtilsBinding.h"
#include "Exe/timeline/MuteList.h"
#include "Exe/views/MutedPage.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/Messages.h"
#include "Platform/ui/Window.h"
#include "Shared/UtilsEntries.h"
#include "Shared/ui/DialogHelpers.h"

namespace {

// The library's entry behind each of its rows, in the rows' order.
constexpr std::int32_t kPageOrdinals[] = {kOrdinalEditDisplayOptions, kOrdinalEditRefreshOptions,
                                          kOrdinalEditTimelineOptions, kOrdinalEditRetweetOptions,
                                          kOrdinalEditCacheOptions};
static_assert(std::size(kPageOrdinals) == OptionsList::kMutedRow);
constexpr int kPagesMissingString = 1081;
constexpr int kApplicationName = 150;

}  // namespace

OptionsListDialog::OptionsListDialog(Settings& settings, std::u16string_view cacheFolder,
                                     Changed changed, MuteList* mutes)
    : DialogBase({.templateId = kTemplateId, .menuBarId = kMenuBarId, .titleString = kTitleString}),
      settings_(settings),
      cacheFolder_(cacheFolder),
      changed_(std::move(changed)),
      mutes_(mutes),
      list_([this](int index) { return OpenPage(index); }) {}

bool OptionsListDialog::OnInit() {
  if (FAILED(list_.AttachList(Control(kListControlId)))) return false;
  if (FAILED(list_.Fill())) return false;
  ui::sendMessage(window(), WM_SIZE, SIZE_RESTORED, 0);
  return true;
}

LResult OptionsListDialog::RouteToControls(WindowHandle window, MessageId message, WParam wParam,
                                           LParam lParam, bool& handled) {
  return list_.RouteParentMessage(window, message, wParam, lParam, handled);
}

// A touch screen opens a page with a tap, so OK closes the list there; a keypad phone has only
// the soft key to open the selected page with.
void OptionsListDialog::OnOk() {
  if (IsPocketPC()) {
    End(IDOK);
  } else {
    OpenPage(list_.GetSelectedIndex());
  }
}

HRESULT OptionsListDialog::OpenPage(int index) {
  if (index < 0 || index >= OptionsList::kRowCount) return S_OK;
  const HRESULT result = RunPage(index);
  if (result == S_OK) {
    if (changed_) changed_();
  } else if (index < OptionsList::kMutedRow && !UtilsBinding::HasEntry(kPageOrdinals[index])) {
    // Cancel also fails; only a page that could not be had at all is worth a word.
    ui::messageBox(window(), res::string(kPagesMissingString), res::string(kApplicationName),
                   ui::MB_OK | ui::MB_ICONWARNING);
  }
  return result;
}

HRESULT OptionsListDialog::RunPage(int index) {
  const WindowHandle owner = list_.window();
  switch (index) {
    case 0:
      return UtilsBinding::EditDisplayOptions(owner, &settings_);
    case 1:
      return UtilsBinding::EditRefreshOptions(owner, &settings_);
    case 2:
      return UtilsBinding::EditTimelineOptions(owner, &settings_);
    case 3:
      return UtilsBinding::EditRetweetOptions(owner, &settings_);
    case OptionsList::kMutedRow: {
      // Each mute is stored as it is made, so the page has nothing to confirm.
      MuteList none;
      MutedPage page(mutes_ ? *mutes_ : none);
      page.Run(owner);
      return S_FALSE;
    }
    default:
      return UtilsBinding::EditCacheOptions(owner, cacheFolder_.c_str());
  }
}
