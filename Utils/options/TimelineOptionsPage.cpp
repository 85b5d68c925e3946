// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/options/TimelineOptionsPage.h"

#include "Platform/ui/Window.h"
#include "Utils/options/OptionValues.h"

namespace {

constexpr int kTweetsStrings[] = {310, 313};
constexpr int kStartupStrings[] = {330, 333};

}  // namespace

TimelineOptionsPage::TimelineOptionsPage(Settings& settings)
    : OptionPage({.templateId = kTemplateId,
                  .menuBarId = kSettingsMenuBar,
                  .titleString = kTitleString,
                  .clearStyleOnPocketPC = true,
                  .titleControls = {kFirstLabel, kSecondLabel}},
                 {kImagesBox, kProxyBox}),
      settings_(settings) {}

bool TimelineOptionsPage::OnInit() {
  tweets_ = AddChoice(kTweetsList, kFirstSpinner, 0, kTweetsStrings[0], kTweetsStrings[1],
                      options::tweetsChoice(settings_.Tweets));
  startup_ = AddChoice(kStartupList, kSecondSpinner, 1, kStartupStrings[0], kStartupStrings[1],
                       options::startupChoice(settings_.Startup));
  // OnOk uses both lists without a null check, so the page must not open with either missing.
  if (!tweets_ || !startup_) return false;
  SetCheck(kImagesBox, settings_.Images != 0);
  SetCheck(kProxyBox, settings_.Skweezer != 0);
  // Moving between controls: the two lists, then the pictures, then the proxy.
  ui::setWindowOrder(Control(kImagesBox), ui::WindowOrder::Bottom);
  // Each call sends its control to the very end, so the later call decides which comes last.
  ui::setWindowOrder(Control(kProxyBox), ui::WindowOrder::Bottom);
  return true;
}

void TimelineOptionsPage::OnOk() {
  // A selection that maps to no value leaves the stored count as it was.
  if (const auto tweets = options::tweetsFromChoice(tweets_->Selection())) {
    settings_.Tweets = *tweets;
  }
  settings_.Startup = options::startupFromChoice(startup_->Selection());
  settings_.Images = IsChecked(kImagesBox) ? 1 : 0;
  settings_.Skweezer = IsChecked(kProxyBox) ? 1 : 0;
  OptionPage::OnOk();
}
