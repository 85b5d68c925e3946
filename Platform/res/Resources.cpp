// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/res/Resources.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <filesystem>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <system_error>

#include "Platform/base/Log.h"
#include "Platform/res/Bundle.h"

namespace res {
namespace {

constexpr char kBundleName[] = "QuorbitRes.rcc";
// A bundle holds a few hundred texts, some layouts and one small image.
constexpr qint64 kMaxBundleBytes = 16 * 1024 * 1024;

std::shared_mutex bundleLock;
std::unique_ptr<const Bundle> current;

std::unique_ptr<Bundle> readBundleFile(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxBundleBytes) return nullptr;
  const QByteArray bytes = file.readAll();
  return readBundle(std::string_view(bytes.constData(), bytes.size()));
}

std::string programFolder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : exe.parent_path().string();
}

}  // namespace

bool load(const std::string& path) {
  std::unique_ptr<const Bundle> bundle = readBundleFile(path);
  if (!bundle) {
    std::error_code error;
    logging::warn("resources", "cannot load the resource bundle " + path +
                                   (std::filesystem::exists(path, error) ? " (damaged or too large)"
                                                                         : " (missing)"));
  }
  std::unique_lock lock(bundleLock);
  current = std::move(bundle);
  return current != nullptr;
}

bool loadBesideProgram() {
  const std::string folder = programFolder();
  if (folder.empty()) {
    unload();
    return false;
  }
  return load((std::filesystem::path(folder) / kBundleName).string());
}

void unload() {
  std::unique_lock lock(bundleLock);
  current.reset();
}

bool loaded() {
  std::shared_lock lock(bundleLock);
  return current != nullptr;
}

const char16_t* string(int id) {
  std::shared_lock lock(bundleLock);
  if (!current) return u"";
  const auto found = current->strings.find(id);
  return found == current->strings.end() ? u"" : found->second.c_str();
}

std::string_view bytes(std::string_view name) {
  std::shared_lock lock(bundleLock);
  if (!current) return {};
  const auto found = current->entries.find(name);
  return found == current->entries.end() ? std::string_view() : std::string_view(found->second);
}

std::string_view image(int id) { return res::bytes("images/" + std::to_string(id) + ".png"); }

}  // namespace res
