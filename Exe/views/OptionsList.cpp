// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/OptionsList.h"

#include "Platform/res/Resources.h"
#include "Shared/ui/WaitCursor.h"

HRESULT OptionsList::Fill() {
  WaitCursor wait;
  SetRedraw(false);
  HRESULT result = S_OK;
  for (int row = 0; row < kRowCount; ++row) {
    // The rows carry no text of their own; the label is drawn from the string id.
    if (InsertItem(row, u"", kRowLabels[row]) < 0) {
      result = E_FAIL;
      break;
    }
  }
  SetRedraw(true);
  if (SUCCEEDED(result)) SelectItem(0);
  return result;
}

HRESULT OptionsList::Open(int index) {
  if (index < 0 || index >= kRowCount || !open_) return S_OK;
  return open_(index);
}

HRESULT OptionsList::DrawItem(const DrawItemRecord& record) {
  const LParam label = GetItemRecord(record.itemId);
  if (label == 0) return E_FAIL;
  return DrawTextRow(record, res::string(static_cast<int>(label)));
}
