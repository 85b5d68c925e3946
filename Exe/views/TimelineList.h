// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list that shows the statuses or direct messages of one timeline store, and the controller
// that refreshes it. A load refreshes the displayed store on a worker thread and then fills the
// rows on the user-interface thread; a background check refreshes the friends timeline, the
// mentions and the received messages, plays the alert when any had news and reloads the shown
// timeline quietly when it had. One fetch runs at a time per list, guarded by busy(), which is
// tested and set in one atomic step.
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
  static constexpr int kNoticeWithTime = 264;
  static constexpr int kThreadBrokenNotice = 1091;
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

  // Refreshes store (which becomes the displayed one) and refills the rows. S_OK without doing
  // anything while busy; E_OUTOFMEMORY without a store; E_FAIL when the image list or the worker
  // cannot be made. force: fetch even within 120 seconds of the last fetch; silent: no failure
  // message.
  HRESULT startLoad(TimelineStore* store, bool force, bool silent);
  // startLoad(displayed store, force, not silent).
  HRESULT reload();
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

  static void runLoad(const std::shared_ptr<Refresh>& refresh, TimelineStore* store, bool force,
                      bool silent);
  static void runCheck(const std::shared_ptr<Refresh>& refresh);
  static bool onList(const std::shared_ptr<Refresh>& refresh,
                     const std::function<void(TimelineList&)>& task);

  HRESULT fillRows(TimelineStore& store);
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
  // The entry to select after the next load (selectOnLoad); user-interface thread.
  std::u16string selectId_;
  // The rows' entries, index for index; user-interface thread.
  std::vector<std::shared_ptr<StatusItem>> rowEntries_;
  // The scheme of the Theme setting last applied; user-interface thread.
  std::int32_t theme_ = 0;
  std::shared_ptr<Refresh> refresh_;
};
