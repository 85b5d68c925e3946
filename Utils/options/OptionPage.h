// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base of the option pages: a dialog of the base (menu bar, title, bold labels, Back and
// Cancel) that also makes its choice lists at set-up and keeps them and its other controls
// stretched across the page.
//
// A page overrides:
//   OnInit   - creates its choices (AddChoice), sets its check boxes; false ends it with IDCANCEL.
// A page may override:
//   OnOk     - reads its controls into what it edits, then calls DialogBase::OnOk.
//   OnSize   - when it lays out more than stretching across; call OptionPage::OnSize first.
#include <initializer_list>
#include <memory>
#include <vector>

#include "Shared/ui/DialogBase.h"
#include "Utils/options/ChoiceControl.h"

class OptionPage : public DialogBase {
 public:
  // The control ids that every page uses.
  static constexpr int kFirstLabel = 620;
  static constexpr int kSecondLabel = 621;
  static constexpr int kThirdLabel = 622;
  static constexpr int kFirstSpinner = 662;
  static constexpr int kSecondSpinner = 663;
  static constexpr int kThirdSpinner = 664;
  // The settings pages' bar: OK and Cancel.
  static constexpr int kSettingsMenuBar = 402;

  // Vertical places of the choices at 96 dpi, by position on the page.
  static int ChoiceTop(int position);

 protected:
  // stretched: the template's controls kept across the page on every resize.
  OptionPage(DialogSetup setup, std::initializer_list<int> stretched);

  // Makes a choice at position (0, 1, 2) with the texts of strings first to last and shown
  // selected. Null when it cannot be made.
  ChoiceControl* AddChoice(int listId, int spinnerId, int position, int first, int last, int shown);
  // The same at an explicit place (96 dpi).
  ChoiceControl* AddChoiceAt(int listId, int spinnerId, int top, int first, int last, int shown);
  void SetCheck(int id, bool checked) const;
  bool IsChecked(int id) const;

  void OnSize(int width, int height) override;

 private:
  std::vector<int> stretched_;
  std::vector<std::unique_ptr<ChoiceControl>> choices_;
};
