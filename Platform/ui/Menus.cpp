// SPDX-License-Identifier: GPL-3.0-or-later
// Pop-up menu items, by command (searching sub-menus) or by position.
#include "Platform/ui/Menu.h"
#include "Platform/ui/WindowRecord.h"

namespace ui {
namespace {

using detail::MenuItem;

// A menu paired with an index into its items, where a null menu means nothing was found. The
// pointer from item() goes straight into the menu's items, so it must not be kept across an
// insertion or removal.
struct Place {
  MenuObject* menu = nullptr;
  int position = -1;
  MenuItem* item() const { return menu ? &menu->items[position] : nullptr; }
};

// Searches depth first, in display order, so the first of several items with the same id wins. An
// item that opens a sub-menu is never a match itself, only its contents are searched. The result
// names the menu that directly holds the item, which may be nested below the one passed in; menu
// must not be null.
Place findCommand(MenuObject* menu, int command) {
  for (int position = 0; position < static_cast<int>(menu->items.size()); ++position) {
    MenuItem& item = menu->items[position];
    if (!item.separator && !item.sub && item.id == command) return Place{menu, position};
    if (item.sub) {
      Place inner = findCommand(item.sub.get(), command);
      if (inner.menu) return inner;
    }
  }
  return Place{};
}

Place find(MenuHandle menu, std::uint32_t item, std::uint32_t flags) {
  if (!menu) return Place{};
  if (flags & MF_BYPOSITION) {
    const int position = static_cast<int>(item);
    // Only existing items qualify: with three items, 0 to 2 pass, while 3 and 0xFFFFFFFF (which
    // turns into -1) are refused.
    if (position < 0 || position >= static_cast<int>(menu->items.size())) return Place{};
    return Place{menu, position};
  }
  return findCommand(menu, static_cast<int>(item));
}

// Builds an item without a sub-menu. A separator gets id -1 whatever command says, and MF_GRAYED
// and MF_DISABLED end in the same grayed state.
MenuItem itemFrom(std::uint32_t flags, int command, std::u16string_view text) {
  MenuItem item;
  item.separator = flags & MF_SEPARATOR;
  item.id = item.separator ? -1 : command;
  item.text = std::u16string(text);
  item.grayed = flags & (MF_GRAYED | MF_DISABLED);
  item.checked = flags & MF_CHECKED;
  return item;
}

}  // namespace

int menuItemCount(MenuHandle menu) {
  return detail::onUi([&] { return menu ? static_cast<int>(menu->items.size()) : -1; });
}

int menuItemId(MenuHandle menu, int position) {
  return detail::onUi([&] {
    MenuItem* item = find(menu, static_cast<std::uint32_t>(position), MF_BYPOSITION).item();
    // Separators and sub-menu items answer -1, just as a missing position does.
    return item && !item->separator && !item->sub ? item->id : -1;
  });
}

MenuHandle subMenu(MenuHandle menu, int position) {
  return detail::onUi([&]() -> MenuHandle {
    MenuItem* item = find(menu, static_cast<std::uint32_t>(position), MF_BYPOSITION).item();
    return item ? item->sub.get() : nullptr;
  });
}

std::u16string menuItemText(MenuHandle menu, std::uint32_t item, std::uint32_t flags) {
  return detail::onUi([&]() -> std::u16string {
    MenuItem* found = find(menu, item, flags).item();
    return found ? found->text : std::u16string();
  });
}

int menuItemState(MenuHandle menu, std::uint32_t item, std::uint32_t flags) {
  return detail::onUi([&] {
    MenuItem* found = find(menu, item, flags).item();
    if (!found) return -1;
    return static_cast<int>((found->grayed ? MF_GRAYED : 0) | (found->checked ? MF_CHECKED : 0) |
                            (found->radio ? kMenuRadioCheck : 0) |
                            (found->separator ? MF_SEPARATOR : 0) | (found->sub ? MF_POPUP : 0));
  });
}

bool enableMenuItem(MenuHandle menu, std::uint32_t item, std::uint32_t flags) {
  return detail::onUi([&] {
    MenuItem* found = find(menu, item, flags).item();
    // Flags with neither bit set enable the item again.
    if (found) found->grayed = flags & (MF_GRAYED | MF_DISABLED);
    return found != nullptr;
  });
}

bool checkMenuItem(MenuHandle menu, std::uint32_t item, std::uint32_t flags) {
  return detail::onUi([&] {
    MenuItem* found = find(menu, item, flags).item();
    if (found) {
      found->checked = flags & MF_CHECKED;
      // A plain check or uncheck also ends a radio mark, so menuItemState stops reporting
      // kMenuRadioCheck.
      found->radio = false;
    }
    return found != nullptr;
  });
}

bool checkMenuRadioItem(MenuHandle menu, std::uint32_t first, std::uint32_t last,
                        std::uint32_t check, std::uint32_t flags) {
  return detail::onUi([&] {
    Place chosen = find(menu, check, flags);
    if (!chosen.menu) return false;
    // The group is first..last in the menu that holds the chosen item.
    const Place from = find(menu, first, flags);
    const Place to = find(menu, last, flags);
    // By command, the three lookups can land in different sub-menus, and positions from different
    // menus cannot form one range.
    if (from.menu != chosen.menu || to.menu != chosen.menu) return false;
    for (int position = from.position; position <= to.position; ++position) {
      MenuItem& item = chosen.menu->items[position];
      // With positions 2 to 4 and 3 chosen, item 3 gets both marks while 2 and 4 lose both.
      item.checked = item.radio = (position == chosen.position);
    }
    return true;
  });
}

bool deleteMenuItem(MenuHandle menu, std::uint32_t item, std::uint32_t flags) {
  return detail::onUi([&] {
    Place found = find(menu, item, flags);
    if (!found.menu) return false;
    found.menu->items.erase(found.menu->items.begin() + found.position);
    return true;
  });
}

bool insertMenuItem(MenuHandle menu, std::uint32_t item, std::uint32_t flags, int command,
                    std::u16string_view text) {
  return detail::onUi([&] {
    if (!menu) return false;
    Place at;
    // Position -1 appends. The position just past the last item does the same and is handled apart
    // too, because find accepts only existing items.
    if ((flags & MF_BYPOSITION) && static_cast<int>(item) == -1) {
      at = Place{menu, static_cast<int>(menu->items.size())};
    } else if ((flags & MF_BYPOSITION) &&
               static_cast<int>(item) == static_cast<int>(menu->items.size())) {
      at = Place{menu, static_cast<int>(item)};
    } else {
      at = find(menu, item, flags);
    }
    if (!at.menu) return false;
    // The new item goes in front of the one found, in whichever menu holds it: inserting at
    // position 1 moves the old item 1 to 2.
    at.menu->items.insert(at.menu->items.begin() + at.position, itemFrom(flags, command, text));
    return true;
  });
}

bool modifyMenuItem(MenuHandle menu, std::uint32_t item, std::uint32_t flags, int command,
                    std::u16string_view text) {
  return detail::onUi([&] {
    MenuItem* found = find(menu, item, flags).item();
    // The assignment below replaces the whole item, sub-menu included, so an item that opens one
    // is refused. Only a lookup by position can reach such an item.
    if (!found || found->sub) return false;
    *found = itemFrom(flags, command, text);
    return true;
  });
}

}  // namespace ui
