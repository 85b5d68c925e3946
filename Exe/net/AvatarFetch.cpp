#include "Exe/net/AvatarFetch.h"

#include <filesystem>
#include <system_error>

#include "Exe/net/ServiceClient.h"
#include "Exe/timeline/UserItem.h"
#include "Platform/base/Text.h"

namespace {

constexpr std::u16string_view kDefaultImageMark = u"default_profile";
// Longer parts are cut; no real screen name or image extension comes near either.
constexpr std::size_t kMaxNameChars = 64;
constexpr std::size_t kMaxExtensionChars = 8;

bool isAsciiLetterOrDigit(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

std::u16string safeName(std::u16string_view screenName) {
  std::u16string name;
  for (char16_t c : screenName) {
    if (name.size() == kMaxNameChars) break;
    if (isAsciiLetterOrDigit(c) || c == u'_') name.push_back(c);
  }
  return name;
}

// The last segment of the address's path: after the host, without query and fragment.
std::u16string_view lastPathSegment(std::u16string_view url) {
  url = url.substr(0, url.find_first_of(u"?#"));
  std::size_t scheme = url.find(u"://");
  if (scheme != std::u16string_view::npos) {
    std::size_t path = url.find(u'/', scheme + 3);
    if (path == std::u16string_view::npos) return {};
    url.remove_prefix(path);
  }
  std::size_t slash = url.find_last_of(u"/\\");
  return slash == std::u16string_view::npos ? url : url.substr(slash + 1);
}

std::u16string safeExtension(std::u16string_view url) {
  std::u16string_view segment = lastPathSegment(url);
  std::size_t dot = segment.rfind(u'.');
  std::u16string extension;
  if (dot == std::u16string_view::npos) return extension;
  for (char16_t c : segment.substr(dot + 1)) {
    if (!isAsciiLetterOrDigit(c) || extension.size() == kMaxExtensionChars) break;
    extension.push_back(c);
  }
  return extension;
}

std::filesystem::path fileSystemPath(std::u16string_view path) {
  return std::filesystem::path(text::toUtf8(path));
}

}  // namespace

std::u16string avatarFilePath(std::u16string_view cacheFolder, std::u16string_view screenName,
                              std::u16string_view imageUrl) {
  if (cacheFolder.empty() || cacheFolder.front() != u'/' || cacheFolder.back() != u'/') return {};
  const std::u16string name = safeName(screenName);
  const std::u16string extension = safeExtension(imageUrl);
  if (name.empty() || extension.empty()) return {};
  std::u16string path(cacheFolder);
  path += name;
  path += u'.';
  path += extension;
  return path.size() < ServiceClient::kMaxPath ? path : std::u16string();
}

HRESULT fetchAvatar(UserItem& user, std::u16string_view cacheFolder,
                    const AvatarDownload& download) {
  const std::u16string url = user.profileImageUrl();
  if (!url.empty() && url.find(kDefaultImageMark) != std::u16string::npos) return S_OK;
  const std::u16string path =
      url.empty() ? std::u16string() : avatarFilePath(cacheFolder, user.screenName(), url);
  if (path.empty()) {
    user.setAvatarPath(u"");
    return E_FAIL;
  }
  std::error_code error;
  if (std::filesystem::is_regular_file(fileSystemPath(path), error)) {
    user.setAvatarPath(path);
    return S_OK;
  }
  HRESULT hr = download ? download(url, path) : E_FAIL;
  if (FAILED(hr)) {
    std::filesystem::remove(fileSystemPath(path), error);
    user.setAvatarPath(u"");
    return hr;
  }
  user.setAvatarPath(path);
  return S_OK;
}

HRESULT fetchAvatar(UserItem& user, ServiceClient& client) {
  return fetchAvatar(user, client.cacheDirectory(), downloadWithoutCredentials(client));
}

AvatarDownload downloadWithoutCredentials(HttpTransport& transport) {
  return [&transport](std::u16string_view url, std::u16string_view filePath) {
    return transport.downloadToFile(url, filePath, false);
  };
}
