// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/options/ChoiceControl.h"

#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/Window.h"
#include "Shared/ui/DialogHelpers.h"
#include "Shared/ui/Layout.h"

namespace {

// The list box shows one row at a time. The drop-down list is one line tall as well: this window
// layer opens its choices in a pop-up of their own, so the height of the open list is not part of
// the control.
constexpr int kListBoxHeight = 30;
constexpr int kDropDownHeight = 24;

}  // namespace

bool ChoiceControl::Create(WindowHandle page, int shown) {
  const bool pocketPC = IsPocketPC();
  const Rect rect{0, ScaleY(spec_.top), 0,
                  ScaleY(spec_.top) + ScaleY(pocketPC ? kDropDownHeight : kListBoxHeight)};
  if (pocketPC) {
    list_ =
        ui::createControl(page, ui::ControlKind::ComboBox, spec_.listId, rect, ui::kStyleVScroll);
  } else {
    list_ = ui::createControl(page, ui::ControlKind::ListBox, spec_.listId, rect,
                              ui::kStyleVScroll | ui::kStyleNotify);
  }
  if (!list_) return false;
  if (!pocketPC) {
    spinner_ = ui::createControl(page, ui::ControlKind::UpDown, spec_.spinnerId, rect,
                                 ui::kStyleWrap | ui::kStyleHorizontal);
    if (!spinner_) return false;
    ui::updown::setBuddy(spinner_, list_);
  }
  for (int id = spec_.firstString; id <= spec_.lastString; ++id) {
    if (ui::choice::add(list_, res::string(id)) < 0) return false;
  }
  ui::choice::setSelection(list_, shown);
  return true;
}

int ChoiceControl::Selection() const { return ui::choice::selection(list_); }

void ChoiceControl::Stretch(WindowHandle page) const {
  StretchAcross(page, {spec_.listId});
  if (spinner_) ui::updown::setBuddy(spinner_, list_);
}
