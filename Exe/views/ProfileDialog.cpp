// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/ProfileDialog.h"

#include <string>

#include "Exe/binding/UtilsBinding.h"
#include "Exe/net/ProfileLoad.h"
#include "Exe/net/ServiceClient.h"
#include "Exe/timeline/DateTexts.h"
#include "Exe/timeline/MuteList.h"
#include "Exe/timeline/PositionText.h"
#include "Exe/timeline/UserProfile.h"
#include "Exe/views/AvatarList.h"
#include "Exe/views/RefusalText.h"
#include "Exe/views/UserListDialog.h"
#include "Exe/views/UserTimelineDialog.h"
#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/Window.h"
#include "Shared/settings/Settings.h"
#include "Shared/ui/DialogHelpers.h"
#include "Shared/ui/Layout.h"
#include "Shared/ui/WaitCursor.h"
#include "Shared/ui/DoneNote.h"

namespace {

constexpr int kFailedText = 226;
constexpr int kCountsText = 154;
constexpr int kJoinedText = 256;
constexpr int kFollowText = 232;
constexpr int kUnfollowText = 233;
constexpr int kFollowedText = 158;
constexpr int kUnfollowedText = 159;
constexpr int kFollowQuestion = 160;
constexpr int kUnfollowQuestion = 161;
constexpr int kNoSuchUser = 1101;
constexpr int kMuteText = 1141;
constexpr int kUnmuteText = 1142;
constexpr int kBlockText = 1143;
constexpr int kUnblockText = 1144;
constexpr int kBlockQuestion = 1145;
constexpr int kUnblockQuestion = 1146;
constexpr int kBlockedText = 1147;
constexpr int kUnblockedText = 1148;
constexpr int kCannotBlock = 1149;
constexpr int kDefaultPicture = 900;
constexpr Colour kWebAddressColour = rgb(0, 0, 255);

// Turns an absent text into an empty one, so that its characters can be handed on as a plain
// pointer.
std::u16string textOr(const std::optional<std::u16string>& text) { return text.value_or(u""); }

// Why a profile could not be loaded: a user the server does not know (404) is named with the
// server's words; another refusal is the server's text; without one, the general failure.
std::u16string loadFailureText(std::u16string_view screenName) {
  const std::optional<ServerRefusal> refusal = server_refusal::last();
  if (refusal && refusal->status == u"404") {
    return text::formatted(res::string(kNoSuchUser), {screenName, refusal->text});
  }
  return refusalText(refusal, kFailedText);
}

}  // namespace

ProfileDialog::ProfileDialog(const UserViewContext& context, const UserProfile& profile)
    : DialogBase({.templateId = kTemplateId, .menuBarId = kMenuBarId}),
      context_(context),
      profile_(profile),
      followState_(profile.followState()),
      blocking_(profile.blocking()) {
  AddCommands();
}

void ProfileDialog::AddCommands() {
  const auto close = [this](ProfileAction action) {
    action_ = action;
    End(IDOK);
  };
  const auto showPicture = [this](int) {
    const std::u16string screenName = profile_.screenName();
    UtilsBinding::ShowProfileImage(window(), screenName.c_str());
  };
  const auto showUsers = [this](bool friends) {
    showUserList(context_, window(), profile_, friends);
  };
  commands().Add({
      {.id = kMention,
       .run = [close](int) { close(ProfileAction::Mention); },
       .label = [this] { return u"@" + profile_.screenName(); }},
      {.id = kDirectMessage,
       .run = [close](int) { close(ProfileAction::DirectMessage); },
       .greyed = [this] { return IsSignedInUser(); }},
      {.id = kFollow,
       .run = [this](int) { SetFollowing(); },
       .greyed = [this] { return followState_ == FollowState::Undetermined; },
       .label =
           [this] {
             const bool following = followState_ == FollowState::Following;
             return res::string(following ? kUnfollowText : kFollowText);
           }},
      {kTimeline, [this](int) { UserTimelineDialog(context_, profile_).Run(window()); }},
      {kPicture,
       [showPicture](int code) {
         if (code == STN_CLICKED) showPicture(code);
       }},
      {kLargePicture, showPicture},
      {kMap, [this](int) { ShowMap(); }, [this] { return !profile_.location().empty(); }},
      {.id = kMute,
       .run = [this](int) { ToggleMute(); },
       .greyed = [this] { return IsSignedInUser() || !context_.host.Mutes(); },
       .label =
           [this] {
             MuteList* mutes = context_.host.Mutes();
             const bool muted = mutes && mutes->Contains(MuteKind::User, profile_.screenName());
             return MenuLabel(muted ? kUnmuteText : kMuteText);
           }},
      {.id = kBlock,
       .run = [this](int) { SetBlocking(); },
       .greyed = [this] { return IsSignedInUser(); },
       .label = [this] { return MenuLabel(blocking_ ? kUnblockText : kBlockText); }},
      {kFollowers, [showUsers](int) { showUsers(false); }},
      {kFriends, [showUsers](int) { showUsers(true); }},
  });
}

void ProfileDialog::ShowMap() {
  const std::u16string location = profile_.location();
  UtilsBinding::ShowLocationMap(window(), location.c_str());
}

ProfileDialog::~ProfileDialog() = default;

bool ProfileDialog::OnInit() {
  const WindowHandle dialog = window();
  if (FAILED(SetFontOn(dialog, context_.settings.TitleFont, {kName, kCounts}))) return false;
  if (!ShowPicture()) return false;
  const std::u16string joined = dateText(profile_.createdAt(), 0);
  const std::u16string counts =
      text::formatted(res::pluralString(kCountsText, profile_.followersCount()),
                      {profile_.followersCount(), profile_.friendsCount()});
  const std::u16string name = profile_.name();
  // A position reads as one; the map command shows it on the map.
  const std::u16string location = PositionText(profile_.location()).value_or(profile_.location());
  const bool shown =
      ui::setText(dialog, name) && ui::setText(Control(kName), name) &&
      ui::setText(Control(kScreenName), profile_.screenName()) &&
      ui::setText(Control(kLocation), location) &&
      ui::setText(Control(kWebAddress), profile_.url()) &&
      ui::setText(Control(kDescription), profile_.description()) &&
      ui::setText(Control(kJoined), text::formatted(res::string(kJoinedText), {joined.c_str()})) &&
      ui::setText(Control(kCounts), counts);
  return shown;
}

// The cached picture, or the default one when there is none or it does not decode, with its
// corners rounded as in the lists. The picture control keeps its own copy, so the bitmaps go at
// once.
bool ProfileDialog::ShowPicture() {
  const int side = AvatarList::AvatarSide();
  ui::Bitmap picture;
  const std::u16string path = profile_.avatarPath();
  if (path.empty() || FAILED(AvatarList::makeAvatarBitmap(path, picture))) {
    picture.reset(ui::loadImageResource(kDefaultPicture, side, side));
  }
  if (!picture) return false;
  ui::Bitmap rounded(ui::roundedCopy(picture.get(), side, AvatarList::CornerSize()));
  picture.reset();
  if (!rounded) return false;
  ui::picture::setImage(Control(kPicture), rounded.get());
  return true;
}

// The new width and height are not needed, since the helpers work from the dialog itself. The
// description is the one control that grows in both directions.
void ProfileDialog::OnSize(int, int) {
  const WindowHandle dialog = window();
  StretchAcross(dialog, {kCounts, kJoined, kWebAddress, kDescription});
  StretchToBottom(dialog, kDescription);
  StretchToRightMargin(dialog, {kName, kScreenName, kLocation});
}

bool ProfileDialog::StaticTextColour(int controlId, Colour& colour) const {
  if (controlId == kName) {
    colour = ui::systemColour(ui::COLOR_ACTIVECAPTION);
  } else if (controlId == kJoined || controlId == kScreenName) {
    colour = ui::systemColour(ui::COLOR_GRAYTEXT);
  } else if (controlId == kWebAddress) {
    colour = kWebAddressColour;
  } else {
    // Leaves colour untouched, so the caller must look at the result before using it.
    return false;
  }
  return true;
}

bool ProfileDialog::IsSignedInUser() const {
  const std::optional<std::u16string> self = context_.client.userName();
  // Without a signed-in name the answer is false, which leaves the direct message command enabled.
  return self && text::equalsIgnoreCase(*self, profile_.screenName());
}

// On a phone a followed user's dialog closes; on a desktop it stays with the new state. A failed
// change leaves what was loaded.
void ProfileDialog::SetFollowing() {
  const FollowState state = followState_;
  if (state == FollowState::Undetermined) {
    Warn(kFailedText);
    return;
  }
  const bool follow = state == FollowState::NotFollowing;
  const std::u16string name = profile_.name();
  const std::u16string question =
      text::formatted(res::string(follow ? kFollowQuestion : kUnfollowQuestion), {name.c_str()});
  if (ui::messageBox(window(), question, context_.settings.Caption,
                     ui::MB_YESNO | ui::MB_ICONQUESTION) != IDYES) {
    return;
  }
  const std::u16string user = textOr(context_.client.userName());
  const std::u16string password = textOr(context_.client.password());
  const std::u16string screenName = profile_.screenName();
  const HRESULT result = UtilsBinding::SetFriendship(user.c_str(), password.c_str(),
                                                     screenName.c_str(), follow ? 1 : 0);
  if (FAILED(result)) {
    ui::messageBox(window(), refusalText(libraryRefusal(), kFailedText), context_.settings.Caption,
                   ui::MB_OK | ui::MB_ICONWARNING);
    return;
  }
  const std::u16string done =
      text::formatted(res::string(follow ? kFollowedText : kUnfollowedText), {name.c_str()});
  TellDone(window(), done, context_.settings.Caption);
  // On a desktop the profile stays open, showing the new state; on a phone it closes after the box.
  if (ui::isPhoneScreen()) {
    End(IDOK);
  } else {
    followState_ = follow ? FollowState::Following : FollowState::NotFollowing;
  }
}

std::u16string ProfileDialog::MenuLabel(int stringId) const {
  const std::u16string screenName = profile_.screenName();
  return text::formatted(res::string(stringId), {screenName.c_str()});
}

// The dialog stays open: a mute is undone from the same menu.
void ProfileDialog::ToggleMute() {
  MuteList* mutes = context_.host.Mutes();
  if (!mutes) return;
  const std::u16string screenName = profile_.screenName();
  const HRESULT result = mutes->Contains(MuteKind::User, screenName)
                             ? mutes->Remove(MuteKind::User, screenName)
                             : mutes->Add(MuteKind::User, screenName);
  if (FAILED(result)) Warn(kFailedText);
}

// A server without blocks does not know the request (404), which says so rather than "failed".
void ProfileDialog::SetBlocking() {
  const bool block = !blocking_;
  const std::u16string name = profile_.name();
  const std::u16string question =
      text::formatted(res::string(block ? kBlockQuestion : kUnblockQuestion), {name.c_str()});
  if (ui::messageBox(window(), question, context_.settings.Caption,
                     ui::MB_YESNO | ui::MB_ICONQUESTION) != IDYES) {
    return;
  }
  server_refusal::clear();
  HRESULT result = S_OK;
  {
    WaitCursor wait;
    result = context_.client.setBlock(profile_.screenName(), block);
  }
  if (FAILED(result)) {
    const std::optional<ServerRefusal> refusal = server_refusal::last();
    const std::u16string why = refusal && refusal->status == u"404"
                                   ? std::u16string(res::string(kCannotBlock))
                                   : refusalText(refusal, kFailedText);
    ui::messageBox(window(), why, context_.settings.Caption, ui::MB_OK | ui::MB_ICONWARNING);
    return;
  }
  blocking_ = block;
  context_.host.BlocksChanged();
  const std::u16string done =
      text::formatted(res::string(block ? kBlockedText : kUnblockedText), {name.c_str()});
  TellDone(window(), done, context_.settings.Caption);
}

void ProfileDialog::Warn(int stringId) {
  ui::messageBox(window(), res::string(stringId), context_.settings.Caption,
                 ui::MB_OK | ui::MB_ICONWARNING);
}

HRESULT showProfile(const UserViewContext& context, WindowHandle owner, UserProfile& profile,
                    ProfileAction& outAction) {
  outAction = ProfileAction::None;
  server_refusal::clear();  // only this load's refusal may be reported
  HRESULT result = owner ? S_OK : E_INVALIDARG;
  if (SUCCEEDED(result)) {
    WaitCursor wait;
    result = loadProfile(context.client, profile);
  }
  if (FAILED(result)) {
    ui::messageBox(owner, loadFailureText(profile.screenName()), context.settings.Caption,
                   ui::MB_OK | ui::MB_ICONINFORMATION);
    return result;
  }
  ProfileDialog dialog(context, profile);
  if (dialog.Run(owner) < 0) return E_FAIL;
  outAction = dialog.action();
  return S_OK;
}
