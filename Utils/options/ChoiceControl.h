// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One single-choice list of an option page, made at run time: a drop-down list on a Pocket PC; a
// one-row list box with a sideways spinner at its right edge elsewhere, so that a keypad steps
// through the choices. Its texts are a range of strings of the resource bundle, first id first.
//
// The controls are children of the page and go with its window; the object only names them.
#include "Platform/base/WindowHandle.h"

class ChoiceControl {
 public:
  struct Spec {
    int listId = 0;
    int spinnerId = 0;
    int top = 0;  // at 96 dpi
    int firstString = 0;
    int lastString = 0;
  };

  explicit ChoiceControl(Spec spec) : spec_(spec) {}
  ChoiceControl(const ChoiceControl&) = delete;
  ChoiceControl& operator=(const ChoiceControl&) = delete;

  // Creates the controls on page, fills them and selects shown (an index the list does not have
  // leaves it without a selection). False when a control cannot be made.
  bool Create(WindowHandle page, int shown);
  // The selected index, or -1.
  int Selection() const;
  // Stretches the list across the page and puts the spinner back at its right edge.
  void Stretch(WindowHandle page) const;
  WindowHandle list() const { return list_; }
  const Spec& spec() const { return spec_; }

 private:
  Spec spec_;
  WindowHandle list_ = nullptr;
  WindowHandle spinner_ = nullptr;
};
