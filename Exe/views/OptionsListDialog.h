// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options dialog: a full-screen list of the five option pages of the utils library and the
// program's own Muted page. Choosing
// a row opens its page over the list; the list stays open until it is closed, so several pages
// can be visited in one run. What a page stores shows at once: the host's callback runs after
// every page that ended with OK.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Exe/views/OptionsList.h"
#include "Platform/base/WindowHandle.h"
#include "Shared/settings/Settings.h"
#include "Shared/ui/DialogBase.h"

class MuteList;

class OptionsListDialog : public DialogBase {
 public:
  static constexpr int kTemplateId = 455;
  static constexpr int kMenuBarId = 408;
  static constexpr int kTitleString = 240;

  // Runs after a page ended with OK, so that its change shows at once.
  using Changed = std::function<void()>;

  // settings: the record the settings pages edit; cacheFolder: what the cache page shows and
  // empties; mutes: what the Muted page edits (null: the page shows nothing to edit). All
  // borrowed for the dialog's life.
  OptionsListDialog(Settings& settings, std::u16string_view cacheFolder, Changed changed = {},
                    MuteList* mutes = nullptr);

  std::intptr_t Run(WindowHandle owner) { return DialogBase::Run(owner); }
  // Opens the page of row index, owned by the list; S_OK for an index outside the rows.
  HRESULT OpenPage(int index);

 private:
  bool OnInit() override;
  void OnOk() override;
  HRESULT RunPage(int index);
  LResult RouteToControls(WindowHandle window, MessageId message, WParam wParam, LParam lParam,
                          bool& handled) override;

  Settings& settings_;
  std::u16string cacheFolder_;
  Changed changed_;
  MuteList* mutes_;
  OptionsList list_;
};
