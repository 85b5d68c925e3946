// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/ui/CommandTable.h"

#include <algorithm>
#include <utility>

std::function<void(int code)> onNotification(int code, std::function<void()> action) {
  return [code, action = std::move(action)](int arrived) {
    if (arrived == code) action();
  };
}

CommandTable::CommandTable(std::initializer_list<CommandRow> rows) { Add(rows); }

void CommandTable::Add(std::initializer_list<CommandRow> rows) {
  for (const CommandRow& row : rows) Add(row);
}

void CommandTable::Add(CommandRow row) {
  auto same = std::find_if(rows_.begin(), rows_.end(),
                           [&](const CommandRow& held) { return held.id == row.id; });
  if (same != rows_.end()) {
    *same = std::move(row);
  } else {
    rows_.push_back(std::move(row));
  }
}

const CommandRow* CommandTable::Find(int id) const {
  auto found =
      std::find_if(rows_.begin(), rows_.end(), [&](const CommandRow& row) { return row.id == id; });
  return found == rows_.end() ? nullptr : &*found;
}

bool CommandTable::Run(int id, int code) const {
  const CommandRow* row = Find(id);
  if (!row) return false;
  if (row->run && (!row->enabled || row->enabled())) row->run(code);
  return true;
}

namespace {

void updateItem(ui::MenuHandle menu, const CommandRow& row) {
  const auto id = static_cast<std::uint32_t>(row.id);
  const std::u16string label = row.label ? row.label() : std::u16string();
  if (!label.empty()) ui::modifyMenuItem(menu, id, ui::MF_BYCOMMAND | ui::MF_STRING, row.id, label);
  if (row.enabled || row.greyed) {
    const bool grey = (row.enabled && !row.enabled()) || (row.greyed && row.greyed());
    ui::enableMenuItem(menu, id, ui::MF_BYCOMMAND | (grey ? ui::MF_GRAYED : ui::MF_ENABLED));
  }
  if (!row.checked) return;
  if (row.checked() && row.radio) {
    ui::checkMenuRadioItem(menu, id, id, id, ui::MF_BYCOMMAND);
  } else {
    ui::checkMenuItem(menu, id,
                      ui::MF_BYCOMMAND | (row.checked() ? ui::MF_CHECKED : ui::MF_UNCHECKED));
  }
}

}  // namespace

void CommandTable::UpdateMenu(ui::MenuHandle menu) const {
  if (!menu) return;
  for (const CommandRow& row : rows_) {
    if (ui::menuItemState(menu, static_cast<std::uint32_t>(row.id), ui::MF_BYCOMMAND) < 0) continue;
    updateItem(menu, row);
  }
}
