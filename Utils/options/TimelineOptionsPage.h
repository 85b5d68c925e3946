// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The timelines page: items per request, the view shown after sign-in, profile pictures and the
// mobile web proxy for links. It changes the record only on OK.
#include "Shared/settings/Settings.h"
#include "Utils/options/OptionPage.h"

class TimelineOptionsPage : public OptionPage {
 public:
  static constexpr int kTemplateId = 458;
  static constexpr int kTitleString = 243;
  static constexpr int kTweetsList = 668;
  static constexpr int kStartupList = 670;
  static constexpr int kImagesBox = 656;
  static constexpr int kProxyBox = 671;

  explicit TimelineOptionsPage(Settings& settings);

 private:
  bool OnInit() override;
  void OnOk() override;

  Settings& settings_;
  ChoiceControl* tweets_ = nullptr;
  ChoiceControl* startup_ = nullptr;
};
