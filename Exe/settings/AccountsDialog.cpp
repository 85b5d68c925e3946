// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/settings/AccountsDialog.h"

#include <algorithm>

#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/Window.h"
#include "Shared/ui/DialogHelpers.h"

AccountsDialog::AccountsDialog(const AccountStore& store, std::u16string_view signedInUser)
    : DialogBase({.templateId = kTemplateId, .menuBarId = kMenuBarId, .titleString = kTitleString}),
      store_(store),
      signedInUser_(signedInUser),
      list_(*this) {
  commands().Add({{kNewAccountCommand,
                   [this](int) {
                     newAccount_ = true;
                     End(IDOK);
                   }},
                  {kDeleteAccountCommand, [this](int) { DeleteSelected(); },
                   [this] { return list_.GetSelectedIndex() >= 0; }}});
}

AccountsDialog::~AccountsDialog() {
  // The records hold passwords in the clear; overwrite them before the memory goes back.
  for (auto& account : accounts_) {
    std::fill(account->password.begin(), account->password.end(), u'\0');
  }
}

std::intptr_t AccountsDialog::Run(WindowHandle owner) { return DialogBase::Run(owner); }

void AccountsDialog::AccountList::ActivateItem(int index) { dialog_.Choose(index); }

HRESULT AccountsDialog::AccountList::DrawItem(const DrawItemRecord& record) {
  const Account* account = dialog_.AccountAt(record.itemId);
  if (!account) return E_FAIL;
  return DrawTextRow(record, RowText(*account, dialog_.signedInUser_));
}

std::u16string AccountsDialog::RowText(const Account& account, std::u16string_view signedInUser) {
  if (account.server.empty()) return account.userName;
  const int form = account.userName == signedInUser ? kSignedInRow : kAccountRow;
  return text::formatted(res::string(form), {account.userName, account.server});
}

LResult AccountsDialog::RouteToControls(WindowHandle window, MessageId message, WParam wParam,
                                        LParam lParam, bool& handled) {
  return list_.RouteParentMessage(window, message, wParam, lParam, handled);
}

bool AccountsDialog::OnInit() {
  if (FAILED(list_.AttachList(Control(kListControlId)))) return false;
  const WindowHandle list = list_.window();
  ui::setWindowStyle(list, ui::windowStyle(list) | ui::LVS_SORTASCENDING);
  FillList();
  if (FAILED(list_.SetEmptyText(res::string(kEmptyString)))) return false;
  // The signed-in account's row, or (for none) the first.
  std::u16string signedInRow = signedInUser_;
  for (const auto& account : accounts_) {
    if (account->userName == signedInUser_) signedInRow = RowText(*account, signedInUser_);
  }
  list_.SelectItemByText(signedInRow);
  return true;
}

void AccountsDialog::FillList() {
  std::vector<std::unique_ptr<Account>> listed;
  if (FAILED(store_.ListAccounts(listed))) return;
  for (auto& account : listed) {
    const LParam record = reinterpret_cast<LParam>(account.get());
    if (list_.InsertItem(list_.ItemCount(), RowText(*account, signedInUser_), record) < 0) break;
    accounts_.push_back(std::move(account));
  }
  for (auto& left : listed) {
    if (left) std::fill(left->password.begin(), left->password.end(), u'\0');
  }
}

// OK picks the selected account on every platform: without one there is nothing to hand back,
// so the dialog stays open.
void AccountsDialog::OnOk() { Choose(list_.GetSelectedIndex()); }

const Account* AccountsDialog::AccountAt(int index) const {
  if (index < 0) return nullptr;
  return reinterpret_cast<const Account*>(list_.GetItemRecord(index));
}

void AccountsDialog::Choose(int index) {
  const Account* account = AccountAt(index);
  if (!account) return;
  // Points into accounts_, so no copy is made here and the result lasts only as long as the
  // dialog.
  chosen_ = account;
  End(IDOK);
}

void AccountsDialog::DeleteSelected() {
  const int index = list_.GetSelectedIndex();
  const Account* account = AccountAt(index);
  if (!account) return;
  // A failed delete keeps the row: the entry is still there.
  if (FAILED(store_.DeleteAccount(account->userName))) return;
  // account remains usable after the row is gone, since accounts_ owns the record until the erase
  // below; nothing may read it after that.
  list_.DeleteItem(index);
  auto held = std::find_if(accounts_.begin(), accounts_.end(),
                           [account](const auto& a) { return a.get() == account; });
  if (held != accounts_.end()) {
    std::fill((*held)->password.begin(), (*held)->password.end(), u'\0');
    accounts_.erase(held);
  }
  if (list_.ItemCount() > 0) list_.SelectItem(0);
}
