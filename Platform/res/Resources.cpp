// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/res/Resources.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <limits>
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
  // The size is tested before readAll, so an oversized file is refused without being read; exactly
  // 16 MiB still passes.
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxBundleBytes) return nullptr;
  const QByteArray bytes = file.readAll();
  return readBundle(std::string_view(bytes.constData(), bytes.size()));
}

// Puts the catalogues' translations in place of the English texts once, so that string() stays a
// plain read.
void translate(Bundle& bundle, const std::vector<std::string>& languages) {
  bundle.catalogues = std::make_unique<Catalogues>(bundle.entries, languages);
  if (bundle.catalogues->languages().empty()) return;
  for (auto& [id, text] : bundle.strings) {
    if (auto translated = bundle.catalogues->find("strings", std::to_string(id))) {
      text = std::move(*translated);
    }
  }
}

std::string programFolder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : exe.parent_path().string();
}

}  // namespace

bool load(const std::string& path, const std::vector<std::string>& languages) {
  std::unique_ptr<Bundle> bundle = readBundleFile(path);
  if (bundle) {
    translate(*bundle, languages);
  } else {
    std::error_code error;
    logging::warn("resources", "cannot load the resource bundle " + path +
                                   (std::filesystem::exists(path, error) ? " (damaged or too large)"
                                                                         : " (missing)"));
  }
  std::unique_lock lock(bundleLock);
  current = std::move(bundle);
  return current != nullptr;
}

bool loadBesideProgram(const std::vector<std::string>& languages) {
  const std::string folder = programFolder();
  if (folder.empty()) {
    unload();
    return false;
  }
  return load((std::filesystem::path(folder) / kBundleName).string(), languages);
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

std::u16string pluralString(int id, std::int64_t count) {
  std::shared_lock lock(bundleLock);
  if (!current) return {};
  const auto found = current->strings.find(id);
  if (found == current->strings.end()) return {};
  // A negative count (characters over the limit) takes the form of its size.
  const auto size =
      count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
  const int n = static_cast<int>(std::min<std::uint64_t>(size, std::numeric_limits<int>::max()));
  auto translated = current->catalogues->find("strings", std::to_string(id), n);
  return translated ? std::move(*translated) : found->second;
}

std::u16string templateText(const char* context, std::u16string_view english) {
  std::shared_lock lock(bundleLock);
  if (!current || english.empty()) return std::u16string(english);
  const QString source = QString::fromUtf16(english.data(), static_cast<qsizetype>(english.size()));
  auto translated = current->catalogues->find(context, source.toStdString());
  return translated ? std::move(*translated) : std::u16string(english);
}

std::vector<std::string> languages() {
  std::shared_lock lock(bundleLock);
  return current ? current->catalogues->languages() : std::vector<std::string>();
}

std::string_view bytes(std::string_view name) {
  std::shared_lock lock(bundleLock);
  if (!current) return {};
  const auto found = current->entries.find(name);
  return found == current->entries.end() ? std::string_view() : std::string_view(found->second);
}

// The joined name is a temporary that lasts only for the call; the returned view refers to the
// bundle's bytes instead.
std::string_view image(int id) { return res::bytes("images/" + std::to_string(id) + ".png"); }

}  // namespace res
