// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/UserTimelineDialog.h"

#include <string>

#include "Exe/timeline/UserItem.h"
#include "Platform/ui/Window.h"

UserTimelineDialog::UserTimelineDialog(const UserViewContext& context, const UserItem& user)
    : TimelineDialog(context, TimelineKind::UserTimeline), user_(user) {}

bool UserTimelineDialog::OnInit() {
  const std::u16string screenName = user_.screenName();
  if (FAILED(store().setScreenName(screenName.c_str()))) return false;
  if (!StartList()) return false;
  // The status view knows only the screen name: an empty title showed the program's name instead.
  const std::u16string& name = user_.name();
  return ui::setText(window(), name.empty() ? screenName : name);
}
