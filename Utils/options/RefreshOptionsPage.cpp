// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/options/RefreshOptionsPage.h"

#include "Platform/ui/Window.h"
#include "Utils/options/OptionValues.h"

namespace {

// First and last string id: six texts, one for each entry of the refresh table.
constexpr int kIntervalStrings[] = {170, 175};

}  // namespace

RefreshOptionsPage::RefreshOptionsPage(Settings& settings)
    : OptionPage({.templateId = kTemplateId,
                  .menuBarId = kSettingsMenuBar,
                  .titleString = kTitleString,
                  .clearStyleOnPocketPC = true,
                  .titleControls = {kFirstLabel}},
                 {kSoundsBox, kRoamingBox, kSkipFriendsBox, kAlertTweetsBox, kAlertMentionsBox,
                  kAlertMessagesBox, kAlertFollowersBox}),
      settings_(settings) {}

bool RefreshOptionsPage::OnInit() {
  interval_ = AddChoice(kIntervalList, kFirstSpinner, 0, kIntervalStrings[0], kIntervalStrings[1],
                        options::refreshChoice(settings_.Refresh));
  if (!interval_) return false;
  ui::setWindowOrder(interval_->list(), ui::WindowOrder::Top);
  SetCheck(kSkipFriendsBox, settings_.LAR != 0);
  SetCheck(kSoundsBox, settings_.Sounds != 0);
  SetCheck(kRoamingBox, settings_.RoamingCheck != 0);
  SetCheck(kAlertTweetsBox, settings_.AlertTweets != 0);
  SetCheck(kAlertMentionsBox, settings_.AlertMentions != 0);
  SetCheck(kAlertMessagesBox, settings_.AlertMessages != 0);
  SetCheck(kAlertFollowersBox, settings_.AlertFollowers != 0);
  return true;
}

void RefreshOptionsPage::OnOk() {
  settings_.Refresh = options::refreshFromChoice(interval_->Selection());
  settings_.LAR = IsChecked(kSkipFriendsBox) ? 1 : 0;
  settings_.Sounds = IsChecked(kSoundsBox) ? 1 : 0;
  settings_.RoamingCheck = IsChecked(kRoamingBox) ? 1 : 0;
  settings_.AlertTweets = IsChecked(kAlertTweetsBox) ? 1 : 0;
  settings_.AlertMentions = IsChecked(kAlertMentionsBox) ? 1 : 0;
  settings_.AlertMessages = IsChecked(kAlertMessagesBox) ? 1 : 0;
  settings_.AlertFollowers = IsChecked(kAlertFollowersBox) ? 1 : 0;
  OptionPage::OnOk();
}
