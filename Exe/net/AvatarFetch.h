#pragma once
// Profile images are fetched once per user into the cache folder and reused from there until the
// cache clean-up removes them. The file is named after the user's screen name and the image
// address's extension, of which only the characters a file name can safely hold are kept
// (letters, digits and "_" of the name; letters and digits of the extension), so that no name or
// address the service sends can make a path that leaves the cache folder.
#include <functional>
#include <string>
#include <string_view>

#include "Platform/base/Result.h"

class HttpTransport;
class ServiceClient;
class UserItem;

// Downloads url into filePath, leaving no file on failure.
using AvatarDownload =
    std::function<HRESULT(std::u16string_view url, std::u16string_view filePath)>;

// cacheFolder (ending in "/") + the safe characters of screenName + "." + the safe leading
// characters of the extension of imageUrl's last path segment (query and fragment left out). Empty
// when the cache folder is not an absolute folder path, when either part keeps no character, or
// when the path would not fit the 260-character path buffers.
std::u16string avatarFilePath(std::u16string_view cacheFolder, std::u16string_view screenName,
                              std::u16string_view imageUrl);

// Makes user's avatarPath name a cached copy of their profile image. S_OK without a download when
// the address is a default profile image (avatarPath untouched) or the file is cached already.
// Otherwise downloads it; on failure avatarPath is emptied, no file is left, and the failure is
// returned (E_FAIL for an address or name that gives no file name).
HRESULT fetchAvatar(UserItem& user, std::u16string_view cacheFolder,
                    const AvatarDownload& download);

// The same into client's cache folder, downloaded without credentials.
HRESULT fetchAvatar(UserItem& user, ServiceClient& client);

// The download of profile images: the URL download service, never the signed-in credentials.
AvatarDownload downloadWithoutCredentials(HttpTransport& transport);
