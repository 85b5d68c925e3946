// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/TimelineList.h"

#include <array>
#include <atomic>
#include <thread>
#include <utility>

#include "Exe/binding/UtilsBinding.h"
#include "Exe/net/FollowerWatch.h"
#include "Exe/net/ServiceClient.h"
#include "Exe/timeline/MuteList.h"
#include "Exe/timeline/DateTexts.h"
#include "Exe/timeline/RowText.h"
#include "Exe/timeline/StatusItem.h"
#include "Exe/timeline/TimelineStore.h"
#include "Exe/views/CertificateQuestion.h"
#include "Exe/views/NewItemsText.h"
#include "Exe/views/ReadingPosition.h"
#include "Exe/views/ThemeColours.h"
#include "Exe/views/WorkerWait.h"
#include "Platform/base/Text.h"
#include "Platform/device/Notification.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/Window.h"
#include "Shared/settings/Settings.h"
#include "Shared/ui/Layout.h"

// What the workers share with the list. The borrowed objects belong to the host and outlive the
// workers; list is read and written on the user-interface thread only, and so are the settings'
// fields: a worker reads the settings' worker copy, which each start hands over.
struct TimelineList::Refresh {
  Refresh(ServiceClient& c, const Settings& s, TimelineListHost& h)
      : client(c), settings(s), host(h) {}

  ServiceClient& client;
  const Settings& settings;
  TimelineListHost& host;
  AlertPlayer alert = [] { return UtilsBinding::PlayAlert(); };
  std::array<TimelineStore*, 3> checkStores{nullptr, nullptr, nullptr};
  MuteList* mutes = nullptr;             // set before the first load, then only read
  FollowerWatch* followers = nullptr;    // set before the first check
  std::atomic<TimelineKind> lastAlert{TimelineKind::None};

  std::atomic<std::int32_t> busy{0};
  std::atomic<bool> loadRunning{false};   // the load worker's handle is open
  std::atomic<bool> checkRunning{false};  // the check worker's handle is open
  std::atomic<int> threads{0};            // worker threads not yet ended
  std::atomic<std::int32_t> resetSelection{0};
  std::atomic<TimelineStore*> store{nullptr};
  ReadingPosition reading;
  TimelineList* list = nullptr;

  bool takeBusy() {
    std::int32_t idle = 0;
    return busy.compare_exchange_strong(idle, 1);
  }
  TimelineKind displayedKind() const {
    TimelineStore* shown = store.load();
    return shown ? shown->kind() : TimelineKind::None;
  }
  std::u16string self() const { return client.userName().value_or(u""); }
};

namespace {

// C on a row opens its conversation.
constexpr int kConversationKey = 'C';

// How often the rows are redrawn so that their ages stay current.
constexpr unsigned kAgeRedrawMs = 60 * 1000;

bool isDirectMessageKind(TimelineKind kind) {
  return kind == TimelineKind::DMReceived || kind == TimelineKind::DMSent;
}

// What a check's fetch of store brought that the user has not seen: only entries merged in front
// of what it held (the first fetch of a store brings what was there before, not news), none of
// the user's own, none that are muted, and none at or below the reading position seen (empty:
// none kept).
std::int32_t fetchNews(TimelineStore& store, std::u16string_view self, std::u16string_view seen,
                       const MuteFilter& mutes) {
  // A replacing fetch (the first, or one after a block) tells nothing about what is new.
  const bool held = store.lastFetch().valid() && store.mergeMode();
  if (FAILED(store.fetch(false)) || !held) return 0;
  std::int32_t news = 0;
  for (std::int32_t i = 0; i < store.parsedCount(); ++i) {
    const auto entry = store.entryAt(static_cast<std::size_t>(i));
    if (!entry || text::equalsIgnoreCase(entry->screenName(), self)) continue;
    if (mutedIn(mutes, *entry, store.kind(), store.screenName().value_or(u""))) continue;
    if (seen.empty() || IsNewerId(entry->id(), seen)) ++news;
  }
  return news;
}

// The store's entries as the list shows them: without the muted ones.
std::vector<std::shared_ptr<StatusItem>> entriesOf(const TimelineStore& store,
                                                   const MuteFilter& mutes) {
  std::vector<std::shared_ptr<StatusItem>> entries;
  entries.reserve(store.count());
  const std::u16string timelineUser = store.screenName().value_or(u"");
  for (std::size_t i = 0; i < store.count(); ++i) {
    std::shared_ptr<StatusItem> entry = store.entryAt(i);
    if (entry && mutedIn(mutes, *entry, store.kind(), timelineUser)) continue;
    entries.push_back(std::move(entry));
  }
  return entries;
}

// The timeline a notification of these counts opens when clicked.
TimelineKind alertKind(const NewItemCounts& counts) {
  if (counts.mentions > 0) return TimelineKind::Mentions;
  if (counts.messages > 0) return TimelineKind::DMReceived;
  if (counts.statuses > 0) return TimelineKind::Tweets;
  return TimelineKind::None;
}

// Starts a detached worker that counts itself in threads until its very end, and then wakes a
// wait for it. False when no thread can be made.
template <typename Body>
bool startWorker(std::atomic<int>& threads, Body body) {
  threads.fetch_add(1);
  try {
    std::thread([&threads, body = std::move(body)]() mutable {
      body();
      threads.fetch_sub(1);
      WorkerEnded();
    }).detach();
    return true;
  } catch (...) {
    threads.fetch_sub(1);
    return false;
  }
}

}  // namespace

TimelineList::TimelineList(ServiceClient& client, Settings& settings, TimelineListHost& host)
    : AvatarList(client, settings), refresh_(std::make_shared<Refresh>(client, settings, host)) {
  refresh_->list = this;
}

TimelineList::~TimelineList() {
  refresh_->list = nullptr;
  if (mutes_) mutes_->StopListening(muteListener_);
}

void TimelineList::setMuteList(MuteList* mutes) {
  if (mutes_) mutes_->StopListening(muteListener_);
  mutes_ = mutes;
  refresh_->mutes = mutes;
  if (mutes_) muteListener_ = mutes_->Listen([this] { refillRows(); });
}

void TimelineList::setFollowerWatch(FollowerWatch* watch) { refresh_->followers = watch; }

TimelineKind TimelineList::lastAlertKind() const { return refresh_->lastAlert.load(); }

void TimelineList::setCheckStores(TimelineStore* tweets, TimelineStore* mentions,
                                  TimelineStore* dmReceived) {
  refresh_->checkStores = {tweets, mentions, dmReceived};
}

void TimelineList::setAlertPlayer(AlertPlayer player) { refresh_->alert = std::move(player); }

bool TimelineList::busy() const { return refresh_->busy.load() != 0; }
bool TimelineList::loading() const { return refresh_->loadRunning.load(); }
bool TimelineList::checking() const { return refresh_->checkRunning.load(); }
// This count falls later than loadRunning and checkRunning. runLoad clears its flag before it
// shows the failure message and calls afterLoad, so those flags do not tell that a worker is done.
bool TimelineList::refreshRunning() const { return refresh_->threads.load() > 0; }
bool TimelineList::workersRunning() const {
  return refresh_->threads.load() > 0 || avatarWorkerRunning();
}

TimelineKind TimelineList::displayedKind() const { return refresh_->displayedKind(); }
TimelineStore* TimelineList::store() const { return refresh_->store.load(); }
// Does not stop a running load: that one still fetches the store it was started with and fills the
// rows from it.
void TimelineList::setStore(TimelineStore* store) { refresh_->store.store(store); }
void TimelineList::setResetSelection() { refresh_->resetSelection.store(1); }

// Callers read locals that task fills in, which relies on runOnUiThread returning only after the
// task has run. False means the list was gone and task did not run.
bool TimelineList::onList(const std::shared_ptr<Refresh>& refresh,
                          const std::function<void(TimelineList&)>& task) {
  bool ran = false;
  ui::runOnUiThread([&] {
    // Tested inside the call, not on the worker, since the list could be destroyed between a test
    // there and the task.
    if (!refresh->list) return;
    task(*refresh->list);
    ran = true;
  });
  return ran;
}

// Loading ------------------------------------------------------------------------------------

HRESULT TimelineList::startLoad(TimelineStore* store, bool force, bool silent) {
  Refresh& refresh = *refresh_;
  if (!refresh.takeBusy()) return S_OK;
  if (!store) {
    refresh.busy.store(0);
    return E_OUTOFMEMORY;
  }
  // The shown timeline's rows stay while it refreshes; another timeline's rows go at once.
  keepRows_ = store == refresh.store.load() && !rowEntries_.empty();
  resetRows_ = refresh.resetSelection.exchange(0) != 0;
  olderSelect_ = -1;
  if (resetRows_) {
    reselectItem_ = nullptr;
  } else {
    const int selected = GetSelectedIndex();
    reselectItem_ = selected >= 0 ? RowEntry(static_cast<std::size_t>(selected)).get() : nullptr;
  }
  refresh.store.store(store);
  if (FAILED(CreateAvatarImageList())) {
    refresh.busy.store(0);
    return E_FAIL;
  }
  if (keepRows_) {
    ui::listview::setNotice(window(), res::string(kUpdatingNotice),
                            ThemeColours::colour(theme_, ThemeColours::kAge));
  } else {
    clearRows(res::string(kLoadingText));
  }
  return startWorkerLoad(store, force, silent, LoadKind::Refresh);
}

HRESULT TimelineList::startWorkerLoad(TimelineStore* store, bool force, bool silent,
                                      LoadKind kind) {
  Refresh& refresh = *refresh_;
  refresh.settings.ShareWithWorkers();
  refresh.loadRunning.store(true);
  const bool started =
      startWorker(refresh.threads, [shared = refresh_, store, force, silent, kind] {
        runLoad(shared, store, force, silent, kind);
      });
  if (!started) {
    refresh.loadRunning.store(false);
    refresh.busy.store(0);
    if (window()) showRefreshState(*store);
    return E_FAIL;
  }
  return S_OK;
}

// Without a displayed store, startLoad answers E_OUTOFMEMORY unless busy makes it return S_OK
// first.
HRESULT TimelineList::reload() { return startLoad(store(), true, false); }

bool TimelineList::pagesBack() const {
  const TimelineStore* shown = store();
  return shown && shown->takesOlderPages() && !shown->olderExhausted() && !rowEntries_.empty();
}

HRESULT TimelineList::loadOlder() {
  Refresh& refresh = *refresh_;
  TimelineStore* shown = store();
  if (!pagesBack()) return S_FALSE;
  if (!refresh.takeBusy()) return S_OK;
  keepRows_ = true;
  resetRows_ = false;
  reselectItem_ = nullptr;
  // Down on the last row goes on to the first row of the page.
  const int count = ItemCount();
  olderSelect_ = GetSelectedIndex() == count - 1 ? count : -1;
  ui::listview::setNotice(window(), res::string(kOlderNotice),
                          ThemeColours::colour(theme_, ThemeColours::kAge));
  // A page that cannot be had says so in the line above the rows, not in a message box.
  return startWorkerLoad(shown, false, true, LoadKind::Older);
}

void TimelineList::runLoad(const std::shared_ptr<Refresh>& shared, TimelineStore* store, bool force,
                           bool silent, LoadKind kind) {
  Refresh& refresh = *shared;
  refresh.host.ArmWakeUp(0);
  HRESULT result = kind == LoadKind::Older ? store->fetchOlder() : store->fetch(force);
  if (result == S_FALSE) result = S_OK;  // no older page: the end of the timeline
  WindowHandle owner = nullptr;
  std::u16string caption;
  const bool listThere = onList(shared, [&](TimelineList& list) {
    // A failed refresh leaves the store as it was, and the rows show what it still holds.
    HRESULT shown = list.loadDefaultAvatar();
    if (SUCCEEDED(shown)) {
      list.SetRedraw(false);
      shown = list.fillRows(*store);
      if (SUCCEEDED(shown)) shown = list.startAvatarWorker();
    }
    if (SUCCEEDED(result)) result = shown;
    list.showRefreshState(*store);
    refresh.busy.store(0);
    refresh.host.EnableLeftSoftKey();
    list.finishRows();
    owner = ui::parentOf(list.window());
    caption = refresh.settings.Caption;
  });
  if (!listThere) {
    refresh.busy.store(0);
    result = E_FAIL;
  }
  refresh.loadRunning.store(false);
  if (SUCCEEDED(result)) {
    refresh.host.ArmWakeUp(1);
  } else if (listThere && !refresh.client.authenticationFailed() && !silent &&
             !refresh.client.abandoned() &&
             store->refreshFailure() != TimelineStore::Failure::TooLarge) {
    // A load given up because the program ends, or an answer too large to show (the line above
    // the rows says so), needs no box.
    tellOfFailedLoad(shared, *store, owner, caption);
  }
  refresh.client.afterLoad(result);
}

// A certificate that is not trusted is named, with the offer to trust it and load again; any
// other failure is the general message.
void TimelineList::tellOfFailedLoad(const std::shared_ptr<Refresh>& shared,
                                    const TimelineStore& store, WindowHandle owner,
                                    const std::u16string& caption) {
  const std::u16string user = shared->client.userName().value_or(u"");
  switch (AskToTrustCertificate(owner, caption, user)) {
    case CertificateAnswer::NoCertificate: {
      if (shared->host.SignInLoadFailed(store.refreshFailure())) break;
      // A server without this kind of timeline is told as such, not as a load that failed.
      const int failedText = store.refreshFailure() == TimelineStore::Failure::NotAnswered
                                 ? kNotAnsweredText
                                 : kLoadFailedText;
      ui::messageBox(owner, res::string(failedText), caption, ui::MB_OK | ui::MB_ICONWARNING);
      break;
    }
    case CertificateAnswer::Trusted:
      onList(shared, [](TimelineList& list) { list.reload(); });
      break;
    case CertificateAnswer::Declined:
      break;
  }
}

HRESULT TimelineList::fillRows(TimelineStore& store) {
  // What the user was looking at while the refresh ran, so that it stays in place.
  anchor_ = keepRows_ ? anchorOfRows() : ViewAnchor{};
  filling_ = true;
  if (keepRows_) clearRows(nullptr);
  const std::shared_ptr<const MuteFilter> mutes =
      mutes_ ? mutes_->filter() : std::make_shared<const MuteFilter>();
  const std::u16string timelineUser = store.screenName().value_or(u"");
  for (std::size_t i = 0; i < store.count(); ++i) {
    std::shared_ptr<StatusItem> entry = store.entryAt(i);
    if (!entry || entry->hidden()) continue;
    if (mutedIn(*mutes, *entry, store.kind(), timelineUser)) continue;
    const int index = InsertItem(static_cast<int>(rowEntries_.size()), u"",
                                 reinterpret_cast<LParam>(entry.get()));
    if (index < 0 || static_cast<std::size_t>(index) > rowEntries_.size()) return E_FAIL;
    rowEntries_.insert(rowEntries_.begin() + index, std::move(entry));
  }
  return S_OK;
}

// A fetch running now fills the rows itself when it ends, with the mutes as they are then.
void TimelineList::refillRows() {
  TimelineStore* shown = store();
  if (!shown || !window() || !refresh_->takeBusy()) return;
  const int selected = GetSelectedIndex();
  reselectItem_ = selected >= 0 ? RowEntry(static_cast<std::size_t>(selected)).get() : nullptr;
  SetRedraw(false);
  clearRows(nullptr);
  fillRows(*shown);
  refresh_->busy.store(0);
  finishRows();
}

void TimelineList::showRefreshState(const TimelineStore& store) {
  if (!window()) return;
  int reason = 0;
  switch (store.refreshFailure()) {
    case TimelineStore::Failure::None:
      break;
    case TimelineStore::Failure::Unreachable:
      reason = kUnreachableNotice;
      break;
    case TimelineStore::Failure::Untrusted:
      reason = kUntrustedNotice;
      break;
    case TimelineStore::Failure::Refused:
      reason = kRefusedNotice;
      break;
    case TimelineStore::Failure::ServerError:
      reason = kServerErrorNotice;
      break;
    case TimelineStore::Failure::Unreadable:
      reason = kUnreadableNotice;
      break;
    case TimelineStore::Failure::ThreadBroken:
      reason = kThreadBrokenNotice;
      break;
    case TimelineStore::Failure::TooLarge:
      reason = kTooLargeNotice;
      break;
    case TimelineStore::Failure::NotAnswered:
      reason = kNotAnsweredNotice;
      break;
  }
  std::u16string notice;
  if (reason != 0) {
    notice = res::string(reason);
    const std::u16string updated = localTimeOfDayText(store.lastFetch());
    // A broken thread is not a refresh that failed: its time says nothing.
    if (!updated.empty() && reason != kThreadBrokenNotice && reason != kNotAnsweredNotice) {
      notice = text::formatted(res::string(kNoticeWithTime), {notice, updated});
    }
  }
  ui::listview::setNotice(window(), notice, ThemeColours::colour(theme_, ThemeColours::kAge));
}

// After the rows are in: the finished empty text, the selection and the layout.
void TimelineList::finishRows() {
  filling_ = true;
  SetEmptyText(res::string(kEmptyText));
  SetRedraw(true);
  const bool positionKept = !refresh_->reading.Seen(refresh_->self(), displayedKind()).empty();
  if (ItemCount() == 0) {
    if (window()) ui::invalidate(window());
  } else {
    // Kept rows stay where they were, with what came in above the top row out of sight; a
    // timeline shown anew opens at its reading position.
    int top = -1;
    if (resetRows_) {
      top = 0;
    } else if (keepRows_) {
      top = indexOfId(anchor_.topId);
    } else {
      top = readingRow();
    }
    if (top >= 0) ui::listview::setTopIndex(window(), top);
    int found = resetRows_ ? 0 : indexOfEntry(keepRows_ ? anchor_.selected : reselectItem_);
    if (found < 0 && keepRows_ && !resetRows_) found = indexOfId(anchor_.selectedId);
    if (found < 0 && !selectId_.empty()) found = indexOfId(selectId_);
    if (olderSelect_ >= 0 && olderSelect_ < ItemCount()) found = olderSelect_;
    if (found < 0) found = top >= 0 ? top : 0;
    SelectItem(found);
  }
  reselectItem_ = nullptr;
  anchor_ = ViewAnchor{};
  selectId_.clear();
  olderSelect_ = -1;
  filling_ = false;
  // What the list opened with counts as seen the first time (nothing before it was missed), and
  // after the user's own post, which shows the top.
  if (!positionKept || resetRows_) noteSeen();
  countUnread();
  keepRows_ = false;
  resetRows_ = false;
  layOutParent();
  // The rows' ages ("5 min ago") move on with the clock, not only when a row is drawn anew.
  RedrawEvery(kAgeRedrawMs);
}

void TimelineList::clearRows(const char16_t* text) {
  // The control's items go first, since they carry bare pointers to entries that rowEntries_ keeps
  // alive.
  ClearItems(text);
  rowEntries_.clear();
}

TimelineList::ViewAnchor TimelineList::anchorOfRows() const {
  ViewAnchor anchor;
  if (!window()) return anchor;
  if (const auto top = RowEntry(static_cast<std::size_t>(ui::listview::topIndex(window())))) {
    anchor.topId = top->id();
  }
  const int selected = GetSelectedIndex();
  if (const auto entry = selected >= 0 ? RowEntry(static_cast<std::size_t>(selected)) : nullptr) {
    anchor.selected = entry.get();
    anchor.selectedId = entry->id();
  }
  return anchor;
}

int TimelineList::indexOfId(std::u16string_view id) const {
  if (id.empty()) return -1;
  for (std::size_t i = 0; i < rowEntries_.size(); ++i) {
    if (rowEntries_[i]->id() == id) return static_cast<int>(i);
  }
  return -1;
}

int TimelineList::readingRow() const {
  const std::u16string seen = refresh_->reading.Seen(refresh_->self(), displayedKind());
  if (seen.empty()) return -1;
  // The row of the position, or the newest row below it when that one is gone.
  for (std::size_t i = 0; i < rowEntries_.size(); ++i) {
    if (!IsNewerId(rowEntries_[i]->id(), seen)) return static_cast<int>(i);
  }
  return -1;
}

void TimelineList::noteSeen() {
  const TimelineKind kind = displayedKind();
  if (!window() || !ReadingPosition::Kept(kind) || rowEntries_.empty()) return;
  std::u16string newest;
  for (const int row : {ui::listview::topIndex(window()), GetSelectedIndex()}) {
    const auto entry = row >= 0 ? RowEntry(static_cast<std::size_t>(row)) : nullptr;
    if (entry && (newest.empty() || IsNewerId(entry->id(), newest))) newest = entry->id();
  }
  if (!newest.empty() && refresh_->reading.See(refresh_->self(), kind, newest)) countUnread();
}

void TimelineList::countUnread() {
  const TimelineKind kind = displayedKind();
  if (!ReadingPosition::Kept(kind)) return;
  ReadingPosition& reading = refresh_->reading;
  const std::u16string self = refresh_->self();
  const std::int32_t count =
      ReadingPosition::CountUnread(kind, rowEntries_, reading.Seen(self, kind), self);
  if (count == reading.Unread(kind)) return;
  reading.SetUnread(kind, count);
  refresh_->host.UnreadChanged();
}

std::int32_t TimelineList::unreadCount(TimelineKind kind) const {
  return refresh_->reading.Unread(kind);
}

HRESULT TimelineList::markAllRead() {
  const TimelineKind kind = displayedKind();
  if (!ReadingPosition::Kept(kind) || rowEntries_.empty()) return S_FALSE;
  std::u16string newest;
  for (const auto& entry : rowEntries_) {
    if (newest.empty() || IsNewerId(entry->id(), newest)) newest = entry->id();
  }
  refresh_->reading.See(refresh_->self(), kind, newest);
  countUnread();
  return S_OK;
}

void TimelineList::ViewMoved() {
  if (filling_ || !window()) return;
  noteSeen();
  // Scrolled to the end: the page below comes, once, while the store still has one.
  if (ui::listview::scrolledToEnd(window()) && ui::listview::topIndex(window()) > 0 &&
      pagesBack()) {
    loadOlder();
  }
}

// Compares addresses without reading the entry, so the entry may already have been freed.
int TimelineList::indexOfEntry(const StatusItem* entry) const {
  if (!entry) return -1;
  for (std::size_t i = 0; i < rowEntries_.size(); ++i) {
    if (rowEntries_[i].get() == entry) return static_cast<int>(i);
  }
  return -1;
}

void TimelineList::layOutParent() {
  if (!window()) return;
  WindowHandle parent = ui::parentOf(window());
  if (!parent) return;
  const Rect client = ui::clientRect(parent);
  // Sends the parent its present size, so that its own resize handling places the list. A client
  // area of 240 by 268 puts 240 in the low word and 268 in the high word.
  ui::sendMessage(parent, WM_SIZE, SIZE_RESTORED,
                  makeLParam(static_cast<std::uint16_t>(client.width()),
                             static_cast<std::uint16_t>(client.height())));
}

std::shared_ptr<StatusItem> TimelineList::RowEntry(std::size_t row) const {
  return HeldRow(rowEntries_, row);
}

std::shared_ptr<UserItem> TimelineList::RowUser(std::size_t row) const { return RowEntry(row); }

// Checking -----------------------------------------------------------------------------------

HRESULT TimelineList::startCheck() {
  Refresh& refresh = *refresh_;
  if (refresh.busy.load() != 0 || refresh.settings.Refresh == 0) return S_OK;
  if (refresh.checkRunning.load()) return E_FAIL;
  refresh.settings.ShareWithWorkers();
  refresh.checkRunning.store(true);
  if (!startWorker(refresh.threads, [shared = refresh_] { runCheck(shared); })) {
    refresh.checkRunning.store(false);
    return E_FAIL;
  }
  return S_OK;
}

void TimelineList::runCheck(const std::shared_ptr<Refresh>& shared) {
  Refresh& refresh = *shared;
  const SettingsCopy settings = refresh.settings.WorkerCopy();
  HRESULT result = S_OK;
  bool reloadShown = false;
  if (refresh.busy.load() == 0) {
    refresh.host.ArmWakeUp(0);
    onList(shared, [](TimelineList& list) {
      if (list.ItemCount() == 0) list.clearRows(res::string(kLoadingText));
    });
    // A store a load holds counts as fetched without news.
    const std::u16string self = refresh.self();
    const std::shared_ptr<const MuteFilter> mutes =
        refresh.mutes ? refresh.mutes->filter() : std::make_shared<const MuteFilter>();
    auto check = [&](TimelineStore* store) -> std::int32_t {
      if (!store || !refresh.takeBusy()) return 0;
      const std::u16string seen = refresh.reading.Seen(self, store->kind());
      const std::int32_t news = fetchNews(*store, self, seen, *mutes);
      refresh.reading.SetUnread(
          store->kind(),
          ReadingPosition::CountUnread(store->kind(), entriesOf(*store, *mutes), seen, self));
      // The shown list takes in the user's own new posts too, though they are no news.
      if (store->parsedCount() > 0 && store->kind() == refresh.displayedKind()) reloadShown = true;
      refresh.busy.store(0);
      return news;
    };
    // Every store is refreshed for the lists; only the kinds the user wants alerts for count.
    NewItemCounts counts;
    const auto counted = [](std::int32_t news, std::int32_t wanted) { return wanted ? news : 0; };
    if (settings.LAR == 0) {
      counts.statuses = counted(check(refresh.checkStores[0]), settings.AlertTweets);
    }
    counts.mentions = counted(check(refresh.checkStores[1]), settings.AlertMentions);
    counts.messages = counted(check(refresh.checkStores[2]), settings.AlertMessages);
    if (refresh.followers && settings.AlertFollowers && !refresh.client.authenticationFailed()) {
      counts.followers = refresh.followers->Check(refresh.client, self);
    }
    if (refresh.client.authenticationFailed()) {
      result = E_FAIL;
    } else if (counts.total() > 0 && settings.Sounds == 1) {
      refresh.lastAlert.store(alertKind(counts));
      device::setNextNotificationBody(NewItemsText(counts));
      refresh.alert();
    }
    // Silent, but the shown timeline tells when its last refresh failed, and the counts show.
    onList(shared, [&refresh](TimelineList& list) {
      if (TimelineStore* shown = list.store()) list.showRefreshState(*shown);
      refresh.host.UnreadChanged();
    });
  }
  refresh.checkRunning.store(false);
  if (FAILED(result)) return;  // the timed refresh stays off until a load succeeds
  if (reloadShown) {
    // The store was fetched moments ago, so this shows its entries without a request.
    onList(shared, [](TimelineList& list) { list.startLoad(list.store(), false, true); });
  } else {
    refresh.host.ArmWakeUp(1);
  }
}

// Display settings and drawing ---------------------------------------------------------------

HRESULT TimelineList::ApplyDisplaySettings(bool reapplying) {
  return ApplyDisplaySettings(settings(), reapplying);
}

HRESULT TimelineList::ApplyDisplaySettings(const Settings& settings, bool reapplying) {
  // Set first, because the colours and the notice below are looked up by it.
  theme_ = settings.Theme;
  const std::int32_t size = settings.ListFontSize();
  const HRESULT fonts = SetFontSizes(size, size);
  SetColours(ThemeColours::colour(theme_, ThemeColours::kText),
             ThemeColours::colour(theme_, ThemeColours::kBackground));
  // A first call ends here with S_OK even if the fonts could not be made; only a reapplying call
  // reports that.
  if (!reapplying) return S_OK;
  if (FAILED(fonts)) return fonts;
  if (!window()) return E_FAIL;
  if (TimelineStore* shown = store()) showRefreshState(*shown);
  layOutParent();
  ui::listview::setBackgroundColour(window(),
                                    ThemeColours::colour(theme_, ThemeColours::kBackground));
  ui::invalidate(window());
  return S_OK;
}

Colour TimelineList::rowBackground(const StatusItem& entry, bool selected) const {
  // Selection goes before a mention, so a selected row that mentions the user has the selected
  // background.
  if (selected) return ThemeColours::colour(theme_, ThemeColours::kSelectedBackground);
  if (entry.mentionsMe()) return ThemeColours::colour(theme_, ThemeColours::kMentionBackground);
  return ThemeColours::colour(theme_, ThemeColours::kBackground);
}

HRESULT TimelineList::DrawItem(const DrawItemRecord& record) {
  if (!record.dc || record.itemId < 0) return E_INVALIDARG;
  const std::shared_ptr<StatusItem> entry = RowEntry(static_cast<std::size_t>(record.itemId));
  if (!entry) return E_INVALIDARG;
  const std::u16string age = ageText(entry->createdAt());
  const bool selected = RowSelected(record);
  // The server's activity notices are told apart from what people wrote by grey text.
  const auto textColour = [&](ThemeColours::Role role) {
    if (selected) return ThemeColours::colour(theme_, ThemeColours::kSelectedText);
    if (entry->activity()) return ThemeColours::greyText(theme_);
    return ThemeColours::colour(theme_, role);
  };
  const auto texts = [&](ui::DeviceContext& dc, const RowFrame& frame) {
    const int top = frame.label.top;
    const int headerBottom = top + frame.headerHeight;
    {
      const ui::ScopedSelect font(dc, headerFont());
      int nameRight = frame.textRight;
      if (!age.empty()) {
        const int width = dc.textExtent(age).width;
        Rect ageRect{frame.textRight - width, top, frame.textRight, headerBottom};
        dc.setTextColour(textColour(ThemeColours::kAge));
        dc.drawText(age, ageRect,
                    ui::DT_RIGHT | ui::DT_SINGLELINE | ui::DT_NOCLIP | ui::DT_NOPREFIX);
        nameRight = ageRect.left - frame.margin;
      }
      Rect nameRect{frame.textLeft, top, nameRight, headerBottom};
      dc.setTextColour(textColour(ThemeColours::kName));
      dc.drawText(settings().ShowScreenNames == 1 ? entry->screenName() : entry->name(), nameRect,
                  ui::DT_SINGLELINE | ui::DT_NOPREFIX | ui::DT_END_ELLIPSIS);
    }
    const ui::ScopedSelect font(dc, bodyFont());
    Rect bodyRect{frame.textLeft, headerBottom, frame.textRight, headerBottom + frame.bodyHeight};
    dc.setTextColour(textColour(ThemeColours::kText));
    dc.drawText(RowText(entry->text()), bodyRect,
                ui::DT_WORDBREAK | ui::DT_NOPREFIX | ui::DT_END_ELLIPSIS);
  };
  return DrawPictureRow(record, *entry, rowBackground(*entry, selected), texts);
}

// Acting on rows -----------------------------------------------------------------------------

void TimelineList::ActivateItem(int index) { ActivateRow(index); }

HRESULT TimelineList::ActivateRow(int index) {
  if (index < 0) return E_INVALIDARG;
  const std::shared_ptr<StatusItem> entry = RowEntry(static_cast<std::size_t>(index));
  if (!entry) return E_INVALIDARG;
  const StatusAction action = refresh_->host.ShowStatus(window(), entry, displayedKind());
  if (action != StatusAction::Deleted) return ActOnStatus(entry.get(), action);
  // A refresh may have refilled the rows while the status view was open.
  index = indexOfEntry(entry.get());
  if (index >= 0 && DeleteItem(index)) rowEntries_.erase(rowEntries_.begin() + index);
  const int count = ItemCount();
  // The row below takes the deleted one's place; after the last row, the new last row.
  if (count > 0 && index >= 0) SelectItem(index < count ? index : count - 1);
  entry->setHidden(true);
  forgetDeleted(*entry);
  return S_OK;
}

// The deleted entry leaves the displayed store's saved answer too. A refresh that runs now
// rewrites that answer itself, so the list leaves it to the refresh.
void TimelineList::forgetDeleted(const StatusItem& entry) {
  TimelineStore* shown = store();
  if (!shown || !refresh_->takeBusy()) return;
  shown->forgetEntry(entry);
  refresh_->busy.store(0);
}

HRESULT TimelineList::ActOnStatus(const StatusItem* status, StatusAction action) {
  if (!status) return E_INVALIDARG;
  TimelineStore* shown = store();
  if (!shown) return E_FAIL;
  const bool directMessages = isDirectMessageKind(shown->kind());
  TimelineListHost& host = refresh_->host;
  // Copies, so the pointers handed to the host stay valid even if the entry is freed during the
  // call.
  const std::u16string screenName = status->screenName();
  const std::u16string id = status->id();
  switch (action) {
    case StatusAction::Reply: {
      const std::u16string text = u"@" + screenName + u" ";
      // A direct message passes null, so its id is not taken for that of a status being answered.
      return host.Compose(text.c_str(), directMessages ? nullptr : id.c_str());
    }
    case StatusAction::Retweet: {
      if (directMessages) return E_UNEXPECTED;
      const std::u16string text = status->text();
      return host.Retweet(screenName.c_str(), text.c_str(), id.c_str());
    }
    case StatusAction::DirectMessage:
      return host.ComposeDirect(screenName.c_str());
    default:
      return S_OK;
  }
}

HRESULT TimelineList::KeyDown(int virtualKey, LParam keyData) {
  constexpr LParam kRepeatBit = LParam{1} << 30;  // the key was already down
  if (ItemCount() == 0 || (keyData & kRepeatBit)) return E_FAIL;
  if (virtualKey != VK_LEFT && virtualKey != VK_RIGHT && virtualKey != VK_UP &&
      virtualKey != VK_DOWN && virtualKey != kConversationKey) {
    return E_FAIL;
  }
  const int selected = GetSelectedIndex();
  const std::shared_ptr<StatusItem> entry =
      selected >= 0 ? RowEntry(static_cast<std::size_t>(selected)) : nullptr;
  if (!entry) return E_INVALIDARG;
  switch (virtualKey) {
    case VK_LEFT:
      return ActOnStatus(entry.get(), isDirectMessageKind(displayedKind())
                                          ? StatusAction::DirectMessage
                                          : StatusAction::Reply);
    case VK_RIGHT:
      return ActOnStatus(entry.get(), StatusAction::Retweet);
    case kConversationKey:
      if (isDirectMessageKind(displayedKind())) return E_FAIL;  // messages have no threads
      return refresh_->host.ShowConversation(ui::parentOf(window()), entry);
    default:
      // Down on the last row brings the older page instead of going round to the top.
      if (virtualKey == VK_DOWN && selected == ItemCount() - 1 && pagesBack()) {
        loadOlder();
        return S_OK;
      }
      return wrapSelection(virtualKey);
  }
}

// Up on the first row goes to the last, Down on the last to the first, when the user wants it.
HRESULT TimelineList::wrapSelection(int virtualKey) {
  const int count = ItemCount();
  // With a single row, wrapping would select the same row again. With five, Up on row 0 selects
  // row 4 and Down on row 4 selects row 0; elsewhere the result is E_FAIL and the selection is
  // left as it is.
  if (settings().WrapList != 1 || count < 2) return E_FAIL;
  const int selected = GetSelectedIndex();
  if (virtualKey == VK_UP && selected == 0) {
    SelectItem(count - 1);
    return S_OK;
  }
  if (virtualKey == VK_DOWN && selected == count - 1) {
    SelectItem(0);
    return S_OK;
  }
  return E_FAIL;
}

// What a screen reader says for a row: the same name, age and text the row paints.
std::u16string TimelineList::AccessibleText(int index) const {
  const std::shared_ptr<StatusItem> entry =
      index >= 0 ? RowEntry(static_cast<std::size_t>(index)) : nullptr;
  if (!entry) return OwnerDrawList::AccessibleText(index);
  std::u16string words = settings().ShowScreenNames == 1 ? entry->screenName() : entry->name();
  for (const std::u16string& part : {ageText(entry->createdAt()), RowText(entry->text())}) {
    if (!part.empty()) words += u", " + part;
  }
  return words;
}
