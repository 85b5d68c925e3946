// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list that shows the statuses or direct messages of one timeline store, and the controller
// that refreshes it. A load refreshes the displayed store on a worker thread and then fills the
// rows on the user-interface thread; a background check refreshes the friends timeline, the
// mentions and the received messages, plays the alert when any had news and reloads the shown
// timeline quietly when it had. One fetch runs at a time per list, guarded by busy(), which is
// tested and set in one atomic step.
//
// A refresh of the shown timeline keeps its rows on screen while it runs, with a line above them
// that says so, and puts the new rows in above the row at the top, which stays where it was. Down
// on the last row, or scrolling to the end, appends the next older page. Each of the main
// window's timelines keeps the user's reading position (ReadingPosition) and counts the entries
// of others above it as unread.
//
// Rows hold their entries as shared records: an entry that a replacing fetch drops from its store
// stays alive while a row or the avatar worker still refers to it.
//
// The host contract of OwnerDrawList applies (control id 650). The host implements
// TimelineListHost and must outlive every worker: it refuses to close while busy(), and waits for
// !workersRunning() before the list goes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Exe/timeline/TimelineKind.h"
#include "Exe/views/AvatarList.h"
#include "Exe/views/StatusAction.h"
#include "Exe/views/TimelineListHost.h"
#include "Platform/base/Result.h"

class FollowerWatch;
class MuteList;
class ServiceClient;
class StatusItem;
class TimelineStore;
struct Settings;

class TimelineList : public AvatarList {
 public:
  // The list's texts, by string id of the resource bundle.
  static constexpr int kLoadingText = 222;
  static constexpr int kEmptyText = 223;
  static constexpr int kLoadFailedText = 226;
  // The line above the rows while the shown store's last refresh failed, and its form with the
  // time of the last successful one.
  static constexpr int kUnreachableNotice = 260;
  static constexpr int kServerErrorNotice = 261;
  static constexpr int kUnreadableNotice = 262;
  static constexpr int kRefusedNotice = 263;
  static constexpr int kUntrustedNotice = 1240;
  static constexpr int kNoticeWithTime = 264;
  static constexpr int kThreadBrokenNotice = 1091;
  // The line above the rows while a refresh of the shown rows runs, and while an older page comes.
  static constexpr int kUpdatingNotice = 1130;
  static constexpr int kOlderNotice = 1131;
  static constexpr int kTooLargeNotice = 1270;
  static constexpr int kNotAnsweredText = 1170;
  static constexpr int kNotAnsweredNotice = 1171;

  // Plays the new-item alert; the default is the utils library's PlayAlert.
  using AlertPlayer = std::function<HRESULT()>;

  // All borrowed; they must outlive the list and its workers.
  TimelineList(ServiceClient& client, Settings& settings, TimelineListHost& host);
  ~TimelineList() override;

  // The stores the background check refreshes (any may be null: not checked). Set before the
  // first check.
  void setCheckStores(TimelineStore* tweets, TimelineStore* mentions, TimelineStore* dmReceived);
  void setAlertPlayer(AlertPlayer player);
  // The account's mutes (borrowed, nullable: nothing muted): muted statuses get no row and no
  // alert, and a change to the mutes redraws the rows from the store at once. Set before the
  // first load.
  void setMuteList(MuteList* mutes);
  // Where the check learns of new followers (borrowed, nullable: not checked). Set before the
  // first check.
  void setFollowerWatch(FollowerWatch* watch);
  // The timeline the last alert was mostly about (mentions before messages before the friends
  // timeline); TimelineKind::None when the last alert was only about followers, or none was
  // raised. Any thread.
  TimelineKind lastAlertKind() const;

  // Refreshes store (which becomes the displayed one) and refills the rows. S_OK without doing
  // anything while busy; E_OUTOFMEMORY without a store; E_FAIL when the image list or the worker
  // cannot be made. force: fetch even within 120 seconds of the last fetch; silent: no failure
  // message.
  HRESULT startLoad(TimelineStore* store, bool force, bool silent);
  // startLoad(displayed store, force, not silent).
  HRESULT reload();
  // Appends the page of entries older than the last row of the displayed store. S_OK without
  // doing anything while busy; S_FALSE when the store has no older pages (or none are left).
  HRESULT loadOlder();

  // The entries of others newer than the reading position of kind, as last counted.
  std::int32_t unreadCount(TimelineKind kind) const;
  // Moves the shown timeline's reading position to its newest row; S_FALSE when it has no rows or
  // keeps no position.
  HRESULT markAllRead();
  // Starts the background check. S_OK without doing anything while busy or when Refresh is 0;
  // E_FAIL while a check still runs or when its worker cannot be made.
  HRESULT startCheck();

  // A store is being fetched by either worker.
  bool busy() const;
  bool loading() const;
  bool checking() const;
  // A load, check or avatar worker is still running.
  bool workersRunning() const;
  // A load or check worker is still running (it may still call the host).
  bool refreshRunning() const;

  // The displayed store's kind; TimelineKind::None without one.
  TimelineKind displayedKind() const;
  TimelineStore* store() const;
  // Changes the displayed store without a load (the main window sets none on sign-out).
  void setStore(TimelineStore* store);
  // The next load selects the first row instead of the previously selected entry.
  void setResetSelection();
  // The row of the entry with this id is selected once the next load has put the rows in.
  void selectOnLoad(std::u16string id) { selectId_ = std::move(id); }

  // Font sizes and colours from settings (Font and Theme). reapplying also remakes the fonts, has
  // the parent lay the list out and repaints it; E_FAIL when that fails.
  HRESULT ApplyDisplaySettings(const Settings& settings, bool reapplying);
  HRESULT ApplyDisplaySettings(bool reapplying);

  void ActivateItem(int index) override;
  // ActivateItem with its result.
  HRESULT ActivateRow(int index);
  HRESULT DrawItem(const DrawItemRecord& record) override;
  HRESULT KeyDown(int virtualKey, LParam keyData) override;
  void ViewMoved() override;
  // The row's author, age and text, as the row shows them.
  std::u16string AccessibleText(int index) const override;
  // Reply, retweet or direct message on status through the host; anything else does nothing.
  // E_INVALIDARG without a status, E_FAIL without a displayed store, E_UNEXPECTED for a retweet
  // of a direct message.
  HRESULT ActOnStatus(const StatusItem* status, StatusAction action);

  // The entry a row shows; null for no such row or a row the list did not fill itself.
  std::shared_ptr<StatusItem> RowEntry(std::size_t row) const;
  std::shared_ptr<UserItem> RowUser(std::size_t row) const override;

 private:
  // The refresh state, shared with the workers: a worker that outlives the list finds it detached
  // and touches no row.
  struct Refresh;

  // A refresh of the store, or the page below its last entry.
  enum class LoadKind { Refresh, Older };
  static void runLoad(const std::shared_ptr<Refresh>& refresh, TimelineStore* store, bool force,
                      bool silent, LoadKind kind);
  HRESULT startWorkerLoad(TimelineStore* store, bool force, bool silent, LoadKind kind);
  static void runCheck(const std::shared_ptr<Refresh>& refresh);
  static void tellOfFailedLoad(const std::shared_ptr<Refresh>& refresh, const TimelineStore& store,
                               WindowHandle owner, const std::u16string& caption);
  static bool onList(const std::shared_ptr<Refresh>& refresh,
                     const std::function<void(TimelineList&)>& task);

  HRESULT fillRows(TimelineStore& store);
  // The rows the list showed before a refill: the entry at the top and the selected one.
  struct ViewAnchor {
    std::u16string topId;
    const StatusItem* selected = nullptr;
    std::u16string selectedId;
  };
  ViewAnchor anchorOfRows() const;
  int indexOfId(std::u16string_view id) const;
  // Where the rows open: the row of the reading position, or -1 for the top.
  int readingRow() const;
  // The newest row on screen or selected becomes the reading position; recounts the unread.
  void noteSeen();
  void countUnread();
  bool pagesBack() const;
  // The rows again from the displayed store, without a fetch (the mutes changed).
  void refillRows();
  // The line above the rows: what went wrong with the store's last refresh, or nothing.
  void showRefreshState(const TimelineStore& store);
  void finishRows();
  void clearRows(const char16_t* text);
  int indexOfEntry(const StatusItem* entry) const;
  void forgetDeleted(const StatusItem& entry);
  HRESULT wrapSelection(int virtualKey);
  void layOutParent();
  Colour rowBackground(const StatusItem& entry, bool selected) const;

  // Compared by identity only, never dereferenced; user-interface thread.
  const StatusItem* reselectItem_ = nullptr;
  // The load keeps the rows on screen while it runs and puts them back where they were; the rows
  // are being refilled (their moves are not the user's); the row selected after an older page.
  bool keepRows_ = false;
  bool resetRows_ = false;
  bool filling_ = false;
  int olderSelect_ = -1;
  ViewAnchor anchor_;
  // The entry to select after the next load (selectOnLoad); user-interface thread.
  std::u16string selectId_;
  // The rows' entries, index for index; user-interface thread.
  std::vector<std::shared_ptr<StatusItem>> rowEntries_;
  // The scheme of the Theme setting last applied; user-interface thread.
  std::int32_t theme_ = 0;
  std::shared_ptr<Refresh> refresh_;
  MuteList* mutes_ = nullptr;
  std::size_t muteListener_ = 0;
};
