// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's Browse menu: the public and network timelines, the prompts for a tag or a
// search, the list of the server's groups, and the timelines the signed-in account pinned there (inserted before "Tags…" each
// time the menu opens). An entry whose kind the account's server does not answer is greyed.
#include <functional>
#include <vector>

#include "Exe/views/BrowseChoices.h"
#include "Exe/views/UserViewContext.h"
#include "Platform/base/WindowHandle.h"
#include "Platform/ui/Menu.h"
#include "Shared/ui/CommandTable.h"

class BrowseMenu {
 public:
  static constexpr int kPublic = 560;
  static constexpr int kNetwork = 561;
  static constexpr int kTags = 562;
  static constexpr int kGroups = 563;
  static constexpr int kSearch = 564;
  static constexpr int kFirstPin = 570;  // to kFirstPin + BrowseChoices::kMaxPins - 1

  // context: borrowed, and must outlive the menu; owner gives the window the dialogs open over.
  BrowseMenu(const UserViewContext& context, std::function<WindowHandle()> owner);

  // Adds the menu's rows; idle tells when the window may open a dialog.
  void AddCommands(CommandTable& table, const std::function<bool()>& idle);
  // Puts the account's pinned timelines into menu (a pop-up that holds the Browse items).
  void UpdatePins(ui::MenuHandle menu);

 private:
  BrowseChoices choices() const;
  void Open(TimelineKind kind);
  void OpenPin(std::size_t index);

  const UserViewContext& context_;
  std::function<WindowHandle()> owner_;
  // The pinned entries as the menu shows them since it last opened; their commands open these.
  std::vector<BrowseChoices::Pin> shownPins_;
};
