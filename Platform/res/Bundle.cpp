// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/res/Bundle.h"

#include <QByteArray>
#include <QDirIterator>
#include <QResource>
#include <QString>
#include <atomic>

#include "Platform/res/BundleCheck.h"

namespace res {
namespace {

constexpr char kStringsEntry[] = "strings.txt";

// Copies every entry under root into the bundle, named by its path below root.
void copyEntries(const QString& root, Bundle& bundle) {
  QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QByteArray bytes = QResource(path).uncompressedData();
    bundle.entries.emplace(path.mid(root.size() + 1).toStdString(), bytes.toStdString());
  }
}

}  // namespace

std::unique_ptr<Bundle> readBundle(std::string_view bytes) {
  if (!isWellFormedBundle(bytes)) return nullptr;

  // Qt's registration lasts only while the entries are copied, so nothing of Qt's global resource
  // tree refers to these bytes afterwards. Each read gets its own root, so that two reads on
  // different threads never see each other's entries.
  static std::atomic<int> readCount{0};
  const QString mapRoot = QStringLiteral("/quorbit-res-%1").arg(++readCount);
  const auto* data = reinterpret_cast<const uchar*>(bytes.data());
  if (!QResource::registerResource(data, mapRoot)) return nullptr;
  auto bundle = std::make_unique<Bundle>();
  copyEntries(QStringLiteral(":") + mapRoot, *bundle);
  QResource::unregisterResource(data, mapRoot);

  const auto strings = bundle->entries.find(kStringsEntry);
  if (strings == bundle->entries.end() || !parseStringTable(strings->second, bundle->strings)) {
    return nullptr;
  }
  return bundle;
}

}  // namespace res
