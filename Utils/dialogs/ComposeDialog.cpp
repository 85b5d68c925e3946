// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/dialogs/ComposeDialog.h"

#include <utility>

#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/Window.h"
#include "Shared/http/HttpTransport.h"
#include "Shared/settings/TextLimit.h"
#include "Shared/ui/DialogHelpers.h"
#include "Shared/ui/Layout.h"
#include "Utils/api/EntryArguments.h"
#include "Utils/api/WriteRequests.h"
#include "Utils/dialogs/AlignToControl.h"
#include "Utils/dialogs/DialogStrings.h"

namespace {

constexpr int kScrollToEnd = 999;

dialogs::DraftSlot slotOf(const ComposeDialog::Request& request) {
  if (request.replyId && request.replyId[0] != u'\0') {
    return {dialogs::DraftKind::Reply, request.replyId};
  }
  return {dialogs::DraftKind::Status, {}};
}

}  // namespace

ComposeDialog::ComposeDialog(const Request& request, http::Timeouts timeouts)
    : SendDialog({.templateId = kTemplateId,
                  .menuBarId = kMenuBarId,
                  .overrideBack = true,
                  .clearStyleOnPocketPC = true,
                  .titleControls = {kTitleLabel, kCounterLabel}},
                 {.sendCommand = kSendCommand,
                  .userName = request.userName,
                  .password = request.password,
                  .timeouts = timeouts}),
      request_(request),
      textLimit_(ReadTextLimit(api::textArgument(request.userName).value_or(u""))) {
  if (!request_.retweetMode) {
    KeepDrafts(
        slotOf(request_), [this] { return CurrentDraft(); },
        request_.initialText ? request_.initialText : u"");
  }
  // Photos, links and the position are for a status of one's own text, not a service retweet.
  const auto textCommands = [this] { return !busy() && !request_.retweetMode; };
  commands().Add({
      {kTextEdit, onNotification(EN_CHANGE,
                                 [this] {
                                   UpdateCounter();
                                   DraftChanged();
                                 })},
      {kPositionCheck, onNotification(BN_CLICKED, [this] { DraftChanged(); })},
      {kAttachPhotoCommand, [this](int) { AttachPhoto(); }, textCommands},
      {kShortLinkCommand, [this](int) { InsertShortLink(); }, textCommands},
      {kPostLocationCommand, [this](int) { PostMyLocation(); }, textCommands},
  });
}

ComposeDialog::~ComposeDialog() {
  WaitForWorker();
  StopReader();
  *alive_ = false;
}

bool ComposeDialog::OnInit() {
  const WindowHandle dialog = window();
  const WindowHandle edit = Control(kTextEdit);
  const WindowHandle check = Control(kPositionCheck);
  if (!edit || !check || !menuBar()) return false;
  const int title = request_.retweetMode ? dialogs::kRetweetTitle : dialogs::kComposeTitle;
  const char16_t* user = request_.userName ? request_.userName : u"";
  ui::setText(dialog, text::formatted(res::string(title), {user}));
  EnableSoftKey(kSendCommand, false);
  const int label = request_.retweetMode ? dialogs::kRetweetKey : dialogs::kPostKey;
  if (FAILED(SetSoftKeyText(menuBar(), kSendCommand, res::string(label)))) return false;
  if (textLimit_ == kNoTextLimit) ui::show(Control(kCounterLabel), false);
  ui::edit::setLimit(edit, textLimit_);
  ShowInitialText(edit, check);
  ui::setFocus(edit);
  return true;
}

void ComposeDialog::ShowInitialText(WindowHandle edit, WindowHandle check) {
  if (request_.retweetMode) {
    ui::button::setCheck(check, false);
    ui::show(check, false);
  } else {
    ui::button::setCheck(check, request_.geotag && *request_.geotag != 0);
  }
  const std::optional<dialogs::Draft> draft = SavedDraft();
  if (draft) ui::button::setCheck(check, draft->geotag);
  const char16_t* text = draft ? draft->text.c_str() : request_.initialText;
  if (!text) return;
  ui::setText(edit, text);
  UpdateCounter();
  // Once the dialog shows: the caret at the end, the end in view.
  Later([edit] {
    if (!ui::isWindow(edit)) return;
    const int length = static_cast<int>(ui::text(edit).size());
    ui::edit::setSelection(edit, length, -1);
    ui::edit::scrollLines(edit, kScrollToEnd);
  });
}

dialogs::Draft ComposeDialog::CurrentDraft() const {
  return {ControlText(kTextEdit), ui::button::isChecked(Control(kPositionCheck))};
}

void ComposeDialog::Later(std::function<void()> task) {
  // The task holds its own share of the flag, so the flag can still be read after the dialog is
  // destroyed.
  ui::postToUiThread([alive = alive_, task = std::move(task)] {
    if (*alive) task();
  });
}

void ComposeDialog::UpdateCounter() { ShowCharactersLeft(kTextEdit, kCounterLabel, textLimit_); }

bool ComposeDialog::HasSomethingToSend() const { return !ControlText(kTextEdit).empty(); }

void ComposeDialog::OnBusyChanged(bool busy) {
  UpdateCounter();
  ui::edit::setReadOnly(Control(kTextEdit), busy);
  // What a photo, link or location post left in the text is the user's again.
  if (!busy) DraftChanged();
}

bool ComposeDialog::MayCancel() const { return !busy() || waitingForPosition(); }

void ComposeDialog::OnCancel() {
  if (waitingForPosition()) {
    StopReader();
    LocationFailed(false);
  } else if (!busy()) {
    EndCancelled();
  }
}

void ComposeDialog::OnSize(int, int) {
  const WindowHandle dialog = window();
  // The edit is stretched first, since both labels are then aligned to its new edges.
  StretchAcross(dialog, {kTextEdit, kPositionCheck});
  dialogs::AlignToControl(dialog, dialogs::AlignEdge::Left, kTextEdit, {kTitleLabel});
  dialogs::AlignToControl(dialog, dialogs::AlignEdge::Right, kTextEdit, {kCounterLabel});
}

bool ComposeDialog::StaticTextColour(int controlId, Colour& colour) const {
  if (controlId == kTitleLabel) {
    colour = ui::systemColour(ui::COLOR_HIGHLIGHT);  // the active caption's colour
  } else if (controlId == kCounterLabel) {
    colour = ui::systemColour(ui::COLOR_GRAYTEXT);
  } else {
    return false;
  }
  return true;
}

void ComposeDialog::OnSend() {
  UpdateCounter();
  if (busy() || waitingForPosition() || !HasSomethingToSend()) return;
  if (!request_.retweetMode && ui::button::isChecked(Control(kPositionCheck))) {
    waitingForPosition_.store(true);
    locationMode_.store(LocationMode::AttachToPost);
    if (!StartReader()) LocationFailed(true);
    return;
  }
  StartSend();
}

HRESULT ComposeDialog::SendRequest(HttpTransport& transport) {
  const std::u16string text = ControlText(kTextEdit, textLimit_);
  const bool withPosition = ui::button::isChecked(Control(kPositionCheck));
  sentWithPosition_.store(withPosition);
  if (text.empty()) return E_FAIL;
  return api::PostStatus(transport, text, api::textArgument(request_.replyId), withPosition,
                         latitude_.load(), longitude_.load(), static_cast<std::size_t>(textLimit_));
}

void ComposeDialog::OnSent() {
  if (!request_.retweetMode && request_.geotag) *request_.geotag = sentWithPosition_.load() ? 1 : 0;
}

// A service retweet is no text of the user's own; every other status waits in the outbox as it
// was sent, with the position that went with it.
std::optional<outbox::QueuedPost> ComposeDialog::PostToQueue() const {
  if (request_.retweetMode) return std::nullopt;
  outbox::QueuedPost post;
  post.kind = outbox::PostKind::Status;
  post.text = ControlText(kTextEdit, textLimit_);
  post.replyId = request_.replyId ? request_.replyId : u"";
  post.withPosition = sentWithPosition_.load();
  post.latitude = latitude_.load();
  post.longitude = longitude_.load();
  return post;
}

void ComposeDialog::InsertAtCaret(std::u16string_view text) {
  const WindowHandle edit = Control(kTextEdit);
  const std::u16string current = ui::text(edit);
  if (current.empty()) {
    ui::edit::replaceSelection(edit, text, true);
    return;
  }
  int start = 0;
  int end = 0;
  ui::edit::selection(edit, start, end);
  std::u16string inserted(text);
  // A space is added only for a bare caret right after a non-space: "see" with the caret at 3 and
  // "x" inserted becomes "see x". A selection is replaced as it stands. The range tests keep the
  // index start - 1 inside current.
  const bool afterWord = start == end && start > 0 &&
                         static_cast<std::size_t>(start) <= current.size() &&
                         current[static_cast<std::size_t>(start) - 1] != u' ';
  if (afterWord) inserted.insert(inserted.begin(), u' ');
  ui::edit::replaceSelection(edit, inserted, true);
}
