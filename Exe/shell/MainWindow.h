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
#include <memory>
#include <string>
#include <string_view>

#include "Exe/net/ServiceClient.h"
#include "Exe/shell/BrowseMenu.h"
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
  // The media player's title changed.
  static constexpr MessageId kNowPlayingChanged = WM_USER + 2;

  // Both borrowed; they must outlive the window object.
  MainWindow(ServiceClient& client, shell::WakeScheduler& scheduler);
  ~MainWindow() override;

  Settings& settings() { return settings_; }
  ServiceClient& client() { return client_; }
  TimelineList& list() { return list_; }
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
  // refused: the service has just refused these credentials, and the prompt says so.
  HRESULT AskSignIn(const char16_t* userName, const char16_t* password, bool refused = false);
  HRESULT SwitchAccount();
  // command: 504 to 507.
  HRESULT ShowView(int command);
  HRESULT ToggleNowPlaying();
  // Command 500: the About box; S_OK when it closed with OK.
  HRESULT ShowAbout();
  // Command 509: the options list, with the timed refresh held off while it is open and armed
  // again afterwards, so that a changed interval takes effect.
  HRESULT ShowOptions();
  // Command 510: the update page in the browser; once it opens, the program closes (the update
  // can then replace it). The result of opening it.
  HRESULT OpenUpdatePage();
  HRESULT GoToUser(const char16_t* screenName);
  // The program's name with the signed-in user's, once the service has accepted the sign-in.
  void UpdateTitle();
  TimelineKind CurrentKind() const { return list_.displayedKind(); }

  // TimelineListHost.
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

  LResult HandleMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam,
                        bool& handled) override;

 private:
  bool OnCreate(WindowHandle window);
  void OnDestroy();
  bool OnClose();
  void AddCommands();
  void OpenMenuLink();
  void ShowMyProfile();
  void OnWakeUp();
  void PressLeftSoftKey();
  void ShowStartupView();
  void SetLeftSoftKey(int stringId);
  void CloseNowPlaying();
  void NoteGeotagTurnedOn(std::int32_t geotagBefore);
  void PostClose();
  TimelineStore& Store(TimelineKind kind);

  ServiceClient& client_;
  Settings settings_;
  TimelineStore tweets_;
  TimelineStore mentions_;
  TimelineStore received_;
  TimelineStore sent_;
  TimelineStore favorites_;
  ui::OwnedWindow menuBar_;
  TimelineList list_;
  registry::WatchHandle nowPlaying_ = 0;
  TimedRefresh refresh_;
  UserViewContext viewContext_;
  BrowseMenu browse_;
  MessageId wakeUpMessage_ = 0;
  // A close arrived while the list was busy; it happens when the load or check ends.
  std::atomic<bool> closePending_{false};
};
