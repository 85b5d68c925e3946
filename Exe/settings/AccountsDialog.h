// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The accounts dialog: the remembered accounts in a list sorted by user name, each shown as
// "name @ server" and the signed-in one marked, from which the user picks one to sign in with
// (at its own server), deletes one, or asks for a new sign-in.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Exe/settings/Account.h"
#include "Exe/settings/AccountStore.h"
#include "Exe/views/OwnerDrawList.h"
#include "Platform/base/WindowHandle.h"
#include "Shared/ui/DialogBase.h"

class AccountsDialog : public DialogBase {
 public:
  static constexpr int kTemplateId = 455;
  static constexpr int kMenuBarId = 412;
  static constexpr int kTitleString = 255;
  static constexpr int kEmptyString = 225;
  static constexpr int kNewAccountCommand = 512;
  static constexpr int kDeleteAccountCommand = 524;
  static constexpr int kAccountRow = 1247;
  static constexpr int kSignedInRow = 1248;

  // The row text of account: "name @ server", marked when it is the signed-in one; the name alone
  // for an account without a server.
  static std::u16string RowText(const Account& account, std::u16string_view signedInUser);

  // signedInUser: the account signed in now (empty for none), selected when the list opens.
  AccountsDialog(const AccountStore& store, std::u16string_view signedInUser);
  ~AccountsDialog() override;

  // IDOK with either chosen() or wantsNewAccount(), or IDCANCEL.
  std::intptr_t Run(WindowHandle owner);
  // The picked account; it belongs to the dialog, so copy it before the dialog goes away.
  const Account* chosen() const { return chosen_; }
  bool wantsNewAccount() const { return newAccount_; }

 private:
  class AccountList : public OwnerDrawList {
   public:
    explicit AccountList(AccountsDialog& dialog) : dialog_(dialog) {}
    void ActivateItem(int index) override;
    HRESULT DrawItem(const DrawItemRecord& record) override;

   private:
    AccountsDialog& dialog_;
  };

  bool OnInit() override;
  void OnOk() override;
  LResult RouteToControls(WindowHandle window, MessageId message, WParam wParam, LParam lParam,
                          bool& handled) override;
  void FillList();
  void Choose(int index);
  void DeleteSelected();
  const Account* AccountAt(int index) const;

  const AccountStore& store_;
  std::u16string signedInUser_;
  // The records the rows point at; rows go before their records.
  std::vector<std::unique_ptr<Account>> accounts_;
  AccountList list_;
  const Account* chosen_ = nullptr;
  bool newAccount_ = false;
};
