#include "Exe/views/OptionsListDialog.h"

#include "Exe/shell/UtilsBinding.h"
#include "Platform/ui/Messages.h"
#include "Platform/ui/Window.h"
#include "Shared/ui/DialogHelpers.h"

OptionsListDialog::OptionsListDialog(Settings& settings, std::u16string_view cacheFolder,
                                     Changed changed)
    : DialogBase({.templateId = kTemplateId, .menuBarId = kMenuBarId, .titleString = kTitleString}),
      settings_(settings),
      cacheFolder_(cacheFolder),
      changed_(std::move(changed)),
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
  const WindowHandle owner = list_.window();
  HRESULT result = S_OK;
  switch (index) {
    case 0:
      result = UtilsBinding::EditDisplayOptions(owner, &settings_);
      break;
    case 1:
      result = UtilsBinding::EditRefreshOptions(owner, &settings_);
      break;
    case 2:
      result = UtilsBinding::EditTimelineOptions(owner, &settings_);
      break;
    case 3:
      result = UtilsBinding::EditRetweetOptions(owner, &settings_);
      break;
    case 4:
      result = UtilsBinding::EditCacheOptions(owner, cacheFolder_.c_str());
      break;
    default:
      return S_OK;
  }
  if (result == S_OK && changed_) changed_();
  return result;
}
