// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One user's timeline in a timeline dialog, titled with the user's name.
#include "Exe/views/TimelineDialog.h"

class UserItem;

class UserTimelineDialog final : public TimelineDialog {
 public:
  // user: borrowed for the dialog's run.
  UserTimelineDialog(const UserViewContext& context, const UserItem& user);
  ~UserTimelineDialog() override { StopList(); }

 private:
  bool OnInit() override;

  const UserItem& user_;
};
