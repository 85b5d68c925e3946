// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Picks the group whose timeline Browse opens: a list of the server's groups, "!nickname" and the
// full name, the ones the signed-in user belongs to marked. Open (and Return or a tap on a row)
// takes the selected group; "Type a name…" asks for a name instead, for a group the list does not
// hold. A list the server does not give, or an empty one, says so above the rows, and the empty
// list points at typing a name.
#include <cstdint>
#include <string>
#include <vector>

#include "Exe/net/ServerGroups.h"
#include "Exe/views/OwnerDrawList.h"
#include "Platform/base/Result.h"
#include "Shared/ui/DialogBase.h"

class ServiceClient;

class GroupPickDialog : public DialogBase {
 public:
  static constexpr int kTemplateId = 469;
  static constexpr int kMenuBarId = 420;
  static constexpr int kTypeName = 569;

  // Borrowed; it must outlive the dialog.
  explicit GroupPickDialog(ServiceClient& client);
  ~GroupPickDialog() override;

  // IDOK with chosen(), otherwise IDCANCEL.
  using DialogBase::Run;
  // The group's key as a group timeline is asked by, after IDOK.
  const std::u16string& chosen() const { return chosen_; }
  const std::vector<ServerGroup>& groups() const { return groups_; }
  // Fills the list from the server: S_OK, or the request's failure (the list is empty then and
  // says why). OnInit fills it once; again after a failure is what a retry would do.
  HRESULT Fill();
  // Takes the group of row index and ends the dialog; false for no such row.
  bool Choose(int index);

  // A row's text as the list shows and reads it.
  static std::u16string RowText(const ServerGroup& group);

 private:
  class GroupRows : public OwnerDrawList {
   public:
    explicit GroupRows(GroupPickDialog& dialog) : dialog_(dialog) {}
    void ActivateItem(int index) override { dialog_.Choose(index); }
    HRESULT DrawItem(const DrawItemRecord& record) override;

   private:
    GroupPickDialog& dialog_;
  };

  bool OnInit() override;
  void OnOk() override;
  LResult RouteToControls(WindowHandle window, MessageId message, WParam wParam, LParam lParam,
                          bool& handled) override;
  void TypeName();

  ServiceClient& client_;
  std::vector<ServerGroup> groups_;  // the rows' records, by index
  GroupRows list_;
  std::u16string chosen_;
};

// Runs the picker over owner; S_OK with the group's key, S_FALSE when cancelled, E_FAIL when the
// dialog could not be shown.
HRESULT PickGroup(ServiceClient& client, WindowHandle owner, std::u16string& outKey);
