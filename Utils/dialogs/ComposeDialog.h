// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The compose dialog: the user writes a status (new, a reply, or an old-style "RT" retweet) and
// posts it. It counts the characters left, can attach the device's position, and offers three
// commands that work on the text: attach a photo, insert a shortened link, post my location.
//
// Every network step runs on the send base's worker, so the dialog keeps answering while it
// waits; a send, upload, shortening or location post marks the dialog busy, and while busy the
// send key is grey, the text is read-only and a further send is ignored. A failure shows its
// message and leaves the dialog open with the text as it was.
//
// What is written is kept as a draft (see DraftKeeper) for its slot, a new status or a reply to
// one status, and offered again the next time that slot is opened: the draft's text and position
// box replace what the dialog would open with, with the caret at the end. Retweet mode keeps no
// draft: its text is the retweeted status's and would take the new status's slot.
//
// The counter counts down from the account's text limit (Shared/settings/TextLimit.h); with a
// server that sets none it is hidden and the text is not cut.
//
// The location reader calls back on its own thread; those calls only hand the fix or the failure
// over to the user-interface thread, where all of the dialog's state changes happen (except those
// of the worker), so a Cancel during a fix never waits for the reader while the reader waits for
// this thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/base/Result.h"
#include "Platform/http/Timeouts.h"
#include "Utils/dialogs/SendDialog.h"
#include "Utils/media/LocationListener.h"

class ComposeDialog : public SendDialog, public media::LocationListener {
 public:
  static constexpr int kTemplateId = 450;
  static constexpr int kMenuBarId = 404;
  static constexpr int kTitleLabel = 620;
  static constexpr int kCounterLabel = 621;
  static constexpr int kTextEdit = 650;
  static constexpr int kPositionCheck = 655;
  static constexpr int kSendCommand = 502;
  static constexpr int kAttachPhotoCommand = 516;
  static constexpr int kShortLinkCommand = 525;
  static constexpr int kPostLocationCommand = 530;

  struct Request {
    const char16_t* userName = nullptr;  // borrowed, like the other texts, for the dialog's life
    const char16_t* password = nullptr;
    const char16_t* initialText = nullptr;  // null: none
    const char16_t* replyId = nullptr;      // null: not a reply
    // Sets the position box at start and gets its state after a successful post; unused (and
    // untouched) in retweet mode.
    std::int32_t* geotag = nullptr;
    bool retweetMode = false;  // other title and send label, no position box, no text commands
  };

  explicit ComposeDialog(const Request& request, http::Timeouts timeouts = {});
  ~ComposeDialog() override;

  // IDOK once a status was posted, kQueued when it went to the outbox, IDCANCEL when cancelled or
  // when set-up failed.
  using DialogBase::Run;

  // Inserts text at the caret, after a space when it would otherwise stick to a word.
  void InsertAtCaret(std::u16string_view text);

  bool waitingForPosition() const { return waitingForPosition_.load(); }
  // The most characters a status may have here; 0: no limit.
  int textLimit() const { return textLimit_; }

  // LocationListener, called on the location reader's thread.
  int OnPosition(const device::GpsPosition& position) override;
  int OnDeviceState(const device::GpsDeviceState& state) override;
  void OnFailure(bool tellUser) override;

 private:
  enum class LocationMode { AttachToPost = 0, LocationPost = 1 };

  bool OnInit() override;
  void OnSize(int width, int height) override;
  bool StaticTextColour(int controlId, Colour& colour) const override;

  // SendDialog.
  HRESULT SendRequest(HttpTransport& transport) override;
  bool HasSomethingToSend() const override;
  // With the position box ticked, the send waits for a fix first.
  void OnSend() override;
  void OnBusyChanged(bool busy) override;
  // Cancel also gives up the wait for a fix while busy.
  bool MayCancel() const override;
  void OnCancel() override;
  void OnSent() override;
  std::optional<outbox::QueuedPost> PostToQueue() const override;

  // Refreshes the counter and the send key.
  void UpdateCounter();
  // The text and the position box the dialog opens with: the draft's when there is one.
  void ShowInitialText(WindowHandle edit, WindowHandle check);
  dialogs::Draft CurrentDraft() const;
  void AttachPhoto();
  void StartPhotoUpload(const std::u16string& path);
  void InsertShortLink();
  void PostMyLocation();
  bool StartReader();
  // The user-interface thread's half of the reader's callbacks.
  void AcceptFix();
  void LocationFailed(bool tellUser);
  void StopReader();
  void StartLocationPost(double latitude, double longitude);
  void LocationPostEnded(HRESULT result, const std::u16string& post);
  // Runs task on the user-interface thread later, unless the dialog object is gone by then.
  void Later(std::function<void()> task);

  const Request request_;
  const int textLimit_;

  std::atomic<bool> waitingForPosition_{false};
  std::atomic<LocationMode> locationMode_{LocationMode::AttachToPost};
  std::atomic<double> latitude_{0.0};
  std::atomic<double> longitude_{0.0};
  bool readerStarted_ = false;
  // The text a location post replaced with the waiting text, given back when the post fails.
  std::u16string textBeforeLocation_;
  // Whether the last send attached the position, as the worker read the box; the geotag keeps it.
  std::atomic<bool> sentWithPosition_{false};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
