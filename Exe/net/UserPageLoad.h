// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loading one page of a user's friends or followers into a UserList: the answer goes to
// "UserList.xml" in the cache folder and is parsed from there.
//
// A caller shows the first page with UserPage{} and, while list.hasNextPage(), the next one with
// list.nextPage(); whether the server pages by cursor or by number stays inside the list.
#include <string_view>

#include "Exe/net/ServiceClient.h"
#include "Exe/timeline/UserList.h"
#include "Exe/timeline/UserPage.h"

// A failed request is returned before the list is touched, so the page shown stays whole; after
// a successful one the list holds the new page (or what of it parsed, with the parse's failure).
// E_FAIL without a cache folder or when the file's path does not fit.
// fileName: the answer's file in the cache folder; a background check keeps its own.
HRESULT loadUserPage(ServiceClient& client, UserList& list, std::u16string_view screenName,
                     bool friends, const UserPage& page,
                     std::u16string_view fileName = u"UserList.xml");
