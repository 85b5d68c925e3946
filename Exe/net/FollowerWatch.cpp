// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/net/FollowerWatch.h"

#include "Exe/net/ServiceClient.h"
#include "Exe/net/UserPageLoad.h"
#include "Exe/timeline/UserList.h"
#include "Platform/base/Text.h"

namespace {

// Its own answer file: a followers list the user has open keeps "UserList.xml".
constexpr std::u16string_view kAnswerFile = u"FollowersCheck.xml";

std::u16string lowered(std::u16string_view name) {
  std::u16string out(name);
  for (char16_t& c : out) c = text::toLowerInvariant(c);
  return out;
}

}  // namespace

std::int32_t FollowerWatch::Check(ServiceClient& client, std::u16string_view self) {
  if (self.empty()) return 0;
  UserList page;
  if (FAILED(loadUserPage(client, page, self, false, UserPage{}, kAnswerFile))) return 0;
  std::lock_guard<std::mutex> guard(lock_);
  if (!text::equalsIgnoreCase(account_, self)) {
    account_ = std::u16string(self);
    known_.clear();
    primed_ = false;
  }
  std::int32_t fresh = 0;
  for (std::size_t i = 0; i < page.count(); ++i) {
    const auto user = page.userAt(i);
    if (!user || user->screenName().empty()) continue;
    if (known_.insert(lowered(user->screenName())).second && primed_) ++fresh;
  }
  primed_ = true;
  return fresh;
}
