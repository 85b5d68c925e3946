// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Profile images are fetched once per user into the cache folder and reused from there until the
// cache clean-up removes them, or until the user's image address is no longer the one the file
// was downloaded from (kept beside it, in the same name with ".url" added). The file is named after the user's screen name, of which only the
// letters, digits and "_" are kept, and the image address's extension when that names a picture
// format ("img" otherwise), so that no name or address the service sends can make a path that
// leaves the cache folder or a file of another type. A name that lost characters on the way gets
// a short hash of the name as sent, so that distinct names never share a file.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Platform/base/Result.h"

class HttpTransport;
class PictureAddresses;
class ServiceClient;
class UserItem;

// The largest profile image downloaded; a longer one (or one that never ends) fails as soon as its
// bytes pass this, and no file is kept. Real profile images are a few kilobytes.
inline constexpr std::uint64_t kMaxAvatarBytes = 1024 * 1024;

// Downloads url into filePath, leaving no file on failure.
using AvatarDownload =
    std::function<HRESULT(std::u16string_view url, std::u16string_view filePath)>;

// cacheFolder (ending in "/") + the safe characters of screenName (with "-" and eight hex digits
// when any were dropped) + "-original" for a full-size picture (an "_original." in the address's
// last path segment) + "." + the lower-cased extension of imageUrl's last path segment (query
// and fragment left out) when it is png, jpg, jpeg, gif, bmp or webp, else "img". Empty when the
// cache folder is not an absolute folder path, when the name keeps no character or the segment has
// no ".", or when the path would not fit the 260-character path buffers.
std::u16string avatarFilePath(std::u16string_view cacheFolder, std::u16string_view screenName,
                              std::u16string_view imageUrl);

// Makes user's avatarPath name a cached copy of their profile image. S_OK without a download when
// the address is a default profile image (avatarPath untouched), when shared has a file of the
// same address downloaded already (the user shares it), or when the user's file is cached from the
// same address (a cached file larger than kMaxAvatarBytes, or from another address, is removed
// and downloaded again). Otherwise downloads it and notes the address in shared; on failure
// avatarPath is emptied, no file is left, and the failure is returned (E_FAIL for an address or
// name that gives no file name).
HRESULT fetchAvatar(UserItem& user, std::u16string_view cacheFolder,
                    const AvatarDownload& download, PictureAddresses* shared = nullptr);

// The same into client's cache folder, downloaded without credentials.
HRESULT fetchAvatar(UserItem& user, ServiceClient& client);

// The download of profile images: the URL download service, never the signed-in credentials, and
// at most kMaxAvatarBytes.
AvatarDownload downloadWithoutCredentials(HttpTransport& transport);
