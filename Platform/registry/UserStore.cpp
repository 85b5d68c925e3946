// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/registry/UserStore.h"

#include <sys/stat.h>

#include <cstdlib>
#include <mutex>

namespace registry {
namespace {

constexpr const char* kFileName = "registry.db";

struct Current {
  std::mutex mutex;
  bool chosen = false;  // path was set by useStoreAt; otherwise it follows the environment
  std::string folder;   // the default folder path was resolved from
  std::string path;     // empty: the default location, resolved on first use
  std::shared_ptr<Store> store;
};

Current& current() {
  static Current instance;
  return instance;
}

std::string defaultFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (config && config[0] == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && home[0] ? home : ".") + "/.config";
  }
  return base + "/Quorbit";
}

// The folder holds the user's settings and the key that seals the stored passwords.
// Missing parents are made private too, as the base directory rules ask for the config home.
void ensurePrivateFolder(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    ::mkdir(folder.substr(0, slash).c_str(), 0700);
  }
  if (::mkdir(folder.c_str(), 0700) != 0) ::chmod(folder.c_str(), 0700);
}

// The default location is read from the environment at every use: when it names another folder
// than the open store's, the store there is used from then on. Within one process that only
// happens when the process changes its own environment, as tests do; and every copy of this layer
// in the process (the utils library has one of its own) follows it alike.
std::string resolvedPath(Current& c) {
  if (!c.chosen) {
    std::string folder = defaultFolder();
    if (c.path.empty() || folder != c.folder) {
      ensurePrivateFolder(folder);
      c.path = folder + "/" + kFileName;
      c.folder = std::move(folder);
      c.store.reset();
    }
  }
  return c.path;
}

}  // namespace

std::shared_ptr<Store> userStore() {
  Current& c = current();
  std::lock_guard lock(c.mutex);
  const std::string path = resolvedPath(c);
  if (!c.store) c.store = Store::open(path);
  return c.store;
}

std::string userStorePath() {
  Current& c = current();
  std::lock_guard lock(c.mutex);
  return resolvedPath(c);
}

void useStoreAt(const std::string& path) {
  Current& c = current();
  std::lock_guard lock(c.mutex);
  c.chosen = true;
  c.path = path;
  c.folder.clear();
  c.store.reset();
}

void useDefaultStore() {
  Current& c = current();
  std::lock_guard lock(c.mutex);
  c.chosen = false;
  c.path.clear();
  c.folder.clear();
  c.store.reset();
}

}  // namespace registry
