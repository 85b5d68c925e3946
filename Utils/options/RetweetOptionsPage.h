// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The retweet page: a retweet as a quoted "RT" status the user can edit, or as the service's own
// retweet, with a line that explains the shown choice. OK also records that the user has chosen,
// so the page no longer opens by itself at a retweet.
#include "Shared/settings/Settings.h"
#include "Utils/options/OptionPage.h"

class RetweetOptionsPage : public OptionPage {
 public:
  static constexpr int kTemplateId = 465;
  static constexpr int kTitleString = 245;
  static constexpr int kStyleList = 675;
  static constexpr int kExplanation = kSecondLabel;
  static constexpr int kChoiceTop = 29;

  explicit RetweetOptionsPage(Settings& settings);

 private:
  bool OnInit() override;
  void OnOk() override;
  void OnSize(int width, int height) override;
  void Explain();

  Settings& settings_;
  ChoiceControl* style_ = nullptr;
};
