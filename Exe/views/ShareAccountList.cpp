// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/ShareAccountList.h"

#include <utility>
#include <vector>

#include "Exe/timeline/StatusItem.h"
#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Shared/service/ServiceEndpoints.h"
#include "Shared/ui/WaitCursor.h"

ShareAccountList::ShareAccountList(const StatusItem* status, Composed composed)
    : status_(status), composed_(std::move(composed)), webAddress_(currentEndpoints()->serviceWeb) {
  while (!webAddress_.empty() && webAddress_.back() == u'/') webAddress_.pop_back();
  if (webAddress_.empty()) webAddress_ = ServiceWebAddress;
}

HRESULT ShareAccountList::Fill() {
  WaitCursor wait;
  std::vector<std::u16string> accounts;
  HRESULT result = device::messagingAccounts(accounts);
  for (const std::u16string& account : accounts) {
    // Covers a failed read of the accounts as well as a failed insertion; rows inserted before the
    // failure stay.
    if (FAILED(result)) break;
    if (InsertItem(ItemCount(), account, 0) < 0) result = E_FAIL;
  }
  ui::listview::redrawItems(window(), 0, ItemCount());
  if (ItemCount() > 0) SelectItem(0);
  return result;
}

device::ComposeFields ShareAccountList::MessageFor(std::u16string_view account) const {
  device::ComposeFields fields;
  fields.account = std::u16string(account);
  const std::u16string screenName = status_->screenName();
  const std::u16string text = status_->text();
  // Only the transport's exact name is the SMS; "sms" is an e-mail account of that name.
  if (account == device::kSmsTransport) {
    fields.flags = device::kComposeTransport;
    fields.body = text::formatted(res::string(kSmsFormat), {screenName, text});
    return fields;
  }
  fields.flags = device::kComposeAccount;
  fields.subject = text::formatted(res::string(kSubjectFormat), {status_->name(), screenName});
  fields.body = text + u"\r\n\r\n" + webAddress_ + u"/" + screenName + u"/status/" + status_->id();
  return fields;
}

HRESULT ShareAccountList::ShareStatus(int index) {
  if (index < 0) return E_FAIL;
  // MessageFor reads status_ without a test, so null has to be turned away here.
  if (!status_) return E_INVALIDARG;
  std::u16string account = ui::listview::itemText(window(), index);
  if (account.size() > kMaxAccountChars) account.resize(kMaxAccountChars);
  HRESULT result = E_FAIL;
  {
    WaitCursor wait;
    result = device::composeMessage(MessageFor(account));
  }
  // Called after the wait cursor's block has ended, because the owner may show a message box from
  // it.
  if (composed_) composed_(result);
  return result;
}

void ShareAccountList::ActivateItem(int index) { ShareStatus(index); }

HRESULT ShareAccountList::DrawItem(const DrawItemRecord& record) {
  return DrawTextRow(record, ui::listview::itemText(window(), record.itemId));
}
