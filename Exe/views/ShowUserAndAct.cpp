// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/ShowUserAndAct.h"

#include <string>

#include "Exe/timeline/UserProfile.h"
#include "Exe/views/ProfileDialog.h"
#include "Exe/views/TimelineListHost.h"

HRESULT ShowUserAndAct(const UserViewContext& context, WindowHandle owner,
                       const char16_t* screenName) {
  if (!screenName || !*screenName) return E_INVALIDARG;
  UserProfile profile;
  if (FAILED(profile.setScreenName(screenName))) return E_INVALIDARG;
  ProfileAction action = ProfileAction::None;
  const HRESULT shown = showProfile(context, owner, profile, action);
  if (FAILED(shown)) return shown;
  // The screen name as the service spells it, not as it was typed.
  const std::u16string loaded = profile.screenName();
  switch (action) {
    case ProfileAction::Mention: {
      // For the loaded name "ann" the new status starts as "@ann ", so the user can type on after
      // the space.
      const std::u16string text = u"@" + loaded + u" ";
      return context.host.Compose(text.c_str(), nullptr);
    }
    case ProfileAction::DirectMessage:
      return context.host.ComposeDirect(loaded.c_str());
    default:
      return S_OK;
  }
}
