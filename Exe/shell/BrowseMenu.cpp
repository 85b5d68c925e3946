// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/shell/BrowseMenu.h"

#include <string>
#include <utility>

#include "Exe/net/ServiceClient.h"
#include "Exe/views/BrowsePromptDialog.h"
#include "Exe/views/BrowseTimelineDialog.h"
#include "Exe/views/GroupPickDialog.h"

BrowseMenu::BrowseMenu(const UserViewContext& context, std::function<WindowHandle()> owner)
    : context_(context), owner_(std::move(owner)) {}

BrowseChoices BrowseMenu::choices() const { return BrowseChoices(context_.client.userName()); }

void BrowseMenu::AddCommands(CommandTable& table, const std::function<bool()>& idle) {
  const auto entry = [this, idle](int id, TimelineKind kind) {
    return CommandRow{.id = id,
                      .run = [this, kind](int) { Open(kind); },
                      .enabled = [this, idle, kind] { return idle() && choices().answered(kind); }};
  };
  table.Add({entry(kPublic, TimelineKind::Public), entry(kNetwork, TimelineKind::Network),
             entry(kTags, TimelineKind::Tag), entry(kGroups, TimelineKind::Group),
             entry(kSearch, TimelineKind::Search)});
  for (std::size_t i = 0; i < BrowseChoices::kMaxPins; ++i) {
    table.Add(CommandRow{.id = kFirstPin + static_cast<int>(i),
                         .run = [this, i](int) { OpenPin(i); },
                         .enabled =
                             [this, idle, i] {
                               return idle() && i < shownPins_.size() &&
                                      choices().answered(shownPins_[i].kind);
                             }});
  }
}

void BrowseMenu::UpdatePins(ui::MenuHandle menu) {
  if (!menu || ui::menuItemState(menu, kTags, ui::MF_BYCOMMAND) < 0) return;
  for (std::size_t i = 0; i < BrowseChoices::kMaxPins; ++i) {
    ui::deleteMenuItem(menu, kFirstPin + static_cast<std::uint32_t>(i), ui::MF_BYCOMMAND);
  }
  shownPins_ = choices().pins();
  for (std::size_t i = 0; i < shownPins_.size(); ++i) {
    ui::insertMenuItem(menu, kTags, ui::MF_BYCOMMAND, kFirstPin + static_cast<int>(i),
                       BrowseTitle(shownPins_[i].kind, shownPins_[i].key));
  }
}

void BrowseMenu::Open(TimelineKind kind) {
  std::u16string key;
  // A group is picked from the server's list (where a name can still be typed); the other kinds
  // with keys are typed.
  if (kind == TimelineKind::Group) {
    if (PickGroup(context_.client, owner_(), key) != S_OK) return;
  } else if (hasTimelineKey(kind) && PromptTimelineKey(owner_(), kind, key) != S_OK) {
    return;
  }
  ShowBrowseTimeline(context_, owner_(), kind, key);
}

void BrowseMenu::OpenPin(std::size_t index) {
  if (index >= shownPins_.size()) return;
  // A copy: the dialog may unpin it, which the next opening of the menu shows.
  const BrowseChoices::Pin pin = shownPins_[index];
  ShowBrowseTimeline(context_, owner_(), pin.kind, pin.key);
}
