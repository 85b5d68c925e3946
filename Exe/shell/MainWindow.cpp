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
#include "Exe/shell/WindowPlace.h"
#include "Exe/views/ConversationDialog.h"
#include "Exe/shell/OutboxDialog.h"
#include "Exe/views/OptionsListDialog.h"
#include "Exe/views/ShowUserAndAct.h"
#include "Exe/views/StatusView.h"
#include "Exe/views/WorkerWait.h"
#include "Platform/base/Text.h"
#include "Platform/device/Notification.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/Window.h"
#include "Shared/files/DraftStore.h"
#include "Shared/service/ServiceAddress.h"
#include "Shared/service/ServiceEndpoints.h"
#include "Shared/ui/DialogHelpers.h"
#include "Shared/ui/NotAvailable.h"

namespace {

// What the program is, in the text offered to a friend, as the About box says it.
constexpr int kTellAFriendOnPhone = 151;
constexpr int kTellAFriendOnComputer = 1232;
constexpr int kSignOutText = 222;
constexpr int kNowPlayingQuestion = 236;
constexpr int kPostLabel = 317;
constexpr int kReceivedLabel = 319;
constexpr int kSentLabel = 320;
constexpr int kExitCode = 18;
// The timelines' names, as their menu items have them.
constexpr int kFriendsName = 330;
constexpr int kMentionsName = 331;
constexpr int kMessagesName = 332;
constexpr int kFavoritesName = 333;
constexpr int kLinkFailed = 1080;
constexpr int kMaxScreenName = 50;
constexpr char16_t kFeedbackText[] = u"@quorbit ";
constexpr char16_t kMediaPlayerKey[] = u"System\\State\\MediaPlayer";
constexpr int kWaiting = 1112;  // "%d", a plural string

const char16_t* tellAFriendText() {
  return res::string(ui::isPhoneScreen() ? kTellAFriendOnPhone : kTellAFriendOnComputer);
}

bool isMessageKind(TimelineKind kind) {
  return kind == TimelineKind::DMReceived || kind == TimelineKind::DMSent;
}

// An absent name or password becomes an empty string, so the c_str() handed to the binding is
// never null.
std::u16string textOr(const std::optional<std::u16string>& text) { return text.value_or(u""); }

// A name as people type it: without the spaces around it and with or without its "@".
std::u16string typedScreenName(std::u16string_view typed) {
  const auto isSpace = [](char16_t c) { return c == u' ' || c == u'\t'; };
  while (!typed.empty() && isSpace(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && isSpace(typed.back())) typed.remove_suffix(1);
  // Comes after the trimming, so that " @ann " gives "ann". One sign is dropped at most: "@@ann"
  // gives "@ann", and "@" alone gives an empty name, which GoToUser handles.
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
      outbox_([](const std::u16string& user, const std::u16string& password,
                 const std::string& name) {
        return UtilsBinding::DeliverQueuedPost(user.c_str(), password.c_str(),
                                               text::fromUtf8(name).c_str());
      }),
      viewContext_{client_, settings_, *this},
      browse_(viewContext_, [this] { return window(); }) {
  list_.setCheckStores(&tweets_, &mentions_, &received_);
  list_.setMuteList(&mutes_);
  list_.setFollowerWatch(&followers_);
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
  // Each view's item carries its timeline's unread count; the mentions item names the user's own
  // mention once it is known.
  const auto withCount = [this](CommandRow row, TimelineKind kind) {
    row.label = [this, kind] { return TimelineName(kind); };
    return row;
  };
  CommandRow mentions = view(kMentionsView, kindIs({TimelineKind::Mentions}));
  mentions.label = [this] {
    const std::u16string mention = client_.mention().value_or(u"");
    const std::int32_t unread = list_.unreadCount(TimelineKind::Mentions);
    if (mention.empty() || unread == 0) return mention;
    return text::formatted(res::string(kNameWithUnread), {mention, std::int64_t{unread}});
  };
  commands().Add({
      {.id = kExit, .run = [this](int) { PostClose(); }, .greyed = [this] { return list_.busy(); }},
      {kLeftSoftKey, [this](int) { PressLeftSoftKey(); }},
      {kOpenMenuLink, [this](int) { OpenMenuLink(); }},
      withCount(view(kFriendsView, kindIs({TimelineKind::Tweets})), TimelineKind::Tweets),
      mentions,
      withCount(view(kMessagesView, kindIs({TimelineKind::DMReceived, TimelineKind::DMSent})),
                TimelineKind::DMReceived),
      withCount(view(kFavoritesView, kindIs({TimelineKind::Favorites})), TimelineKind::Favorites),
      {kMarkAllRead, [this](int) { list_.markAllRead(); }},
      {kTellAFriend, [this](int) { Compose(tellAFriendText(), nullptr); }},
      {kSwitchAccount, [this](int) { SwitchAccount(); }, idle},
      {kFeedback, [this](int) { Compose(kFeedbackText, nullptr); }},
      {kGoToUser, [this](int) { GoToUser(nullptr); }},
      {kRefresh, [this](int) { list_.reload(); }, idle},
      {.id = kNowPlaying,
       .run = [this](int) { ToggleNowPlaying(); },
       .checked = [this] { return nowPlayingOn(); }},
      {kMyProfile, [this](int) { ShowMyProfile(); }},
      {kOutbox, [this](int) { ShowOutbox(); }},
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
  device::setNotificationClicked(nullptr);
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
  if (message == WM_TIMER && (outbox_.OnTimer(static_cast<std::uintptr_t>(wParam)) ||
                              nowPlayingDelay_.OnTimer(static_cast<std::uintptr_t>(wParam)))) {
    handled = true;
    return 0;
  }
  const LResult routed = list_.RouteParentMessage(window, message, wParam, lParam, handled);
  // The list fills the window; the outbox line, when shown, takes the bottom from it.
  if (message == WM_SIZE) LayOutOutboxLine();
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
    case kShowHint:
      ShowHint(static_cast<int>(wParam));
      return 0;
    case kNowPlayingChanged:
      nowPlayingDelay_.Changed();
      return 0;
    default:
      break;
  }
  handled = false;
  if (wakeUpMessage_ != 0 && message == wakeUpMessage_) OnWakeUp();
  return 0;
}

bool MainWindow::OnCreate(WindowHandle window) {
  ui::initDialogFullScreen(window);
  if (!ui::isPhoneScreen()) ui::setWindowPlacement(window, window_place::Restore(ui::screens()));
  if (FAILED(CreateMenuBar(window, kMenuBarId, &menuBar_, true))) return false;
  if (FAILED(list_.ApplyDisplaySettings(false))) return false;
  device::setNotificationClicked([this] { OnAlertClicked(); });
  // A wake-up that came while offline is handled once the device connects again.
  refresh_.WatchConnection([this, window] { ui::postMessage(window, wakeUpMessage_, 0, 0); });
  if (FAILED(list_.CreateList(window, kListControlId))) return false;
  const WindowHandle line =
      ui::createControl(window, ui::ControlKind::Label, kOutboxLine, {0, 0, 0, 0}, 0);
  if (line) ui::show(line, false);
  outbox_.Attach(window, [this] { UpdateOutboxLine(); });
  nowPlayingDelay_.Attach(window);
  return true;
}

void MainWindow::OnDestroy() {
  RememberPlacement();
  refresh_.StopWatching();
  outbox_.Detach();
  nowPlayingDelay_.Attach(nullptr);
  // The last word on the timed start: a load that ends, or the options dialog that returns, after
  // this arms nothing.
  refresh_.Close();
  settings_.Save();
  CloseNowPlaying();
  menuBar_.reset();
  ui::postQuitMessage(kExitCode);
}

void MainWindow::RememberPlacement() {
  ui::WindowPlacement placement;
  if (ui::isPhoneScreen() || !ui::windowPlacement(window(), placement)) return;
  window_place::Save(ui::screens(), placement);
}

bool MainWindow::OnClose() {
  // Closing while a load or check runs would pull the window from under the workers: the close
  // waits for the end of that load or check instead of being lost.
  // A session that ends does not wait: the load's requests fail at once, and the workers are
  // waited for once the window is gone.
  if (!list_.busy() || ending_) return false;
  closePending_.store(true);
  return true;
}

void MainWindow::PressLeftSoftKey() {
  // In the two message views the key switches between received and sent; in the other views it
  // starts a new post.
  if (isMessageKind(CurrentKind())) {
    ShowView(kMessagesView);
  } else {
    Compose(nullptr, nullptr);
  }
}

void MainWindow::OnWakeUp() {
  // The connection watch posts the same message as a timed wake-up, so the decision whether a
  // check may start is made here, on arrival, for both.
  if (refresh_.WakeUpStartsCheck()) list_.startCheck();
}

// A store being fetched now is left to that fetch; the one after it replaces.
void MainWindow::BlocksChanged() {
  if (list_.busy()) return;
  for (TimelineStore* store : {&tweets_, &mentions_, &favorites_}) store->setMergeMode(false);
}

// A box's own loop delivers the next posted hint while the box is open: that hint waits its turn
// instead of opening over the first, so that the hints come one after the other in their order.
void MainWindow::ShowHint(int id) {
  pendingHints_.push_back(id);
  if (showingHint_) return;
  showingHint_ = true;
  while (!pendingHints_.empty() && ui::isWindow(window())) {
    const int next = pendingHints_.front();
    pendingHints_.pop_front();
    settings_.ShowOneTimeMessage(window(), next);
  }
  pendingHints_.clear();
  showingHint_ = false;
}

void MainWindow::OnAlertClicked() {
  switch (list_.lastAlertKind()) {
    case TimelineKind::Mentions:
      ShowView(kMentionsView);
      break;
    case TimelineKind::DMReceived:
      if (CurrentKind() != TimelineKind::DMReceived) ShowView(kMessagesView);
      break;
    case TimelineKind::Tweets:
      ShowView(kFriendsView);
      break;
    default:
      break;  // followers only: the window comes to the front
  }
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
  const HRESULT started = list_.startLoad(&Store(target), false, false);
  if (signInAccepted_) UpdateTitle();
  return started;
}

void MainWindow::ShowStartupView() {
  switch (settings_.Startup) {
    case 2:
      ShowView(kMentionsView);
      break;
    // Both values ask for the message views, and ShowView opens the received messages unless they
    // are already the current kind.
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
  signInAccepted_ = true;
  const std::u16string user = textOr(client_.userName());
  const TimelineKind shown = CurrentKind();
  if (shown == TimelineKind::None) {
    ui::setText(window(), text::formatted(u"%s - %s", {res::string(kTitleString), user.c_str()}));
    return;
  }
  ui::setText(window(), text::formatted(res::string(kTitleWithTimeline),
                                        {res::string(kTitleString), user, TimelineName(shown)}));
}

void MainWindow::UnreadChanged() {
  if (signInAccepted_) UpdateTitle();
}

std::u16string MainWindow::TimelineName(TimelineKind kind) const {
  int name = kFriendsName;
  switch (kind) {
    case TimelineKind::Mentions:
      name = kMentionsName;
      break;
    case TimelineKind::DMReceived:
    case TimelineKind::DMSent:
      name = kMessagesName;
      break;
    case TimelineKind::Favorites:
      name = kFavoritesName;
      break;
    default:
      break;
  }
  const std::int32_t unread = list_.unreadCount(kind);
  if (unread == 0) return std::u16string(res::string(name));
  return text::formatted(res::string(kNameWithUnread), {res::string(name), std::int64_t{unread}});
}

// A 1 sets the timed wake-up and a 0 takes it back. With 0, as used before a dialog opens, a close
// that was held up stays pending.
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
    mutes_.Load(userName ? userName : u"");
    // The user's name joins the title once the service accepts the sign-in (UpdateTitle).
    signInAccepted_ = false;
    ui::setText(window(), res::string(kTitleString));
    outbox_.SignedIn(textOr(client_.userName()), textOr(client_.password()),
                     currentEndpoints()->service);
    UpdateOutboxLine();
    ShowStartupView();
    return S_OK;
  }
  return AskSignIn(userName, password);
}

HRESULT MainWindow::AskSignIn(const char16_t* userName, const char16_t* password, bool refused,
                              std::u16string_view note) {
  if (list_.busy()) return S_OK;
  ArmWakeUp(0);
  list_.setStore(nullptr);
  SignInDialog dialog(settings_, userName ? userName : u"", password ? password : u"",
                      currentEndpoints()->readApi);
  if (refused) {
    dialog.ShowRefusal();
  } else if (!note.empty()) {
    dialog.ShowNote(std::u16string(note));
  }
  if (dialog.Run(window()) != IDOK) {
    PostClose();
    return S_OK;
  }
  // The dialog goes when this returns; the sign-in works on copies.
  const std::u16string user = dialog.userName();
  const std::u16string pass = dialog.password();
  UseServer(dialog.server());
  signInToCheck_.store(true);
  return SignIn(user.c_str(), pass.c_str());
}

// Puts server's addresses in force for the sign-in that follows, unless they are already; an
// address that cannot be stored leaves the ones in force, and the sign-in load tells of them.
void MainWindow::UseServer(std::u16string_view server) {
  if (server.empty() || server == currentEndpoints()->readApi) return;
  StoreServiceAddress(server);
}

bool MainWindow::SignInLoadFailed(TimelineStore::Failure failure) {
  int note = 0;
  switch (failure) {
    case TimelineStore::Failure::Unreachable:
      note = kNoServiceThere;
      break;
    case TimelineStore::Failure::ServerError:
      note = kNoServiceAtPath;
      break;
    case TimelineStore::Failure::Unreadable:
      note = kNotThisService;
      break;
    default:
      return false;
  }
  if (!signInToCheck_.exchange(false)) return false;
  const std::u16string user = textOr(client_.userName());
  const std::u16string pass = textOr(client_.password());
  const std::u16string text = text::formatted(res::string(note), {currentEndpoints()->readApi});
  ui::runOnUiThread([&] { AskSignIn(user.c_str(), pass.c_str(), false, text); });
  return true;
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
      SignInDialog signIn(settings_, u"", u"", currentEndpoints()->readApi);
      if (signIn.Run(window()) == IDOK) {
        chosen.userName = signIn.userName();
        chosen.password = signIn.password();
        chosen.server = signIn.server();
        signInToCheck_.store(true);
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
  mutes_.Clear();
  client_.signOut();
  // Each account signs in at its own server.
  UseServer(chosen.server);
  return SignIn(chosen.userName.c_str(), chosen.password.c_str());
}

void MainWindow::NoteGeotagTurnedOn(std::int32_t geotagBefore) {
  // The compose form gets a pointer to settings_.Geotag and can change it, so callers save the
  // value beforehand. Only the step from 0 to 1 shows the hint; a setting that was already 1 does
  // not.
  if (geotagBefore == 0 && settings_.Geotag == 1) {
    settings_.ShowOneTimeMessage(window(), kHintGeotag);
  }
}

HRESULT MainWindow::Compose(const char16_t* text, const char16_t* replyId) {
  const std::int32_t geotagBefore = settings_.Geotag;
  const std::u16string user = textOr(client_.userName());
  const std::u16string password = textOr(client_.password());
  const std::optional<std::u16string> newest = tweets_.sinceId();
  const HRESULT result = UtilsBinding::ComposeStatus(window(), user.c_str(), password.c_str(), text,
                                                     replyId, &settings_.Geotag, 0);
  AfterWriting(result, newest);
  if (result != S_OK) return result;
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
  const std::optional<std::u16string> newest = sent_.sinceId();
  const HRESULT result =
      UtilsBinding::ComposeDirectMessage(window(), user.c_str(), password.c_str(), recipient);
  AfterWriting(result, newest);
  if (result == S_OK && CurrentKind() == TimelineKind::DMSent) {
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
    // A negative index for no selection turns into a very large one in the cast, so this relies on
    // RowEntry giving nothing for an index out of range.
    if (const auto entry = list_.RowEntry(static_cast<std::size_t>(list_.GetSelectedIndex()))) {
      name = entry->screenName();
      if (name.size() > kMaxScreenName) return E_FAIL;
    }
    // One element more than the longest name, all zero at first: copy writes no terminator, so a
    // name of 50 characters is ended by the untouched last element.
    char16_t buffer[kMaxScreenName + 1] = {};
    name.copy(buffer, kMaxScreenName);
    const HRESULT asked = UtilsBinding::PromptScreenName(window(), buffer, kMaxScreenName + 1);
    if (asked != S_OK) return asked;
    name = typedScreenName(buffer);
    if (name.empty()) name = buffer;  // "@" alone is asked for as typed, and is not found
  }
  return ShowUserAndAct(window(), name.c_str());
}

void MainWindow::AfterWriting(HRESULT result, const std::optional<std::u16string>& sinceId) {
  if (result != S_FALSE) return;
  outbox_.Queued(sinceId.value_or(u""));
  UpdateOutboxLine();
}

void MainWindow::UpdateOutboxLine() {
  const WindowHandle line = ui::control(window(), kOutboxLine);
  if (!line) return;
  const int waiting = static_cast<int>(outbox_.Waiting().size());
  const bool shown = waiting > 0;
  if (shown) {
    ui::setText(line, text::formatted(res::pluralString(kWaiting, waiting), {waiting}));
  }
  if (outboxLineShown_ == shown) return;
  outboxLineShown_ = shown;
  ui::show(line, shown);
  const Rect client = ui::clientRect(window());
  ui::sendMessage(window(), WM_SIZE, SIZE_RESTORED,
                  makeLParam(static_cast<std::uint16_t>(client.width()),
                             static_cast<std::uint16_t>(client.height())));
}

void MainWindow::LayOutOutboxLine() {
  const WindowHandle line = ui::control(window(), kOutboxLine);
  const WindowHandle list = ui::control(window(), kListControlId);
  if (!line || !list || !outboxLineShown_) return;
  const Rect client = ui::clientRect(window());
  // One line of the dialog font, at the screen's dots per inch. The text keeps a small margin
  // from the window's edges and from the list's last row, like the rows' own text.
  const int height = std::max(16, ui::dpiY() / 4);
  const int margin = std::max(2, ui::dpiX() / 24);
  ui::moveWindow(line, {margin, client.bottom - height + margin / 2, client.right - margin,
                        client.bottom});
  const Rect own = ui::rectInParent(list);
  ui::moveWindow(list, {own.left, own.top, own.right, std::max(own.top, client.bottom - height)});
}

HRESULT MainWindow::ShowOutbox() {
  OutboxDialog dialog(outbox_);
  dialog.Run(window());
  UpdateOutboxLine();
  if (const auto post = dialog.toEdit()) return EditQueued(*post);
  return S_OK;
}

// The post goes back to being written: its text becomes the draft of its dialog, which offers it
// when it opens, and it leaves the outbox only once that draft is safely stored.
HRESULT MainWindow::EditQueued(const outbox::QueuedPost& post) {
  const bool message = post.kind == outbox::PostKind::Message;
  dialogs::DraftSlot slot{dialogs::DraftKind::Status, {}};
  if (message) {
    slot = {dialogs::DraftKind::Message, post.recipient};
  } else if (!post.replyId.empty()) {
    slot = {dialogs::DraftKind::Reply, post.replyId};
  }
  if (!dialogs::DraftStore::BesideSettings().Save(slot, {post.text, post.withPosition})) {
    return E_FAIL;
  }
  outbox_.store().Remove(post.name);
  UpdateOutboxLine();
  if (message) return ComposeDirect(post.recipient.c_str());
  return Compose(nullptr, post.replyId.empty() ? nullptr : post.replyId.c_str());
}

HRESULT MainWindow::ShowUserAndAct(WindowHandle owner, const char16_t* screenName) {
  // The leading colons select the free function; without them the name would mean this method,
  // which hides it.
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
  // The callback captures the window's handle instead of this and does no more than post; the
  // sending happens in HandleMessage. watchValue fills in nowPlaying_, whose value other than 0
  // marks the watch as running.
  WindowHandle self = window();
  // Each change of the title to a non-empty text is reported to the window.
  return registry::watchValue(
      registry::Root::CurrentUser, kMediaPlayerKey, u"Title", registry::stringGreaterThan(u""),
      [self] { ui::postMessage(self, kNowPlayingChanged, 0, 0); }, nowPlaying_);
}

void MainWindow::PostNowPlaying() {
  const auto user = client_.userName();
  const auto password = client_.password();
  UtilsBinding::PostNowPlaying(user ? user->c_str() : nullptr,
                               password ? password->c_str() : nullptr);
}

void MainWindow::CloseNowPlaying() {
  nowPlayingDelay_.Cancel();
  if (nowPlaying_ == 0) return;
  registry::closeWatch(nowPlaying_);
  nowPlaying_ = 0;
}

void MainWindow::EndSession() {
  client_.abandon();
  ending_ = true;
  PostClose();
}

// Posted instead of sent, so the handler at work returns before the window goes, and the message
// still passes through OnClose, where a busy list can hold it back.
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
  OptionsListDialog dialog(
      settings_, client_.cacheDirectory(),
      [this] {
        settings_.ShareWithWorkers();
        list_.ApplyDisplaySettings(true);
      },
      &mutes_);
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
  // The program keeps running: the page is read in the browser, and the package manager that
  // installs an update replaces the program's files without closing it.
  return result;
}
