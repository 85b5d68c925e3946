// SPDX-License-Identifier: GPL-3.0-or-later
// The writing entries: each checks its arguments, reads the service's addresses afresh for the
// dialog's sends (each call is a sign-in of its own), runs its dialog modally over the owner and
// answers by how the dialog ended.
#include "Utils/dialogs/ComposeEntries.h"

#include "Platform/ui/Messages.h"
#include "Shared/service/ServiceEndpoints.h"
#include "Utils/dialogs/ComposeDialog.h"
#include "Utils/dialogs/DirectMessageDialog.h"
#include "Utils/dialogs/RetweetDialog.h"

namespace dialogs {
namespace {

HRESULT endedWith(std::intptr_t result) {
  if (result == SendDialog::kQueued) return S_FALSE;
  return result == IDOK ? S_OK : E_FAIL;
}

}  // namespace

HRESULT ComposeStatus(WindowHandle owner, const char16_t* userName, const char16_t* password,
                      const char16_t* initialText, const char16_t* replyId, std::int32_t* geotag,
                      std::int32_t retweetMode) {
  if (!userName || !password) return E_INVALIDARG;
  refreshEndpoints();
  ComposeDialog dialog({.userName = userName,
                        .password = password,
                        .initialText = initialText,
                        .replyId = replyId,
                        .geotag = geotag,
                        .retweetMode = retweetMode != 0});
  return endedWith(dialog.Run(owner));
}

HRESULT ComposeDirectMessage(WindowHandle owner, const char16_t* userName, const char16_t* password,
                             const char16_t* recipient) {
  if (!userName || !password || !recipient) return E_INVALIDARG;
  refreshEndpoints();
  DirectMessageDialog dialog(userName, password, recipient);
  return endedWith(dialog.Run(owner));
}

HRESULT ConfirmRetweet(WindowHandle owner, const char16_t* userName, const char16_t* password,
                       const char16_t* text, const char16_t* statusId) {
  if (!userName || !password) return E_INVALIDARG;
  refreshEndpoints();
  RetweetDialog dialog(userName, password, text, statusId);
  return endedWith(dialog.Run(owner));
}

}  // namespace dialogs
