// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/options/OptionPage.h"

#include "Platform/ui/Controls.h"
#include "Platform/ui/Window.h"
#include "Shared/ui/DialogHelpers.h"
#include "Shared/ui/Layout.h"

OptionPage::OptionPage(DialogSetup setup, std::initializer_list<int> stretched)
    : DialogBase(std::move(setup)), stretched_(stretched) {}

int OptionPage::ChoiceTop(int position) {
  // The list box with its spinner is a little taller than the drop-down list, so the lower
  // choices sit a little lower on a keypad phone.
  const bool pocketPC = IsPocketPC();
  // The second choice is 46 units below the first on a Pocket PC (27 to 73) and 49 elsewhere (27
  // to 76). Position 0 takes the default.
  switch (position) {
    case 1:
      return pocketPC ? 73 : 76;
    case 2:
      return pocketPC ? 119 : 126;
    default:
      return 27;
  }
}

ChoiceControl* OptionPage::AddChoice(int listId, int spinnerId, int position, int first, int last,
                                     int shown) {
  return AddChoiceAt(listId, spinnerId, ChoiceTop(position), first, last, shown);
}

ChoiceControl* OptionPage::AddChoiceAt(int listId, int spinnerId, int top, int first, int last,
                                       int shown) {
  auto choice = std::make_unique<ChoiceControl>(ChoiceControl::Spec{.listId = listId,
                                                                    .spinnerId = spinnerId,
                                                                    .top = top,
                                                                    .firstString = first,
                                                                    .lastString = last});
  // A choice that fails part way is not kept; controls it already made go with the page's window.
  if (!choice->Create(window(), shown)) return nullptr;
  choices_.push_back(std::move(choice));
  // The page owns the choice. The pointer stays valid when choices_ grows, because the vector
  // moves only the unique_ptr.
  return choices_.back().get();
}

void OptionPage::SetCheck(int id, bool checked) const {
  ui::button::setCheck(Control(id), checked);
}

bool OptionPage::IsChecked(int id) const { return ui::button::isChecked(Control(id)); }

void OptionPage::OnSize(int, int) {
  const WindowHandle page = window();
  for (int id : stretched_) {
    // An id without a control on this page is skipped.
    if (Control(id)) StretchAcross(page, {id});
  }
  for (const auto& choice : choices_) choice->Stretch(page);
}
