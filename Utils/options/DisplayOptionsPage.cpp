// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/options/DisplayOptionsPage.h"

#include "Platform/ui/Window.h"
#include "Utils/options/OptionValues.h"

namespace {

// First and last string ids of each list. The number of texts has to match the values in
// OptionValues: 212 to 214 gives three rows for font values 0 to 2.
constexpr int kFontStrings[] = {212, 214};
constexpr int kThemeStrings[] = {215, 221};
constexpr int kNamesStrings[] = {250, 251};

}  // namespace

DisplayOptionsPage::DisplayOptionsPage(Settings& settings)
    : OptionPage({.templateId = kTemplateId,
                  .menuBarId = kSettingsMenuBar,
                  .titleString = kTitleString,
                  .clearStyleOnPocketPC = true,
                  .titleControls = {kFirstLabel, kSecondLabel, kThirdLabel}},
                 {kWrapListBox}),
      settings_(settings) {}

bool DisplayOptionsPage::OnInit() {
  font_ = AddChoice(kFontList, kFirstSpinner, 0, kFontStrings[0], kFontStrings[1],
                    options::fontChoice(settings_.Font));
  theme_ = AddChoice(kThemeList, kSecondSpinner, 1, kThemeStrings[0], kThemeStrings[1],
                     options::themeChoice(settings_.Theme));
  names_ = AddChoice(kNamesList, kThirdSpinner, 2, kNamesStrings[0], kNamesStrings[1],
                     options::namesChoice(settings_.ShowScreenNames));
  // OnOk uses all three pointers without a check, so the page must not open with one missing.
  if (!font_ || !theme_ || !names_) return false;
  SetCheck(kWrapListBox, settings_.WrapList != 0);
  // Tab order follows window order, so the check box comes after the lists.
  ui::setWindowOrder(Control(kWrapListBox), ui::WindowOrder::Bottom);
  return true;
}

void DisplayOptionsPage::OnOk() {
  // A list left without a selection keeps the stored value.
  if (const int font = font_->Selection(); font >= 0) settings_.Font = font;
  if (const int theme = theme_->Selection(); theme >= 0) {
    // The selection is a row from 0 to 6, so the narrowing loses nothing.
    settings_.Theme = static_cast<std::int16_t>(theme);
  }
  if (const int names = names_->Selection(); names >= 0) settings_.ShowScreenNames = names == 1;
  settings_.WrapList = IsChecked(kWrapListBox) ? 1 : 0;
  OptionPage::OnOk();
}
