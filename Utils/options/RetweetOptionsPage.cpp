// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/options/RetweetOptionsPage.h"

#include "Platform/res/Resources.h"
#include "Platform/ui/Messages.h"
#include "Platform/ui/Window.h"
#include "Shared/ui/Layout.h"
#include "Utils/options/OptionValues.h"

namespace {

constexpr int kStyleStrings[] = {337, 338};
constexpr int kExplanations[] = {339, 340};
constexpr int kSelectionChanged = 1;

}  // namespace

RetweetOptionsPage::RetweetOptionsPage(Settings& settings)
    : OptionPage({.templateId = kTemplateId,
                  .menuBarId = kSettingsMenuBar,
                  .titleString = kTitleString,
                  .titleControls = {kFirstLabel}},
                 {kExplanation}),
      settings_(settings) {
  commands().Add({kStyleList, onNotification(kSelectionChanged, [this] { Explain(); })});
}

bool RetweetOptionsPage::OnInit() {
  style_ = AddChoiceAt(kStyleList, kFirstSpinner, kChoiceTop, kStyleStrings[0], kStyleStrings[1],
                       options::retweetChoice(settings_.LegacyRT));
  if (!style_) return false;
  // No selection has changed yet, so the text for the stored style is filled in here.
  Explain();
  return true;
}

void RetweetOptionsPage::Explain() {
  const int shown = style_->Selection();
  if (shown < 0 || shown > 1) return;
  ui::setText(Control(kExplanation), res::string(kExplanations[shown]));
}

void RetweetOptionsPage::OnOk() {
  const int chosen = style_->Selection();
  // Row 0 stores 1 and row 1 stores 0; any other selection keeps the old value.
  if (chosen == 0 || chosen == 1) settings_.LegacyRT = chosen == 0 ? 1 : 0;
  settings_.RTDSO = 1;
  OptionPage::OnOk();
}

void RetweetOptionsPage::OnSize(int width, int height) {
  OptionPage::OnSize(width, height);
  StretchToBottom(window(), kExplanation);
}
