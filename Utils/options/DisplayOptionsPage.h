// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display page: text size, colour theme, display or screen names, and wrapping at the ends of
// a list. It changes the record only on OK.
#include "Shared/settings/Settings.h"
#include "Utils/options/OptionPage.h"

class DisplayOptionsPage : public OptionPage {
 public:
  static constexpr int kTemplateId = 456;
  static constexpr int kTitleString = 241;
  static constexpr int kFontList = 657;
  static constexpr int kThemeList = 658;
  static constexpr int kNamesList = 659;
  static constexpr int kWrapListBox = 674;

  explicit DisplayOptionsPage(Settings& settings);

 private:
  bool OnInit() override;
  void OnOk() override;

  Settings& settings_;
  ChoiceControl* font_ = nullptr;
  ChoiceControl* theme_ = nullptr;
  ChoiceControl* names_ = nullptr;
};
