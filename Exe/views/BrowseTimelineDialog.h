// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A public, network, tag, group or search timeline in a timeline dialog. Its menu refreshes it,
// joins or leaves the group of a group timeline (told in passing; the title tells when the user is
// a member), and pins a tag, group or search to the Browse menu of the signed-in account or
// removes it from there. A load that finds the server without this kind of timeline says so (the list does) and marks the
// kind for the account, so that its Browse entry is greyed from then on.
#include <optional>
#include <string>

#include "Exe/views/BrowseChoices.h"
#include "Exe/views/TimelineDialog.h"

class BrowseTimelineDialog final : public TimelineDialog {
 public:
  static constexpr int kMenuBarId = 419;
  static constexpr int kJoin = 565;
  static constexpr int kLeave = 566;
  static constexpr int kPin = 567;
  static constexpr int kUnpin = 568;
  static constexpr int kPublicTitle = 1172;
  static constexpr int kNetworkTitle = 1173;
  static constexpr int kSearchTitle = 1180;
  static constexpr int kMemberTitle = 1181;
  static constexpr int kPinsFull = 1186;

  // key: as typed or tapped, for the kinds with keys (Exe/timeline/TimelineKey.h).
  BrowseTimelineDialog(const UserViewContext& context, TimelineKind kind, std::u16string key);
  ~BrowseTimelineDialog() override { StopList(); }

  // The title the dialog shows: "#tag", "!group", "Search: words", or the kind's name.
  std::u16string Title();
  // Runs the dialog over owner; afterwards, a kind the server turned out not to have is marked
  // for the account.
  std::intptr_t Run(WindowHandle owner);
  std::optional<bool> member() const { return member_; }

 private:
  bool OnInit() override;
  void AddCommands();
  bool IsGroup() { return store().kind() == TimelineKind::Group; }
  bool Pinnable() { return hasTimelineKey(store().kind()); }
  BrowseChoices::Pin AsPin();
  void ChangeMembership(bool join);
  void SetPinned(bool pin);
  void ShowTitle();
  // The group's name as shown: "!" and the key.
  std::u16string GroupName();

  std::u16string typedKey_;
  BrowseChoices choices_;
  std::optional<bool> member_;  // of a group: none until the server told
};

// How a browse timeline is named in its title and the Browse menu: "#tag", "!group",
// "Search: words", or the kind's name.
std::u16string BrowseTitle(TimelineKind kind, std::u16string_view key);

// Runs the timeline of kind (and key) over owner. E_INVALIDARG for a key the kind does not take.
HRESULT ShowBrowseTimeline(const UserViewContext& context, WindowHandle owner, TimelineKind kind,
                           std::u16string_view key);
