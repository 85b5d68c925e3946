// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/net/UserPageLoad.h"

#include <string>

HRESULT loadUserPage(ServiceClient& client, UserList& list, std::u16string_view screenName,
                     bool friends, const UserPage& page, std::u16string_view fileName) {
  const std::u16string folder = client.cacheDirectory();
  const std::u16string path = folder + std::u16string(fileName);
  if (folder.empty() || path.size() >= ServiceClient::kMaxPath) return E_FAIL;
  const HRESULT hr = client.requestUserPage(screenName, friends, page, path);
  if (FAILED(hr)) return hr;
  list.clear(page);
  return list.parseFile(path);
}
