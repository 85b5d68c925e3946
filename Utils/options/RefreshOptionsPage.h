// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The refresh page: how often to check in the background, whether the checks leave out the
// friends timeline, alert sounds, no checks while roaming, and which kinds of news alert. It
// changes the record only on OK.
#include "Shared/settings/Settings.h"
#include "Utils/options/OptionPage.h"

class RefreshOptionsPage : public OptionPage {
 public:
  static constexpr int kTemplateId = 457;
  static constexpr int kTitleString = 242;
  static constexpr int kIntervalList = 661;
  static constexpr int kSkipFriendsBox = 672;
  static constexpr int kSoundsBox = 665;
  static constexpr int kRoamingBox = 667;
  // One switch per kind of news the alert tells of.
  static constexpr int kAlertTweetsBox = 690;
  static constexpr int kAlertMentionsBox = 691;
  static constexpr int kAlertMessagesBox = 692;
  static constexpr int kAlertFollowersBox = 693;

  explicit RefreshOptionsPage(Settings& settings);

 private:
  bool OnInit() override;
  void OnOk() override;

  Settings& settings_;
  ChoiceControl* interval_ = nullptr;
};
