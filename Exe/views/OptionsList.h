// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list of the option pages: one row per page, each row's item data the string id of its label.
// Choosing a row opens its page through the host that holds the list.
#include <functional>

#include "Exe/views/OwnerDrawList.h"

class OptionsList : public OwnerDrawList {
 public:
  // Opens the page of row index; its result is the page's.
  using OpenPage = std::function<HRESULT(int index)>;

  explicit OptionsList(OpenPage open) : open_(std::move(open)) {}

  // The labels of the rows, in order: display, refresh, timelines, retweets, cache, muted.
  static constexpr int kRowLabels[] = {241, 242, 243, 245, 244, 1151};
  static constexpr int kRowCount = 6;
  // The row of the program's own page, the mutes; the others are the utils library's.
  static constexpr int kMutedRow = 5;

  // Inserts the rows with redrawing suspended and selects the first; E_FAIL when a row
  // cannot be inserted.
  HRESULT Fill();
  // Opens the page of row index and returns its result; an index outside the rows (-1: none
  // selected) does nothing and returns S_OK.
  HRESULT Open(int index);

  void ActivateItem(int index) override { Open(index); }
  HRESULT DrawItem(const DrawItemRecord& record) override;

 private:
  OpenPage open_;
};
