// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/shell/MainWindow.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Exe/binding/UtilsBinding.h"
#include "Exe/settings/AccountStore.h"
#include "Exe/settings/AccountsDialog.h"
#include "Exe/settings/SignInDialog.h"
#include "Exe/shell/AboutBox.h"
#include "Exe/views/ConversationDialog.h"
#include "Exe/views/OptionsListDialog.h"
#include "Exe/views/ShowUserAndAct.h"
#include "Exe/views/StatusView.h"
#include "Exe/views/WorkerWait.h"
#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/Window.h"
#include "Shared/service/ServiceEndpoints.h"
#include "Shared/ui/DialogHelpers.h"
#include "Shared/ui/NotAvailable.h"

namespace {

constexpr int kTellAFriendText = 151;
constexpr int kSignOutText = 222;
constexpr int kNowPlayingQuestion = 236;
constexpr int kPostLabel = 317;
constexpr int kReceivedLabel = 319;
constexpr int kSentLabel = 320;
constexpr int kExitCode = 18;
constexpr int kLinkFailed = 1080;
constexpr int kMaxScreenName = 50;
constexpr char16_t kFeedbackText[] = u"@quorbit ";
constexpr char16_t kMediaPlayerKey[] = u"System\\State\\MediaPlayer";

bool isMessageKind(TimelineKind kind) {
  return kind == TimelineKind::DMReceived || kind == TimelineKind::DMSent;
}

std::u16string textOr(const std::optional<std::u16string>& text) { return text.value_or(u""); }

// A name as people type it: without the spaces around it and with or without its "@".
std::u16string typedScreenName(std::u16string_view typed) {
  const auto isSpace = [](char16_t c) { return c == u' ' || c == u'\t'; };
  while (!typed.empty() && isSpace(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && isSpace(typed.back())) typed.remove_suffix(1);
  if (!typed.empty() && typed.front() == u'@') typed.remove_prefix(1);
  return std::u16string(typed);
}

}  // namespace

MainWindow::MainWindow(ServiceClient& client, shell::WakeScheduler& scheduler)
    : client_(client),
      tweets_(TimelineKind::Tweets, &client),
      mentions_(TimelineKind::Mentions, &client),
      received_(TimelineKind::DMReceived, &client),
      sent_(TimelineKind::DMSent, &client),
      favorites_(TimelineKind::Favorites, &client),
      list_(client, settings_, *this),
      refresh_(scheduler, settings_),
      viewContext_{client_, settings_, *this},
      browse_(viewContext_, [this] { return window(); }) {
  list_.setCheckStores(&tweets_, &mentions_, &received_);
  refresh_.setBusyProbe([this] { return list_.busy(); });
  AddCommands();
}

// The views, switching accounts, refreshing and exit are greyed while the list is busy.
void MainWindow::AddCommands() {
  const auto idle = [this] { return !list_.busy(); };
  const auto view = [this, idle](int command, std::function<bool()> shown) {
    return CommandRow{.id = command,
                      .run = [this, command](int) { ShowView(command); },
                      .enabled = idle,
                      .checked = std::move(shown),
                      .radio = true};
  };
  const auto kindIs = [this](std::initializer_list<TimelineKind> kinds) {
    return [this, kinds = std::vector<TimelineKind>(kinds)] {
      return std::find(kinds.begin(), kinds.end(), CurrentKind()) != kinds.end();
    };
  };
  // The mentions item names the user's own mention once it is known.
  CommandRow mentions = view(kMentionsView, kindIs({TimelineKind::Mentions}));
  mentions.label = [this] { return client_.mention().value_or(u""); };
  commands().Add({
      {.id = kExit, .run = [this](int) { PostClose(); }, .greyed = [this] { return list_.busy(); }},
      {kLeftSoftKey, [this](int) { PressLeftSoftKey(); }},
      {kOpenMenuLink, [this](int) { OpenMenuLink(); }},
      view(kFriendsView, kindIs({TimelineKind::Tweets})),
      mentions,
      view(kMessagesView, kindIs({TimelineKind::DMReceived, TimelineKind::DMSent})),
      view(kFavoritesView, kindIs({TimelineKind::Favorites})),
      {kTellAFriend, [this](int) { Compose(res::string(kTellAFriendText), nullptr); }},
      {kSwitchAccount, [this](int) { SwitchAccount(); }, idle},
      {kFeedback, [this](int) { Compose(kFeedbackText, nullptr); }},
      {kGoToUser, [this](int) { GoToUser(nullptr); }},
      {kRefresh, [this](int) { list_.reload(); }, idle},
      {.id = kNowPlaying,
       .run = [this](int) { ToggleNowPlaying(); },
       .checked = [this] { return nowPlayingOn(); }},
      {kMyProfile, [this](int) { ShowMyProfile(); }},
      {kAbout, [this](int) { ShowAbout(); }},
      {kOptions, [this](int) { ShowOptions(); }},
      {kUpdatePage, [this](int) { OpenUpdatePage(); }},
  });
  browse_.AddCommands(commands(), idle);
}

void MainWindow::OpenMenuLink() {
  if (FAILED(UtilsBinding::OpenLink(currentEndpoints()->menuLink.c_str(), 0))) {
    ui::messageBox(window(), res::string(kLinkFailed), settings_.Caption,
                   ui::MB_OK | ui::MB_ICONWARNING);
  }
}

void MainWindow::ShowMyProfile() {
  const auto user = client_.userName();
  ShowUserAndAct(window(), user ? user->c_str() : nullptr);
}

MainWindow::~MainWindow() {
  WaitForWorkers();
  CloseNowPlaying();
}

HRESULT MainWindow::SetLaunchPath(std::u16string_view launchPath) {
  // The path goes in double quotes, at most 260 characters in all.
  if (launchPath.empty() || launchPath.size() + 2 > ServiceClient::kMaxPath) return E_FAIL;
  std::u16string quoted = u"\"";
  quoted.append(launchPath);
  quoted.push_back(u'"');
  refresh_.setLaunchPath(quoted);
  return S_OK;
}

HRESULT MainWindow::Create() { return CreateTopLevel(res::string(kTitleString)) ? S_OK : E_FAIL; }

void MainWindow::WaitForWorkers() {
  // The workers hand their list operations to this thread, so it keeps serving them meanwhile.
  WaitForWorkersToEnd([this] { return list_.workersRunning(); });
}

LResult MainWindow::HandleMessage(WindowHandle window, MessageId message, WParam wParam,
                                  LParam lParam, bool& handled) {
  if (message == WM_CREATE) {
    handled = true;
    if (OnCreate(window)) return 0;
    ui::postQuitMessage(0);
    return -1;
  }
  const LResult routed = list_.RouteParentMessage(window, message, wParam, lParam, handled);
  if (handled) return routed;
  // The command table has brought the menu up to date before this; the pinned entries it now
  // gets are brought up to date in turn.
  if (message == WM_INITMENUPOPUP) {
    const auto menu = reinterpret_cast<ui::MenuHandle>(wParam);
    browse_.UpdatePins(menu);
    commands().UpdateMenu(menu);
  }
  handled = true;
  switch (message) {
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_CLOSE:
      handled = OnClose();
      return 0;
    case WM_COMMAND:
      return 0;  // a command without a row in the table
    case WM_HOTKEY:
      return 0;  // the Back key does nothing in the main window
    case kNowPlayingChanged: {
      const auto user = client_.userName();
      const auto password = client_.password();
      UtilsBinding::PostNowPlaying(user ? user->c_str() : nullptr,
                                   password ? password->c_str() : nullptr);
      return 0;
    }
    default:
      break;
  }
  handled = false;
  if (wakeUpMessage_ != 0 && message == wakeUpMessage_) OnWakeUp();
  return 0;
}

bool MainWindow::OnCreate(WindowHandle window) {
  ui::initDialogFullScreen(window);
  if (FAILED(CreateMenuBar(window, kMenuBarId, &menuBar_, true))) return false;
  if (FAILED(list_.ApplyDisplaySettings(false))) return false;
  // A wake-up that came while offline is handled once the device connects again.
  refresh_.WatchConnection([this, window] { ui::postMessage(window, wakeUpMessage_, 0, 0); });
  return SUCCEEDED(list_.CreateList(window, kListControlId));
}

void MainWindow::OnDestroy() {
  refresh_.StopWatching();
  // The last word on the timed start: a load that ends, or the options dialog that returns, after
  // this arms nothing.
  refresh_.Close();
  settings_.Save();
  CloseNowPlaying();
  menuBar_.reset();
  ui::postQuitMessage(kExitCode);
}

bool MainWindow::OnClose() {
  // Closing while a load or check runs would pull the window from under the workers: the close
  // waits for the end of that load or check instead of being lost.
  if (!list_.busy()) return false;
  closePending_.store(true);
  return true;
}

void MainWindow::PressLeftSoftKey() {
  if (isMessageKind(CurrentKind())) {
    ShowView(kMessagesView);
  } else {
    Compose(nullptr, nullptr);
  }
}

void MainWindow::OnWakeUp() {
  if (refresh_.WakeUpStartsCheck()) list_.startCheck();
}

TimelineStore& MainWindow::Store(TimelineKind kind) {
  switch (kind) {
    case TimelineKind::Mentions:
      return mentions_;
    case TimelineKind::DMReceived:
      return received_;
    case TimelineKind::DMSent:
      return sent_;
    case TimelineKind::Favorites:
      return favorites_;
    default:
      return tweets_;
  }
}

HRESULT MainWindow::ShowView(int command) {
  const TimelineKind current = CurrentKind();
  TimelineKind target = TimelineKind::Tweets;
  if (command == kMentionsView) {
    target = TimelineKind::Mentions;
  } else if (command == kMessagesView) {
    target = current == TimelineKind::DMReceived ? TimelineKind::DMSent : TimelineKind::DMReceived;
  } else if (command == kFavoritesView) {
    target = TimelineKind::Favorites;
  }
  if (current == target) return S_OK;
  // The key comes back when the load ends, so a second press cannot start another switch.
  ui::enableSoftKey(menuBar_.get(), kLeftSoftKey, command != kMessagesView);
  if (command != kMessagesView) {
    SetLeftSoftKey(kPostLabel);
  } else {
    SetLeftSoftKey(current == TimelineKind::DMReceived ? kReceivedLabel : kSentLabel);
  }
  return list_.startLoad(&Store(target), false, false);
}

void MainWindow::ShowStartupView() {
  switch (settings_.Startup) {
    case 2:
      ShowView(kMentionsView);
      break;
    case 3:
    case 4:
      ShowView(kMessagesView);
      break;
    case 5:
      ShowView(kFavoritesView);
      break;
    default:
      ShowView(kFriendsView);
      break;
  }
}

void MainWindow::SetLeftSoftKey(int stringId) {
  SetSoftKeyText(menuBar_.get(), kLeftSoftKey, res::string(stringId));
}

void MainWindow::EnableLeftSoftKey() {
  ui::runOnUiThread([this] { ui::enableSoftKey(menuBar_.get(), kLeftSoftKey, true); });
  if (closePending_.exchange(false)) PostClose();
}

void MainWindow::UpdateTitle() {
  const std::u16string user = textOr(client_.userName());
  ui::setText(window(), text::formatted(u"%s - %s", {res::string(kTitleString), user.c_str()}));
}

HRESULT MainWindow::ArmWakeUp(std::int32_t arm) {
  // A check arms the wake-up as it ends: the close it held up comes now.
  if (arm == 1 && closePending_.exchange(false)) PostClose();
  return refresh_.ArmWakeUp(arm);
}

HRESULT MainWindow::SignIn(const char16_t* userName, const char16_t* password) {
  if (list_.busy()) return S_OK;
  // The service's addresses as they are now, for everything this sign-in asks of the service.
  refreshEndpoints();
  using Text = ServiceClient::OptionalText;
  const Text user = userName ? Text(userName) : std::nullopt;
  const Text pass = password ? Text(password) : std::nullopt;
  if (SUCCEEDED(client_.setCredentials(user, pass)) && SUCCEEDED(client_.buildMention())) {
    // The user's name joins the title once the service accepts the sign-in (UpdateTitle).
    ui::setText(window(), res::string(kTitleString));
    ShowStartupView();
    return S_OK;
  }
  return AskSignIn(userName, password);
}

HRESULT MainWindow::AskSignIn(const char16_t* userName, const char16_t* password, bool refused) {
  if (list_.busy()) return S_OK;
  ArmWakeUp(0);
  list_.setStore(nullptr);
  SignInDialog dialog(settings_, userName ? userName : u"", password ? password : u"");
  if (refused) dialog.ShowRefusal();
  if (dialog.Run(window()) != IDOK) {
    PostClose();
    return S_OK;
  }
  // The dialog goes when this returns; the sign-in works on copies.
  const std::u16string user = dialog.userName();
  const std::u16string pass = dialog.password();
  return SignIn(user.c_str(), pass.c_str());
}

HRESULT MainWindow::SwitchAccount() {
  AccountStore accounts;
  const std::u16string signedIn = textOr(client_.userName());
  Account chosen;
  // A new account's sign-in is asked for before the signed-in account goes, so that cancelling
  // it returns to the accounts list with nothing changed.
  for (bool picked = false; !picked;) {
    AccountsDialog dialog(accounts, signedIn);
    if (dialog.Run(window()) != IDOK) return S_OK;
    if (!dialog.wantsNewAccount() && dialog.chosen()) {
      chosen = *dialog.chosen();
      picked = true;
    } else {
      SignInDialog signIn(settings_);
      if (signIn.Run(window()) == IDOK) {
        chosen.userName = signIn.userName();
        chosen.password = signIn.password();
        picked = true;
      }
    }
  }
  ArmWakeUp(0);
  list_.ClearItems(res::string(kSignOutText));
  list_.setStore(nullptr);
  for (TimelineStore* store : {&tweets_, &mentions_, &received_, &sent_, &favorites_}) {
    store->empty(true);
  }
  CloseNowPlaying();
  client_.signOut();
  return SignIn(chosen.userName.c_str(), chosen.password.c_str());
}

void MainWindow::NoteGeotagTurnedOn(std::int32_t geotagBefore) {
  if (geotagBefore == 0 && settings_.Geotag == 1) {
    settings_.ShowOneTimeMessage(window(), kHintGeotag);
  }
}

HRESULT MainWindow::Compose(const char16_t* text, const char16_t* replyId) {
  const std::int32_t geotagBefore = settings_.Geotag;
  const std::u16string user = textOr(client_.userName());
  const std::u16string password = textOr(client_.password());
  const HRESULT result = UtilsBinding::ComposeStatus(window(), user.c_str(), password.c_str(), text,
                                                     replyId, &settings_.Geotag, 0);
  if (FAILED(result)) return result;
  NoteGeotagTurnedOn(geotagBefore);
  if (CurrentKind() == TimelineKind::Tweets) {
    if (!replyId) list_.setResetSelection();
    list_.reload();
  }
  return result;
}

HRESULT MainWindow::Retweet(const char16_t* screenName, const char16_t* text,
                            const char16_t* statusId) {
  if (settings_.RTDSO == 0) {
    const HRESULT chosen = UtilsBinding::EditRetweetOptions(window(), &settings_);
    settings_.ShareWithWorkers();
    if (chosen != S_OK) return chosen;
  }
  const std::u16string user = textOr(client_.userName());
  const std::u16string password = textOr(client_.password());
  if (settings_.LegacyRT == 1) {
    const std::int32_t geotagBefore = settings_.Geotag;
    const std::u16string initial =
        text::formatted(u"RT @%s: %s", {screenName ? screenName : u"", text ? text : u""});
    const HRESULT result = UtilsBinding::ComposeStatus(
        window(), user.c_str(), password.c_str(), initial.c_str(), nullptr, &settings_.Geotag, 1);
    if (SUCCEEDED(result)) NoteGeotagTurnedOn(geotagBefore);
    return result;
  }
  return UtilsBinding::ConfirmRetweet(window(), user.c_str(), password.c_str(), text, statusId);
}

HRESULT MainWindow::ComposeDirect(const char16_t* recipient) {
  settings_.ShowOneTimeMessage(window(), kHintDirectMessage);
  const std::u16string user = textOr(client_.userName());
  const std::u16string password = textOr(client_.password());
  const HRESULT result =
      UtilsBinding::ComposeDirectMessage(window(), user.c_str(), password.c_str(), recipient);
  if (SUCCEEDED(result) && CurrentKind() == TimelineKind::DMSent) {
    list_.setResetSelection();
    list_.reload();
  }
  return result;
}

HRESULT MainWindow::GoToUser(const char16_t* screenName) {
  std::u16string name;
  if (screenName) {
    name = screenName;
  } else {
    if (const auto entry = list_.RowEntry(static_cast<std::size_t>(list_.GetSelectedIndex()))) {
      name = entry->screenName();
      if (name.size() > kMaxScreenName) return E_FAIL;
    }
    char16_t buffer[kMaxScreenName + 1] = {};
    name.copy(buffer, kMaxScreenName);
    const HRESULT asked = UtilsBinding::PromptScreenName(window(), buffer, kMaxScreenName + 1);
    if (asked != S_OK) return asked;
    name = typedScreenName(buffer);
    if (name.empty()) name = buffer;  // "@" alone is asked for as typed, and is not found
  }
  return ShowUserAndAct(window(), name.c_str());
}

HRESULT MainWindow::ShowUserAndAct(WindowHandle owner, const char16_t* screenName) {
  return ::ShowUserAndAct({client_, settings_, *this}, owner, screenName);
}

StatusAction MainWindow::ShowStatus(WindowHandle owner, const std::shared_ptr<StatusItem>& status,
                                    TimelineKind kind) {
  return ShowStatusView({client_, settings_, *this}, owner, status, kind);
}

HRESULT MainWindow::ShowConversation(WindowHandle owner,
                                     const std::shared_ptr<StatusItem>& status) {
  return ::ShowConversation({client_, settings_, *this}, owner, status);
}

HRESULT MainWindow::ToggleNowPlaying() {
  if (nowPlayingOn()) {
    CloseNowPlaying();
    return S_OK;
  }
  if (ui::messageBox(window(), res::string(kNowPlayingQuestion), settings_.Caption,
                     ui::MB_YESNO | ui::MB_ICONINFORMATION) != IDYES) {
    return S_OK;
  }
  WindowHandle self = window();
  // Each change of the title to a non-empty text is reported to the window.
  return registry::watchValue(
      registry::Root::CurrentUser, kMediaPlayerKey, u"Title", registry::stringGreaterThan(u""),
      [self] { ui::postMessage(self, kNowPlayingChanged, 0, 0); }, nowPlaying_);
}

void MainWindow::CloseNowPlaying() {
  if (nowPlaying_ == 0) return;
  registry::closeWatch(nowPlaying_);
  nowPlaying_ = 0;
}

void MainWindow::PostClose() { ui::postMessage(window(), WM_CLOSE, 0, 0); }

HRESULT MainWindow::ShowAbout() {
  AboutBox box(settings_);
  const std::intptr_t result = box.Run(window());
  if (box.updateChosen()) OpenUpdatePage();
  return result == IDOK ? S_OK : E_FAIL;
}

HRESULT MainWindow::ShowOptions() {
  ArmWakeUp(0);
  // Each page's change shows at once behind the list: colours and text size repaint the rows.
  // The workers see it from then on too.
  OptionsListDialog dialog(settings_, client_.cacheDirectory(), [this] {
    settings_.ShareWithWorkers();
    list_.ApplyDisplaySettings(true);
  });
  dialog.Run(window());
  settings_.ShareWithWorkers();
  list_.ApplyDisplaySettings(true);
  ArmWakeUp(1);
  return S_OK;
}

HRESULT MainWindow::OpenUpdatePage() {
  const std::u16string address = UpdatePageAddress(currentEndpoints()->updateSite);
  const HRESULT result = UtilsBinding::OpenLink(address.c_str(), 0);
  if (FAILED(result)) {
    ui::messageBox(window(), res::string(kLinkFailed), settings_.Caption,
                   ui::MB_OK | ui::MB_ICONWARNING);
    return result;
  }
  PostClose();
  return result;
}
