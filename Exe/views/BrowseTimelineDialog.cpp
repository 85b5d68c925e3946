// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/BrowseTimelineDialog.h"

#include <utility>

#include "Exe/net/ServiceClient.h"
#include "Exe/timeline/TimelineKey.h"
#include "Exe/views/RefusalText.h"
#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/Window.h"
#include "Shared/http/ServerRefusal.h"
#include "Shared/settings/Settings.h"
#include "Shared/ui/DoneNote.h"
#include "Shared/ui/WaitCursor.h"

namespace {

constexpr int kFailed = 226;
constexpr int kJoined = 1192;  // "%s": the group as "!name"
constexpr int kLeft = 1193;

}  // namespace

BrowseTimelineDialog::BrowseTimelineDialog(const UserViewContext& context, TimelineKind kind,
                                           std::u16string key)
    : TimelineDialog(context, kind, kMenuBarId),
      typedKey_(std::move(key)),
      choices_(context.client.userName()) {
  AddCommands();
}

void BrowseTimelineDialog::AddCommands() {
  const auto idle = [this] { return !list().busy(); };
  commands().Add({
      {kJoin, [this](int) { ChangeMembership(true); },
       [this, idle] { return IsGroup() && idle() && member_ == false; }},
      {kLeave, [this](int) { ChangeMembership(false); },
       [this, idle] { return IsGroup() && idle() && member_ == true; }},
      {kPin, [this](int) { SetPinned(true); },
       [this] { return Pinnable() && !choices_.pinned(AsPin()); }},
      {kUnpin, [this](int) { SetPinned(false); },
       [this] { return Pinnable() && choices_.pinned(AsPin()); }},
  });
}

bool BrowseTimelineDialog::OnInit() {
  if (hasTimelineKey(store().kind()) && FAILED(store().setKey(typedKey_))) return false;
  if (IsGroup()) {
    const WaitCursor wait;
    bool member = false;
    if (SUCCEEDED(context().client.requestGroupMember(*store().key(), member))) member_ = member;
  }
  if (!StartList()) return false;
  ShowTitle();
  return true;
}

BrowseChoices::Pin BrowseTimelineDialog::AsPin() {
  return {store().kind(), store().key().value_or(u"")};
}

std::u16string BrowseTimelineDialog::GroupName() { return u"!" + store().key().value_or(u""); }

std::u16string BrowseTitle(TimelineKind kind, std::u16string_view key) {
  switch (kind) {
    case TimelineKind::Public:
      return res::string(BrowseTimelineDialog::kPublicTitle);
    case TimelineKind::Network:
      return res::string(BrowseTimelineDialog::kNetworkTitle);
    case TimelineKind::Tag:
      return u"#" + std::u16string(key);
    case TimelineKind::Group:
      return u"!" + std::u16string(key);
    default:
      return text::formatted(res::string(BrowseTimelineDialog::kSearchTitle), {key});
  }
}

std::u16string BrowseTimelineDialog::Title() {
  const std::u16string title = BrowseTitle(store().kind(), store().key().value_or(typedKey_));
  return IsGroup() && member_ == true ? text::formatted(res::string(kMemberTitle), {title}) : title;
}

void BrowseTimelineDialog::ShowTitle() { ui::setText(window(), Title()); }

// The server's answer decides: on success the membership is asked again, so that what the menu
// and the title show is what the server holds.
void BrowseTimelineDialog::ChangeMembership(bool join) {
  const std::u16string_view caption = context().settings.Caption;
  const std::u16string group = *store().key();
  HRESULT hr = E_FAIL;
  std::optional<ServerRefusal> refusal;
  {
    const WaitCursor wait;
    hr = context().client.changeGroupMembership(group, join);
    refusal = server_refusal::last();
    bool member = join;
    if (SUCCEEDED(hr) && SUCCEEDED(context().client.requestGroupMember(group, member))) {
      member_ = member;
    } else if (SUCCEEDED(hr)) {
      member_ = join;
    }
  }
  if (FAILED(hr)) {
    ui::messageBox(window(), refusalText(refusal, kFailed), caption,
                   ui::MB_OK | ui::MB_ICONWARNING);
    return;
  }
  ShowTitle();
  TellDone(window(), text::formatted(res::string(join ? kJoined : kLeft), {GroupName().c_str()}),
           caption);
}

void BrowseTimelineDialog::SetPinned(bool pin) {
  const HRESULT hr = pin ? choices_.pin(AsPin()) : choices_.unpin(AsPin());
  if (SUCCEEDED(hr)) return;
  const std::u16string message =
      pin ? text::formatted(res::string(kPinsFull),
                            {static_cast<std::int64_t>(BrowseChoices::kMaxPins)})
          : res::string(kFailed);
  ui::messageBox(window(), message, context().settings.Caption, ui::MB_OK | ui::MB_ICONWARNING);
}

HRESULT ShowBrowseTimeline(const UserViewContext& context, WindowHandle owner, TimelineKind kind,
                           std::u16string_view key) {
  if (!isBrowseKind(kind)) return E_INVALIDARG;
  if (hasTimelineKey(kind) && !TimelineKeyOf(kind, key)) return E_INVALIDARG;
  BrowseTimelineDialog dialog(context, kind, std::u16string(key));
  return dialog.Run(owner) < 0 ? E_FAIL : S_OK;
}

std::intptr_t BrowseTimelineDialog::Run(WindowHandle owner) {
  const std::intptr_t result = TimelineDialog::Run(owner);
  StopList();  // the store is read below, after its last fetch has ended
  if (store().refreshFailure() == TimelineStore::Failure::NotAnswered) {
    choices_.markNotAnswered(store().kind());
  }
  return result;
}
