// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/shell/SpecialFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "Platform/base/Text.h"

namespace shell {
namespace {

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no limit; 16384 bytes then serve.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r also returns 0 when the user has no entry, so found must be tested too.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return {};
}

void dropTrailingSlashes(std::string& path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
}

bool isFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::u16string applicationDataFolder() {
  std::string folder;
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && cache[0] == '/') {
    folder = cache;
  } else {
    const std::string home = homeFolder();
    if (home.empty()) return {};
    folder = home + "/.cache";
  }
  dropTrailingSlashes(folder);
  return text::fromUtf8(folder);
}

HRESULT createFolder(std::u16string_view path) {
  if (path.empty()) return E_INVALIDARG;
  std::string target = text::toUtf8(path);
  dropTrailingSlashes(target);
  // Each prefix that ends before a "/" is a parent; the whole path comes last.
  for (std::size_t end = target.find('/', 1);; end = target.find('/', end + 1)) {
    // For "/a/b" the search starts past the root slash: end is 2 and gives "/a", then npos gives
    // the whole path.
    const std::string prefix = target.substr(0, end);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return E_FAIL;
    if (end == std::string::npos) break;
  }
  // EEXIST also comes back for a plain file, so the loop alone does not prove that a folder is
  // there.
  return isFolder(target) ? S_OK : E_FAIL;
}

}  // namespace shell
