// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/net/AvatarFetch.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "Exe/net/PictureAddresses.h"
#include "Exe/net/ServiceClient.h"
#include "Exe/timeline/UserItem.h"
#include "Platform/base/Text.h"

namespace {

constexpr std::u16string_view kDefaultImageMark = u"default_profile";
// Longer parts are cut; no real screen name or image extension comes near either.
constexpr std::size_t kMaxNameChars = 64;

// The file keeps the address's extension only when it names a picture format; the decoder reads
// the format from the bytes anyway, so anything else (a ".sh", bytes cut at a "%00") gets this one.
constexpr std::u16string_view kPictureExtensions[] = {u"png", u"jpg", u"jpeg",
                                                      u"gif", u"bmp", u"webp"};
constexpr std::u16string_view kFixedExtension = u"img";

bool isAsciiLetterOrDigit(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

char16_t lowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

// FNV-1a over the name's UTF-16 units, folded to 32 bits, as eight lower-case hex digits.
std::u16string nameHash(std::u16string_view name) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (char16_t c : name) {
    hash = (hash ^ static_cast<std::uint64_t>(c)) * 0x100000001b3ull;
  }
  const auto folded = static_cast<std::uint32_t>(hash ^ (hash >> 32));
  std::u16string text(8, u'0');
  for (int i = 7, shift = 0; i >= 0; --i, shift += 4) {
    text[static_cast<std::size_t>(i)] = u"0123456789abcdef"[(folded >> shift) & 0xF];
  }
  return text;
}

// The safe characters of the name; a name that lost any of them on the way carries a hash of
// itself, so that "../x", "x/" and "x" keep files of their own. A cleaned name never holds "-".
std::u16string safeName(std::u16string_view screenName) {
  std::u16string name;
  for (char16_t c : screenName) {
    if (name.size() == kMaxNameChars) break;
    if (isAsciiLetterOrDigit(c) || c == u'_') name.push_back(c);
  }
  if (!name.empty() && name != screenName) name += u'-' + nameHash(screenName);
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

// Empty when the file part of the address has no ".".
std::u16string safeExtension(std::u16string_view url) {
  std::u16string_view segment = lastPathSegment(url);
  std::size_t dot = segment.rfind(u'.');
  if (dot == std::u16string_view::npos) return {};
  std::u16string extension;
  for (char16_t c : segment.substr(dot + 1)) extension.push_back(lowerAscii(c));
  for (std::u16string_view known : kPictureExtensions) {
    if (extension == known) return extension;
  }
  return std::u16string(kFixedExtension);
}

// The profile view's full-size picture lives beside the row's picture of the same user, not in
// its place: "-" never ends a cleaned name, and "original" is no hash.
constexpr std::u16string_view kOriginalMark = u"_original.";
constexpr std::u16string_view kOriginalSuffix = u"-original";

bool isOriginalPicture(std::u16string_view url) {
  return lastPathSegment(url).find(kOriginalMark) != std::u16string_view::npos;
}

std::filesystem::path fileSystemPath(std::u16string_view path) {
  return std::filesystem::path(text::toUtf8(path));
}

// The address a picture file was downloaded from, in a file of its own beside it.
constexpr std::u16string_view kAddressSuffix = u".url";
constexpr std::size_t kMaxAddressBytes = 4096;

std::string addressBeside(const std::u16string& picturePath) {
  std::ifstream in(fileSystemPath(picturePath + std::u16string(kAddressSuffix)), std::ios::binary);
  std::string address(kMaxAddressBytes + 1, '\0');
  in.read(address.data(), static_cast<std::streamsize>(address.size()));
  address.resize(static_cast<std::size_t>(in.gcount()));
  return address.size() <= kMaxAddressBytes ? address : std::string();
}

bool keepAddressBeside(const std::u16string& picturePath, std::u16string_view url) {
  std::ofstream out(fileSystemPath(picturePath + std::u16string(kAddressSuffix)),
                    std::ios::binary | std::ios::trunc);
  out << text::toUtf8(url);
  out.close();
  return static_cast<bool>(out);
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
  if (isOriginalPicture(imageUrl)) path += kOriginalSuffix;
  path += u'.';
  path += extension;
  return path.size() < ServiceClient::kMaxPath ? path : std::u16string();
}

HRESULT fetchAvatar(UserItem& user, std::u16string_view cacheFolder,
                    const AvatarDownload& download, PictureAddresses* shared) {
  const std::u16string url = user.profileImageUrl();
  if (!url.empty() && url.find(kDefaultImageMark) != std::u16string::npos) return S_OK;
  const std::u16string path =
      url.empty() ? std::u16string() : avatarFilePath(cacheFolder, user.screenName(), url);
  if (path.empty()) {
    user.setAvatarPath(u"");
    return E_FAIL;
  }
  std::error_code error;
  if (shared) {
    if (std::optional<std::u16string> known = shared->fileOf(url, cacheFolder)) {
      if (std::filesystem::is_regular_file(fileSystemPath(*known), error)) {
        user.setAvatarPath(*known);
        return S_OK;
      }
      shared->forget(url);
    }
  }
  if (std::filesystem::is_regular_file(fileSystemPath(path), error)) {
    // A file beyond the limit was left by a download without one, and a file of another address
    // shows a picture the user has since changed: either is fetched again.
    const std::uintmax_t size = std::filesystem::file_size(fileSystemPath(path), error);
    if (!error && size <= kMaxAvatarBytes && addressBeside(path) == text::toUtf8(url)) {
      user.setAvatarPath(path);
      if (shared) shared->remember(url, path);
      return S_OK;
    }
    std::filesystem::remove(fileSystemPath(path), error);
  }
  HRESULT hr = download ? download(url, path) : E_FAIL;
  if (SUCCEEDED(hr) && !keepAddressBeside(path, url)) hr = E_FAIL;
  if (FAILED(hr)) {
    std::filesystem::remove(fileSystemPath(path), error);
    std::filesystem::remove(fileSystemPath(path + std::u16string(kAddressSuffix)), error);
    user.setAvatarPath(u"");
    return hr;
  }
  user.setAvatarPath(path);
  if (shared) shared->remember(url, path);
  return S_OK;
}

HRESULT fetchAvatar(UserItem& user, ServiceClient& client) {
  return fetchAvatar(user, client.cacheDirectory(), downloadWithoutCredentials(client),
                     &client.pictureAddresses());
}

AvatarDownload downloadWithoutCredentials(HttpTransport& transport) {
  return [&transport](std::u16string_view url, std::u16string_view filePath) {
    return transport.downloadToFile(url, filePath, false, kMaxAvatarBytes);
  };
}
