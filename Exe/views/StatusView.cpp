// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/StatusView.h"

#include <algorithm>
#include <utility>

#include "Exe/binding/UtilsBinding.h"
#include "Exe/net/ServiceClient.h"
#include "Exe/timeline/DateTexts.h"
#include "Exe/timeline/MuteList.h"
#include "Exe/timeline/StatusItem.h"
#include "Exe/timeline/UserProfile.h"
#include "Exe/views/AvatarList.h"
#include "Exe/views/BrowseTimelineDialog.h"
#include "Exe/views/ConversationDialog.h"
#include "Exe/views/DeleteFailure.h"
#include "Exe/views/NotAvailable.h"
#include "Exe/views/PhotoService.h"
#include "Exe/views/ProfileDialog.h"
#include "Exe/views/RefusalText.h"
#include "Exe/views/ShareDialog.h"
#include "Exe/views/StatusHtml.h"
#include "Exe/views/UserTimelineDialog.h"
#include "Exe/views/UserViewContext.h"
#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/Window.h"
#include "Shared/UtilsEntries.h"
#include "Shared/settings/Settings.h"
#include "Shared/ui/Layout.h"
#include "Shared/ui/NotAvailable.h"
#include "Shared/ui/WaitCursor.h"
#include "Shared/ui/DoneNote.h"

namespace {

constexpr int kDefaultAvatarImage = 900;
constexpr std::u16string_view kPhotoScheme = u"twitpic://";

bool startsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
  // The length test has to come first, because std::equal reads as many characters of text as
  // prefix has.
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char16_t a, char16_t b) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    return lower(a) == lower(b);
  });
}

bool equalIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && startsWithIgnoringCase(a, b);
}

// Only web and mail addresses leave the program; anything else a status may hold (script,
// file or data addresses) is refused.
bool isOpenableLink(std::u16string_view link) {
  return startsWithIgnoringCase(link, u"http://") || startsWithIgnoringCase(link, u"https://") ||
         startsWithIgnoringCase(link, u"mailto:");
}

// Runs call, an entry of the utils library. The library's entries whose dialogs are still to come
// tell the user so themselves; when the library or the entry is missing, the view says it.
template <typename Call>
HRESULT callUtils(std::int32_t ordinal, WindowHandle owner, Call call) {
  const HRESULT result = call();
  // E_FAIL alone is ambiguous, as an existing entry may return it too. The box appears only when
  // the entry is also absent; other failures just go back to the caller.
  if (result == E_FAIL && !UtilsBinding::HasEntry(ordinal)) ShowNotAvailable(owner);
  return result;
}

// A copy of the password for one request, overwritten before its memory goes back.
struct WipedText {
  explicit WipedText(std::u16string value) : text(std::move(value)) {}
  ~WipedText() { std::fill(text.begin(), text.end(), u'\0'); }
  // A copy would be a second password text with a lifetime of its own, so copying is ruled out.
  WipedText(const WipedText&) = delete;
  WipedText& operator=(const WipedText&) = delete;
  std::u16string text;
};

// Holds the view's busy flag for one action.
class BusyScope {
 public:
  explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
  // Clears the flag instead of restoring its former value, so scopes must not nest: an inner one
  // would release the view while the outer action still runs. The callers therefore test busy_
  // before an action starts.
  ~BusyScope() { busy_ = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool& busy_;
};

}  // namespace

StatusView::StatusView(std::shared_ptr<StatusItem> status, TimelineKind kind,
                       StatusViewContext context)
    : DialogBase({.templateId = kTemplateId,
                  .menuBarId = (kind == TimelineKind::DMReceived || kind == TimelineKind::DMSent)
                                   ? kMessageMenuBar
                                   : kStatusMenuBar,
                  .titleControls = {kNameControl}}),
      status_(std::move(status)),
      kind_(kind),
      context_(std::move(context)),
      photos_(PhotoSite::FromSettings()) {
  AddCommands();
}

// Every command but a tap on the picture waits while an action runs.
void StatusView::AddCommands() {
  const auto idle = [this] { return !busy_; };
  const auto idleStatus = [this] { return !busy_ && !IsDirectMessage(); };
  commands().Add({
      {kAvatarControl, [this](int) { ShowAuthorPicture(); }},
      {IDOK, [this](int) { OnOk(); }, idle},
      {IDCANCEL, [this](int) { OnCancel(); }, idle},
      {kReply, [this](int) { Close(StatusAction::Reply); }, idle},
      {kRetweet, [this](int) { Close(StatusAction::Retweet); }, idleStatus},
      {kDirectMessage, [this](int) { Close(StatusAction::DirectMessage); }, idle},
      {kTimeline, [this](int) { ShowUser(status_->screenName(), UserMode::Timeline); }, idle},
      {kProfile, [this](int) { ShowUser(status_->screenName(), UserMode::Profile); }, idle},
      {kShare, [this](int) { Share(); }, idle},
      {kConversation, [this](int) { ShowConversation(); }, idleStatus},
      {.id = kMuteProgram,
       .run = [this](int) { MuteProgram(); },
       .enabled = idleStatus,
       .greyed = [this] { return !MayMuteProgram(); }},
      {.id = kFavorite,
       .run = [this](int) { ToggleFavorite(); },
       .enabled = idleStatus,
       .label =
           [this] { return res::string(status_->favorited() ? kUnmarkFavorite : kMarkFavorite); }},
      {.id = kDelete,
       .run = [this](int) { Delete(); },
       .enabled = idle,
       .greyed = [this] { return !MayDelete(); }},
  });
}

void StatusView::ShowAuthorPicture() {
  const std::u16string name = status_->screenName();
  callUtils(kOrdinalShowProfileImage, window(),
            [&] { return UtilsBinding::ShowProfileImage(window(), name.c_str()); });
}

StatusView::~StatusView() = default;

// One's own statuses are never muted, so muting their program would hide nothing here.
bool StatusView::MayMuteProgram() const {
  return context_.mutes && !IsDirectMessage() && !status_->source().empty() &&
         !text::equalsIgnoreCase(status_->screenName(), userName());
}

void StatusView::MuteProgram() {
  if (!MayMuteProgram()) return;
  if (FAILED(context_.mutes->Add(MuteKind::Program, status_->source()))) {
    ui::messageBox(window(), res::string(kFailed), context_.settings.Caption,
                   ui::MB_OK | ui::MB_ICONWARNING);
    return;
  }
  Close(StatusAction::None);
}

bool StatusView::IsDirectMessage() const {
  return kind_ == TimelineKind::DMReceived || kind_ == TimelineKind::DMSent;
}

std::u16string StatusView::userName() const { return context_.client.userName().value_or(u""); }

std::u16string StatusView::password() const { return context_.client.password().value_or(u""); }

bool StatusView::OnInit() {
  // The other methods read status_ without a test, so a null status has to stop the dialog here.
  if (!status_) return false;
  ui::setText(window(), status_->name());
  if (!ShowAvatar()) return false;
  ui::setText(Control(kNameControl), status_->name());
  ui::setText(Control(kDateControl), dateText(status_->createdAt(), 1));
  ui::setText(Control(kInfoControl), InfoLine());
  if (!ShowText()) return false;
  // The Delete key asks to delete, as the menu item does.
  ui::installAccelerators(window(), kAccelerators);
  // ShowText has created html_ by now; the focus call depends on that order.
  ui::setFocus(html_);
  return true;
}

// The author's picture rounded on the window colour; the default picture when the cached one
// cannot be had.
bool StatusView::ShowAvatar() {
  const int side = AvatarList::AvatarSide();
  const Colour background = ui::systemColour(ui::COLOR_WINDOW);
  ui::Bitmap picture;
  const std::u16string path = status_->avatarPath();
  if (!path.empty()) AvatarList::makeAvatarBitmap(path, picture);
  if (!picture) picture.reset(ui::loadImageResource(kDefaultAvatarImage, side, side));
  if (!picture) return false;
  ui::ImageSurface surface(side, side, background);
  const HRESULT drawn = AvatarList::drawRounded(surface.dc(), picture.get(), background, {0, 0});
  picture.reset();
  if (FAILED(drawn)) return false;
  avatar_.reset(surface.bitmap());
  if (!avatar_) return false;
  ui::picture::setImage(Control(kAvatarControl), avatar_.get());
  return true;
}

// For messages the line names the signed-in user, as receiver of a received one and as sender of a
// sent one; for a status it names the source.
std::u16string StatusView::InfoLine() const {
  switch (kind_) {
    case TimelineKind::DMReceived:
      return text::formatted(res::string(kToFormat), {userName()});
    case TimelineKind::DMSent:
      return text::formatted(res::string(kFromFormat), {userName()});
    default:
      return text::formatted(res::string(kFromFormat), {status_->source()});
  }
}

bool StatusView::ShowText() {
  // A first placement in scaled units, from 7 to 7 + 226 across and 70 to 260 down; OnSize later
  // fits it to the window.
  html_ = ui::createControl(window(), ui::ControlKind::Html, kHtmlControl,
                            {ScaleX(7), ScaleY(70), ScaleX(7) + ScaleX(226), ScaleY(260)}, 0);
  if (!html_) return false;
  ui::html::addText(html_, RenderStatusHtml(status_->text(), photos_));
  // Tells the control that the document is complete, so it has to follow the last addText.
  ui::html::endOfSource(html_);
  return true;
}

void StatusView::OnSize(int width, int height) {
  const WindowHandle dialog = window();
  StretchToRightMargin(dialog, {kNameControl, kDateControl, kInfoControl});
  // A size message may arrive before ShowText has created the control.
  if (!html_) return;
  const int margin = ScaleX(7);
  const Rect place = ui::rectInParent(html_);
  // The top edge stays and the others follow the window. With a margin of 7, a width of 240 puts
  // the right edge at 233; a height smaller than the top gives an empty rectangle, not an inverted
  // one.
  const int bottom = std::max(place.top, height - margin);
  ui::moveWindow(html_, {margin, place.top, std::max(margin, width - margin), bottom});
}

bool StatusView::MayDelete() const {
  // Messages may be deleted whether sent or received, a status only by its author. Names are
  // compared without regard to ASCII case, so "Ann" and "ann" are the same user.
  return IsDirectMessage() || equalIgnoringCase(status_->screenName(), userName());
}

void StatusView::Close(StatusAction action) {
  // Stored before the dialog ends, since the caller reads it after Run has returned. Closing by
  // any other way leaves None.
  action_ = action;
  End(IDOK);
}

bool StatusView::StaticTextColour(int controlId, Colour& colour) const {
  if (controlId == kNameControl) {
    colour = ui::systemColour(ui::COLOR_ACTIVECAPTION);
  } else if (controlId == kInfoControl) {
    colour = ui::systemColour(ui::COLOR_GRAYTEXT);
  } else {
    // Leaves colour untouched and lets the dialog choose its usual one.
    return false;
  }
  return true;
}

bool StatusView::OnMessage(MessageId message, WParam wParam, LParam lParam, LResult& result) {
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NotifyHeader*>(lParam);
    if (!header || header->code != NM_HOTSPOT) return false;
    // The view decides what a link does; the HTML view never navigates by itself.
    OpenLink(reinterpret_cast<const HotSpotNotify*>(header)->target);
    // A dialog answers a notification through its stored message result, so 1 is set there as well
    // as in result.
    ui::setDialogMessageResult(window(), 1);
    result = 1;
    return true;
  }
  return false;
}

void StatusView::OpenLink(std::u16string_view target) {
  if (busy_) return;
  const std::u16string_view caption = context_.settings.Caption;
  if (!target.empty() && target.front() == u'@') {
    ShowUser(target.substr(1), UserMode::Profile);
  } else if (!target.empty() && target.front() == u'#') {
    ShowBrowse(TimelineKind::Tag, target.substr(1));
  } else if (!target.empty() && target.front() == u'!') {
    ShowBrowse(TimelineKind::Group, target.substr(1));
  } else if (target.substr(0, kPhotoScheme.size()) == kPhotoScheme) {
    const std::u16string address =
        photos_.webAddress + u"/show/full/" + std::u16string(target.substr(10));
    callUtils(kOrdinalShowImage, window(),
              [&] { return UtilsBinding::ShowImage(window(), u"TwitPic", address.c_str()); });
  } else if (isOpenableLink(target)) {
    const std::u16string link(target);
    callUtils(kOrdinalOpenLink, window(),
              [&] { return UtilsBinding::OpenLink(link.c_str(), context_.settings.Skweezer); });
  } else {
    ui::messageBox(window(), res::string(kLinkRefused), caption, ui::MB_OK | ui::MB_ICONWARNING);
  }
}

HRESULT StatusView::ShowUser(std::u16string_view screenName, UserMode mode) {
  // Tested again here because BusyScope would clear a flag that another action holds.
  if (busy_) return E_FAIL;
  BusyScope busy(busy_);
  if (mode == UserMode::Timeline) {
    if (context_.showTimeline) return context_.showTimeline(window(), screenName);
    ShowNotAvailable(window(), context_.settings);
    return E_NOTIMPL;
  }
  // An empty std::function throws when called, so a missing callback is reported to the user
  // instead.
  if (!context_.showProfile) {
    ShowNotAvailable(window(), context_.settings);
    return E_NOTIMPL;
  }
  StatusAction choice = StatusAction::None;
  const HRESULT result = context_.showProfile(window(), screenName, choice);
  // A reply or message chosen in the profile goes to the author of the shown status.
  if (SUCCEEDED(result) &&
      (choice == StatusAction::Reply || choice == StatusAction::DirectMessage)) {
    Close(choice);
  }
  return result;
}

HRESULT StatusView::ShowBrowse(TimelineKind kind, std::u16string_view key) {
  BusyScope busy(busy_);
  if (context_.showBrowse) return context_.showBrowse(window(), kind, key);
  ShowNotAvailable(window(), context_.settings);
  return E_NOTIMPL;
}

HRESULT StatusView::ShowConversation() {
  BusyScope busy(busy_);
  if (context_.showConversation) return context_.showConversation(window(), status_);
  ShowNotAvailable(window(), context_.settings);
  return E_NOTIMPL;
}

HRESULT StatusView::ToggleFavorite() {
  BusyScope busy(busy_);
  const bool mark = !status_->favorited();
  const std::u16string user = userName();
  const std::u16string id = status_->id();
  HRESULT result = E_FAIL;
  {
    WaitCursor wait;
    WipedText secret(password());
    result = UtilsBinding::SetFavorite(user.c_str(), secret.text.c_str(), id.c_str(), mark ? 1 : 0);
  }
  if (FAILED(result)) {
    ShowFailure();
    return result;
  }
  status_->setFavorited(mark);
  TellDone(window(), res::string(mark ? kFavoriteAdded : kFavoriteRemoved),
           context_.settings.Caption);
  // On a desktop the status stays in view after a passing "Added to favorites": the next key
  // (Ctrl+Return to reply) is meant for it. On a phone the box was answered and the view closes.
  if (ui::isPhoneScreen()) End(IDOK);
  return S_OK;
}

HRESULT StatusView::Delete() {
  const std::u16string_view caption = context_.settings.Caption;
  if (!MayDelete()) {
    ui::messageBox(window(), res::string(kNotOwnStatus), caption, ui::MB_OK | ui::MB_ICONWARNING);
    return E_ACCESSDENIED;
  }
  if (ui::messageBox(window(), res::string(kDeleteQuestion), caption,
                     ui::MB_YESNO | ui::MB_ICONWARNING) != IDYES) {
    return S_OK;
  }
  BusyScope busy(busy_);
  const std::u16string user = userName();
  const std::u16string id = status_->id();
  HRESULT result = E_FAIL;
  {
    WaitCursor wait;
    WipedText secret(password());
    const char16_t* pw = secret.text.c_str();
    result = IsDirectMessage() ? UtilsBinding::DestroyDirectMessage(user.c_str(), pw, id.c_str())
                               : UtilsBinding::DestroyStatus(user.c_str(), pw, id.c_str());
  }
  if (FAILED(result)) {
    const int message = deleteFailureMessage(result, IsDirectMessage());
    const std::u16string shown = message == kRequestFailedMessage
                                     ? refusalText(libraryRefusal(), message)
                                     : std::u16string(res::string(message));
    ui::messageBox(window(), shown, caption, ui::MB_OK | ui::MB_ICONWARNING);
    return result;
  }
  Close(StatusAction::Deleted);
  return S_OK;
}

HRESULT StatusView::Share() {
  ShareDialog dialog(*status_, context_.settings.Caption);
  return dialog.Run(window());
}

// Called right after the library's write failed: what the server said of it, when it said anything.
void StatusView::ShowFailure() {
  ui::messageBox(window(), refusalText(libraryRefusal(), kFailed), context_.settings.Caption,
                 ui::MB_OK | ui::MB_ICONWARNING);
}

StatusAction ShowStatusView(const UserViewContext& context, WindowHandle owner,
                            const std::shared_ptr<StatusItem>& status, TimelineKind kind) {
  StatusViewContext viewContext{.client = context.client, .settings = context.settings};
  viewContext.mutes = context.host.Mutes();
  viewContext.showProfile = [context](WindowHandle profileOwner, std::u16string_view screenName,
                                      StatusAction& choice) {
    UserProfile profile;
    if (FAILED(profile.setScreenName(std::u16string(screenName).c_str()))) return E_INVALIDARG;
    ProfileAction action = ProfileAction::None;
    const HRESULT shown = showProfile(context, profileOwner, profile, action);
    choice = action == ProfileAction::Mention         ? StatusAction::Reply
             : action == ProfileAction::DirectMessage ? StatusAction::DirectMessage
                                                      : StatusAction::None;
    return shown;
  };
  viewContext.showTimeline = [context](WindowHandle timelineOwner, std::u16string_view screenName) {
    UserProfile user;
    if (FAILED(user.setScreenName(std::u16string(screenName).c_str()))) return E_INVALIDARG;
    UserTimelineDialog timeline(context, user);
    timeline.Run(timelineOwner);
    return S_OK;
  };
  viewContext.showConversation = [context](WindowHandle threadOwner,
                                           const std::shared_ptr<StatusItem>& shown) {
    return ShowConversation(context, threadOwner, shown);
  };
  viewContext.showBrowse = [context](WindowHandle browseOwner, TimelineKind browseKind,
                                     std::u16string_view key) {
    return ShowBrowseTimeline(context, browseOwner, browseKind, key);
  };
  StatusView view(status, kind, std::move(viewContext));
  view.Run(owner);
  return view.action();
}
