// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/net/ProfileLoad.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "Exe/net/AvatarFetch.h"
#include "Exe/net/ServiceClient.h"
#include "Exe/timeline/UserProfile.h"
#include "Shared/http/ServerRefusal.h"

namespace {

bool fileExists(const std::u16string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

FollowState followStateOf(std::int32_t state) {
  switch (state) {
    case ServiceClient::kFollowing:
      return FollowState::Following;
    case ServiceClient::kNotFollowing:
      return FollowState::NotFollowing;
    default:
      return FollowState::Undetermined;
  }
}

}  // namespace

HRESULT loadProfile(ServiceClient& client, UserProfile& profile) {
  const std::u16string screenName = profile.screenName();
  if (screenName.empty()) return E_FAIL;
  std::optional<std::u16string> filePath;
  const HRESULT requested = client.requestUser(screenName, filePath);
  if (FAILED(requested)) return requested;
  // A friendship that cannot be tested leaves the profile usable, only without follow or unfollow.
  std::int32_t state = ServiceClient::kFriendshipUnknown;
  if (FAILED(client.testFriendship(screenName, state))) state = ServiceClient::kFriendshipUnknown;
  // What the server said about the friendship is not what it said about the profile.
  server_refusal::clear();
  profile.setFollowState(followStateOf(state));
  if (!filePath || !fileExists(*filePath)) return E_FAIL;
  const HRESULT parsed = profile.parseFile(*filePath);
  if (SUCCEEDED(parsed)) fetchAvatar(profile, client);  // without a picture the default shows
  return parsed;
}
