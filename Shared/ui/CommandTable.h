// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands of one window or dialog: one row per command id, holding what the command does and
// how its menu item looks (enabled, checked, label). The window layer answers WM_COMMAND (menus,
// soft keys, buttons, accelerators, edit notifications) and WM_INITMENUPOPUP from the table, so a
// command is written once, in its row; menu items are found by id, never by position.
//
// User-interface thread only: rows are added while the window is made or initialised, and the
// table is read when a command or a menu pop-up arrives.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Platform/ui/Menu.h"

struct CommandRow {
  int id = 0;
  // Runs the command; code is the notification code (0 for menus and soft keys, the accelerator
  // code for keys, EN_CHANGE or STN_CLICKED for controls).
  std::function<void(int code)> run;
  // Whether the command may run now; empty: always. A command that may not run is greyed in its
  // menu and does nothing when its key or button sends it anyway.
  std::function<bool()> enabled = {};
  // Greys the item although the command still runs when a key or another thread sends it: its
  // handler says why it cannot be done (deleting another's status), or waits (the program's Exit
  // during a load). Empty: only enabled greys.
  std::function<bool()> greyed = {};
  // Whether its menu item carries a mark; empty: the mark is left as the menu file has it.
  std::function<bool()> checked = {};
  // The menu item's text; no function, or an empty text: the item keeps the text it has.
  std::function<std::u16string()> label = {};
  // The mark is a radio mark (one of a group of views) rather than a check mark.
  bool radio = false;
};

// A row's run for a control that acts on one of its notifications only (EN_CHANGE, STN_CLICKED).
std::function<void(int code)> onNotification(int code, std::function<void()> action);

class CommandTable {
 public:
  CommandTable() = default;
  CommandTable(std::initializer_list<CommandRow> rows);

  // Adds rows; a row whose id is already in the table replaces the old one, so a dialog can take
  // over a command its base provides (Cancel, say).
  void Add(std::initializer_list<CommandRow> rows);
  void Add(CommandRow row);
  const CommandRow* Find(int id) const;

  // Runs command id when the table holds it and it is enabled; false when the table has no row
  // for it.
  bool Run(int id, int code) const;
  // Brings every item of menu that has a row here up to date: enabled, mark and label.
  void UpdateMenu(ui::MenuHandle menu) const;

 private:
  std::vector<CommandRow> rows_;
};
