// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Muted options page: every mute of the signed-in account in one list ("User: bob"), an edit
// to add one and Remove for the selected row. What is typed in the edit is a user when it starts
// with "@", a hashtag with "#", and otherwise a word or phrase; "Add as a program" takes it as a
// posting program's name. Each change is stored at once and shows in the timelines behind.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Exe/timeline/MuteKind.h"
#include "Exe/views/OwnerDrawList.h"
#include "Platform/base/WindowHandle.h"
#include "Shared/ui/DialogBase.h"

class MuteList;

class MutedPage : public DialogBase {
 public:
  static constexpr int kTemplateId = 467;
  static constexpr int kMenuBarId = 418;
  static constexpr int kTitleString = 1151;
  // Controls.
  static constexpr int kLabel = 620;
  static constexpr int kEdit = 651;
  // Commands.
  static constexpr int kAdd = 553;
  static constexpr int kRemove = 554;
  static constexpr int kAddProgram = 555;

  // mutes: borrowed for the page's run.
  explicit MutedPage(MuteList& mutes);
  ~MutedPage() override;

  std::intptr_t Run(WindowHandle owner) { return DialogBase::Run(owner); }
  // The rows as shown, in order: users, words, hashtags, programs.
  const std::vector<std::pair<MuteKind, std::u16string>>& rows() const { return list_.rows; }

  // What a typed text mutes: its kind by its first character.
  static MuteKind KindOfTyped(std::u16string_view typed);

 private:
  class Rows : public OwnerDrawList {
   public:
    void ActivateItem(int) override {}
    HRESULT DrawItem(const DrawItemRecord& record) override;
    std::u16string AccessibleText(int index) const override;
    std::u16string RowText(int index) const;
    std::vector<std::pair<MuteKind, std::u16string>> rows;
  };

  bool OnInit() override;
  void OnOk() override;
  void OnSize(int width, int height) override;
  LResult RouteToControls(WindowHandle window, MessageId message, WParam wParam, LParam lParam,
                          bool& handled) override;
  void Add(bool asProgram);
  void RemoveSelected();
  void Fill(int select);
  void Say(int stringId, std::u16string_view what);

  MuteList& mutes_;
  Rows list_;
};
