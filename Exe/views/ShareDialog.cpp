// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/ShareDialog.h"

#include "Platform/res/Resources.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/Window.h"

ShareDialog::ShareDialog(const StatusItem& status, std::u16string_view caption)
    : DialogBase({.templateId = kTemplateId, .menuBarId = kMenuBarId, .titleString = kTitleString}),
      caption_(caption),
      list_(&status, [this](HRESULT result) { Composed(result); }) {}

HRESULT ShareDialog::Run(WindowHandle owner) {
  return DialogBase::Run(owner) == IDOK ? S_OK : E_FAIL;
}

bool ShareDialog::OnInit() {
  if (FAILED(list_.AttachList(Control(kListControlId)))) return false;
  return SUCCEEDED(list_.Fill());
}

// OK shares through the selected row, as Return or a tap on it does: a dialog that closed on OK
// with nothing shared would drop what the user asked for. Without a selected row nothing happens.
void ShareDialog::OnOk() { list_.ShareStatus(list_.GetSelectedIndex()); }

LResult ShareDialog::RouteToControls(WindowHandle window, MessageId message, WParam wParam,
                                     LParam lParam, bool& handled) {
  return list_.RouteParentMessage(window, message, wParam, lParam, handled);
}

void ShareDialog::Composed(HRESULT result) {
  if (SUCCEEDED(result)) {
    End(IDOK);
    return;
  }
  ui::messageBox(window(), res::string(kNoComposer), caption_, ui::MB_OK | ui::MB_ICONWARNING);
}
