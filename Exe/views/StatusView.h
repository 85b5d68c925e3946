// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The full-screen view of one status or direct message: the author's picture, name, date and time,
// the posting application (or the other party of a message) and the text as HTML with its links
// and photo thumbnails. Its menu acts on the entry: reply, retweet and direct message close the
// view and hand the action back to the timeline list; favorite and delete are carried out here
// through the utils library; share, the author's profile and timeline, and the links open their
// dialogs over the view.
//
// A busy flag is set while a favorite, delete or profile action runs (each runs modal boxes or
// requests on the user-interface thread); it greys the menu and keeps a second action from
// starting from the menu, a key or a link meanwhile.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Exe/timeline/TimelineKind.h"
#include "Exe/views/PhotoService.h"
#include "Exe/views/StatusAction.h"
#include "Platform/base/Result.h"
#include "Platform/base/WindowHandle.h"
#include "Platform/ui/Handles.h"
#include "Shared/ui/DialogBase.h"

class MuteList;
class ServiceClient;
class StatusItem;
struct Settings;
struct UserViewContext;

// What the view needs of the window that opens it. Borrowed for the view's run.
struct StatusViewContext {
  ServiceClient& client;     // the signed-in user's name and password
  const Settings& settings;  // Caption, Skweezer
  // The profile of screenName over owner; choice receives what the user chose there (Reply or
  // DirectMessage hand the choice back to the list, anything else None). Empty: not available.
  std::function<HRESULT(WindowHandle owner, std::u16string_view screenName, StatusAction& choice)>
      showProfile = {};
  // The timeline of screenName over owner. Empty: not available.
  std::function<HRESULT(WindowHandle owner, std::u16string_view screenName)> showTimeline = {};
  // The thread of the status over owner. Empty: not available.
  std::function<HRESULT(WindowHandle owner, const std::shared_ptr<StatusItem>& status)>
      showConversation = {};
  // The account's mutes, for "Mute this program". Null: not available.
  MuteList* mutes = nullptr;
  // The timeline of a tag or group named in the text (kind Tag or Group, key without its mark)
  // over owner. Empty: not available.
  std::function<HRESULT(WindowHandle owner, TimelineKind kind, std::u16string_view key)>
      showBrowse = {};
};

class StatusView : public DialogBase {
 public:
  static constexpr int kTemplateId = 451;
  static constexpr int kStatusMenuBar = 405;
  static constexpr int kMessageMenuBar = 411;
  static constexpr int kAccelerators = 402;
  // Controls.
  static constexpr int kAvatarControl = 620;
  static constexpr int kNameControl = 621;
  static constexpr int kDateControl = 622;
  static constexpr int kInfoControl = 623;
  static constexpr int kHtmlControl = 660;
  // Commands.
  static constexpr int kReply = 502;
  static constexpr int kTimeline = 510;
  static constexpr int kProfile = 515;
  static constexpr int kRetweet = 519;
  static constexpr int kShare = 520;
  static constexpr int kFavorite = 522;
  static constexpr int kDelete = 524;
  static constexpr int kDirectMessage = 526;
  static constexpr int kConversation = 536;
  static constexpr int kMuteProgram = 552;
  // Strings.
  static constexpr int kDeleteQuestion = 162;
  static constexpr int kFromFormat = 198;
  static constexpr int kToFormat = 199;
  static constexpr int kFavoriteAdded = 206;
  static constexpr int kFavoriteRemoved = 207;
  static constexpr int kFailed = 226;
  static constexpr int kNotAvailable = 1060;
  static constexpr int kMarkFavorite = 234;
  static constexpr int kUnmarkFavorite = 235;
  static constexpr int kLinkRefused = 1042;
  static constexpr int kNotOwnStatus = 1043;

  // status is shared with its store and the list for the view's run; kind is that of its store.
  StatusView(std::shared_ptr<StatusItem> status, TimelineKind kind, StatusViewContext context);
  ~StatusView() override;

  // Runs the view modally over owner; IDOK or IDCANCEL, which callers need not read.
  std::intptr_t Run(WindowHandle owner) { return DialogBase::Run(owner); }
  // What the caller is to do now that the view is closed.
  StatusAction action() const { return action_; }
  bool busy() const { return busy_; }

 private:
  enum class UserMode { Timeline, Profile };

  bool OnInit() override;
  void AddCommands();
  void OnSize(int width, int height) override;
  bool OnMessage(MessageId message, WParam wParam, LParam lParam, LResult& result) override;
  bool StaticTextColour(int controlId, Colour& colour) const override;

  bool ShowAvatar();
  void ShowAuthorPicture();
  bool ShowText();
  std::u16string InfoLine() const;
  bool IsDirectMessage() const;
  bool MayDelete() const;
  void Close(StatusAction action);
  // Mutes the status's posting program and closes the view: the status leaves the list with it.
  void MuteProgram();
  bool MayMuteProgram() const;
  HRESULT ShowUser(std::u16string_view screenName, UserMode mode);
  HRESULT ToggleFavorite();
  HRESULT Delete();
  HRESULT Share();
  HRESULT ShowConversation();
  void OpenLink(std::u16string_view target);
  HRESULT ShowBrowse(TimelineKind kind, std::u16string_view key);
  void ShowFailure();
  std::u16string userName() const;
  std::u16string password() const;

  std::shared_ptr<StatusItem> status_;
  TimelineKind kind_;
  StatusViewContext context_;
  PhotoSite photos_;
  WindowHandle html_ = nullptr;
  ui::Bitmap avatar_;
  bool busy_ = false;
  StatusAction action_ = StatusAction::None;
};

// Runs the view for status (from a timeline of kind) over owner, with the profile and user
// timeline dialogs of context for the author and mentioned users; what the user chose.
StatusAction ShowStatusView(const UserViewContext& context, WindowHandle owner,
                            const std::shared_ptr<StatusItem>& status, TimelineKind kind);
