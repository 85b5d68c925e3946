// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The profile of one user: picture, names, location, web address, description, account date and
// counts. From its menu the user mentions the user or writes them a direct message (handed back to
// the caller as the action), follows or unfollows them, and opens their timeline, friends,
// followers, large picture or location map.
#include <cstdint>

#include "Exe/timeline/UserProfile.h"
#include "Exe/views/UserViewContext.h"
#include "Platform/base/Result.h"
#include "Platform/base/WindowHandle.h"
#include "Platform/ui/DeviceContext.h"
#include "Shared/ui/DialogBase.h"


// What the user chose in the profile for the caller to carry out.
enum class ProfileAction : std::int32_t { None = 0, Mention = 1, DirectMessage = 3 };

class ProfileDialog : public DialogBase {
 public:
  static constexpr int kTemplateId = 453;
  static constexpr int kMenuBarId = 406;
  // Controls.
  static constexpr int kPicture = 620;
  static constexpr int kName = 621;
  static constexpr int kScreenName = 651;
  static constexpr int kLocation = 655;
  static constexpr int kWebAddress = 673;
  static constexpr int kDescription = 624;
  static constexpr int kJoined = 623;
  static constexpr int kCounts = 622;
  // Commands.
  static constexpr int kMention = 502;
  static constexpr int kFollow = 514;
  static constexpr int kTimeline = 515;
  static constexpr int kLargePicture = 516;
  static constexpr int kDirectMessage = 526;
  static constexpr int kMap = 528;
  static constexpr int kFollowers = 532;
  static constexpr int kFriends = 533;
  static constexpr int kMute = 550;
  static constexpr int kBlock = 551;

  // profile: loaded (loadProfile); borrowed for the dialog's run.
  ProfileDialog(const UserViewContext& context, const UserProfile& profile);
  ~ProfileDialog() override;

  std::intptr_t Run(WindowHandle owner) { return DialogBase::Run(owner); }
  ProfileAction action() const { return action_; }

 private:
  bool OnInit() override;
  void AddCommands();
  void ShowMap();
  void OnSize(int width, int height) override;
  bool StaticTextColour(int controlId, Colour& colour) const override;
  bool ShowPicture();
  void SetFollowing();
  void ToggleMute();
  void SetBlocking();
  std::u16string MenuLabel(int stringId) const;
  bool IsSignedInUser() const;
  void Warn(int stringId);

  UserViewContext context_;
  const UserProfile& profile_;
  // Whether the user follows this one: as loaded, then as changed while the dialog is open.
  FollowState followState_;
  ProfileAction action_ = ProfileAction::None;
  // Set by a block or unblock here; the answer's state is not read again.
  bool blocking_ = false;
};

// Loads profile (its screen name set) with the wait cursor up and, when that works, shows it over
// owner; outAction receives what the user chose. Without an owner or when the profile cannot be
// loaded the user is told so and the failure is returned, with no dialog.
HRESULT showProfile(const UserViewContext& context, WindowHandle owner, UserProfile& profile,
                    ProfileAction& outAction);
