// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one top-level window and the owner of what lives for the whole run: the settings,
// the five timeline stores, the timeline list that shows one of them, the soft-key bar and the
// media player watcher. It turns commands into actions, signs in and switches accounts, and is the
// one place that opens the compose dialogs of the utils library, whoever asks for them.
//
// User-interface thread only, except ArmWakeUp (also the refresh workers).
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "Exe/net/FollowerWatch.h"
#include "Exe/net/ServiceClient.h"
#include "Exe/shell/BrowseMenu.h"
#include "Exe/shell/NowPlayingDelay.h"
#include "Exe/shell/OutboxRetry.h"
#include "Exe/timeline/MuteList.h"
#include "Exe/shell/TimedRefresh.h"
#include "Exe/timeline/TimelineStore.h"
#include "Exe/views/TimelineList.h"
#include "Exe/views/TimelineListHost.h"
#include "Exe/views/UserViewContext.h"
#include "Platform/registry/Watch.h"
#include "Platform/shell/WakeScheduler.h"
#include "Platform/ui/Handles.h"
#include "Platform/ui/Menu.h"
#include "Shared/settings/Settings.h"
#include "Shared/ui/WindowBase.h"

class MainWindow : public WindowBase, public TimelineListHost {
 public:
  static constexpr int kMenuBarId = 401;
  static constexpr int kAcceleratorsId = 400;
  static constexpr int kTitleString = 150;
  static constexpr int kRoamingNotice = 228;
  // Commands of the menu bar.
  static constexpr int kAbout = 500;
  static constexpr int kExit = 501;
  static constexpr int kLeftSoftKey = 502;
  static constexpr int kOpenMenuLink = 503;
  static constexpr int kFriendsView = 504;
  static constexpr int kMentionsView = 505;
  static constexpr int kMessagesView = 506;
  static constexpr int kFavoritesView = 507;
  static constexpr int kOptions = 509;
  static constexpr int kUpdatePage = 510;
  static constexpr int kTellAFriend = 511;
  static constexpr int kSwitchAccount = 512;
  static constexpr int kFeedback = 513;
  static constexpr int kGoToUser = 515;
  static constexpr int kRefresh = 521;
  static constexpr int kNowPlaying = 523;
  static constexpr int kMyProfile = 531;
  static constexpr int kOutbox = 540;
  // The line under the list that tells how many posts wait in the outbox.
  static constexpr int kOutboxLine = 651;
  // Notes of the sign-in prompt after its load met no service at the address given.
  static constexpr int kNoServiceThere = 1243;
  static constexpr int kNoServiceAtPath = 1244;
  static constexpr int kNotThisService = 1245;
  static constexpr int kMarkAllRead = 545;
  // The title with the shown timeline, and a timeline's name with its unread count.
  static constexpr int kTitleWithTimeline = 1132;
  static constexpr int kNameWithUnread = 1133;
  // The media player's title changed.
  static constexpr MessageId kNowPlayingChanged = WM_USER + 2;
  // A one-time hint to show (its string id in wParam), posted by a worker that must not wait for
  // the user's answer.
  static constexpr MessageId kShowHint = WM_USER + 3;

  // Both borrowed; they must outlive the window object.
  MainWindow(ServiceClient& client, shell::WakeScheduler& scheduler);
  ~MainWindow() override;

  Settings& settings() { return settings_; }
  ServiceClient& client() { return client_; }
  TimelineList& list() { return list_; }
  OutboxRetry& outbox() { return outbox_; }
  WindowHandle menuBar() const { return menuBar_.get(); }
  bool nowPlayingOn() const { return nowPlaying_ != 0; }

  // Set once at start-up: the quoted program path armed for the timed start, and the message a
  // timed start sends.
  HRESULT SetLaunchPath(std::u16string_view launchPath);
  void SetWakeUpMessage(MessageId message) { wakeUpMessage_ = message; }
  // Creates the window with its bar and list; E_FAIL when no window results.
  HRESULT Create();
  // Whether start-up should tell the user that background checks are off while roaming.
  bool ShowRoamingNotice() const { return refresh_.ShowRoamingNotice(); }
  // Waits until no worker of the list runs any more, serving what they ask of this thread.
  void WaitForWorkers();

  HRESULT SignIn(const char16_t* userName, const char16_t* password);
  // refused: the service has just refused these credentials, and the prompt says so; note: what
  // the last sign-in load met at the server's address instead, shown in the prompt. The address
  // the prompt gives is put in force before the sign-in, and that sign-in's first load checks it.
  HRESULT AskSignIn(const char16_t* userName, const char16_t* password, bool refused = false,
                    std::u16string_view note = {});
  HRESULT SwitchAccount();
  void UseServer(std::u16string_view server);
  // command: 504 to 507.
  HRESULT ShowView(int command);
  HRESULT ToggleNowPlaying();
  // Command 500: the About box; S_OK when it closed with OK.
  HRESULT ShowAbout();
  // Command 509: the options list, with the timed refresh held off while it is open and armed
  // again afterwards, so that a changed interval takes effect.
  HRESULT ShowOptions();
  // Command 510: the update page in the browser, with the program left running. The result of
  // opening it.
  HRESULT OpenUpdatePage();
  HRESULT GoToUser(const char16_t* screenName);
  // Command 540: the posts waiting in the outbox, to send now, edit or delete.
  HRESULT ShowOutbox();
  // Shows how many posts wait (hidden when none).
  void UpdateOutboxLine();
  // The program's name with the signed-in user's once the service has accepted the sign-in, the
  // shown timeline's name and its unread count.
  void UpdateTitle();
  // The service accepted the sign-in: a failed load no longer asks for the address again.
  void SignInAccepted() { signInToCheck_.store(false); }
  TimelineKind CurrentKind() const { return list_.displayedKind(); }

  // TimelineListHost.
  bool SignInLoadFailed(TimelineStore::Failure failure) override;
  HRESULT ArmWakeUp(std::int32_t arm) override;
  void EnableLeftSoftKey() override;
  HRESULT Compose(const char16_t* text, const char16_t* replyId) override;
  HRESULT Retweet(const char16_t* screenName, const char16_t* text,
                  const char16_t* statusId) override;
  HRESULT ComposeDirect(const char16_t* recipient) override;
  HRESULT ShowUserAndAct(WindowHandle owner, const char16_t* screenName) override;
  StatusAction ShowStatus(WindowHandle owner, const std::shared_ptr<StatusItem>& status,
                          TimelineKind kind) override;
  HRESULT ShowConversation(WindowHandle owner, const std::shared_ptr<StatusItem>& status) override;
  void UnreadChanged() override;
  MuteList* Mutes() override { return &mutes_; }
  void BlocksChanged() override;

  // The session ends (a signal): whatever loads is abandoned, its requests failing at once, and
  // the program closes as the exit command does without waiting for the load.
  void EndSession();

  LResult HandleMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam,
                        bool& handled) override;

 private:
  bool OnCreate(WindowHandle window);
  void OnDestroy();
  // Where the user left the window, for the next start (desktop only).
  void RememberPlacement();
  bool OnClose();
  void AddCommands();
  void OpenMenuLink();
  void ShowMyProfile();
  void OnWakeUp();
  void PressLeftSoftKey();
  void ShowStartupView();
  void SetLeftSoftKey(int stringId);
  void CloseNowPlaying();
  // Posts the track playing now as a status, once its title has settled.
  void PostNowPlaying();
  void NoteGeotagTurnedOn(std::int32_t geotagBefore);
  void PostClose();
  TimelineStore& Store(TimelineKind kind);
  void LayOutOutboxLine();
  // After a writing dialog ended with result: a post it put in the outbox is handed to the
  // rounds, with sinceId, the newest id known before the dialog opened.
  void AfterWriting(HRESULT result, const std::optional<std::u16string>& sinceId);
  HRESULT EditQueued(const outbox::QueuedPost& post);
  // The timeline's name for the title and the menu, with its unread count when there is one.
  std::u16string TimelineName(TimelineKind kind) const;
  // A click on the new-items notification: the timeline it was about.
  void OnAlertClicked();
  // Shows the hint with this string id once ever, after any hint still open has been answered.
  void ShowHint(int id);

  ServiceClient& client_;
  Settings settings_;
  TimelineStore tweets_;
  TimelineStore mentions_;
  TimelineStore received_;
  TimelineStore sent_;
  TimelineStore favorites_;
  ui::OwnedWindow menuBar_;
  // Before the list, which listens to it until the list goes.
  MuteList mutes_;
  FollowerWatch followers_;
  TimelineList list_;
  registry::WatchHandle nowPlaying_ = 0;
  NowPlayingDelay nowPlayingDelay_{[this] { PostNowPlaying(); }};
  TimedRefresh refresh_;
  OutboxRetry outbox_;
  bool outboxLineShown_ = false;
  // Hints waiting for the one on screen to be answered; user-interface thread.
  std::deque<int> pendingHints_;
  bool showingHint_ = false;
  UserViewContext viewContext_;
  BrowseMenu browse_;
  MessageId wakeUpMessage_ = 0;
  // The service has accepted the sign-in: the title names the user.
  bool signInAccepted_ = false;
  // A close arrived while the list was busy; it happens when the load or check ends.
  std::atomic<bool> closePending_{false};
  // A sign-in from the prompt waits for its first load: a failure there is a wrong address.
  std::atomic<bool> signInToCheck_{false};
  bool ending_ = false;  // the session ends: a close goes through at once
};
