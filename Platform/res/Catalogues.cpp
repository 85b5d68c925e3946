// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/res/Catalogues.h"

#include <QString>
#include <QTranslator>

namespace res {
namespace {

constexpr char kEnglish[] = "en";

std::string entryOf(const std::string& language) { return "translations/" + language + ".qm"; }

}  // namespace

struct Catalogues::Loaded {
  QTranslator translator;
};

Catalogues::Catalogues(const std::map<std::string, std::string, std::less<>>& entries,
                       const std::vector<std::string>& languages) {
  auto add = [&](const std::string& language) {
    const auto found = entries.find(entryOf(language));
    if (found == entries.end()) return false;
    auto loaded = std::make_unique<Loaded>();
    const auto* data = reinterpret_cast<const uchar*>(found->second.data());
    if (!loaded->translator.load(data, static_cast<int>(found->second.size()))) return false;
    chain_.push_back(std::move(loaded));
    return true;
  };
  for (const std::string& language : languages) {
    if (language != kEnglish && add(language)) languages_.push_back(language);
  }
  add(kEnglish);
}

Catalogues::~Catalogues() = default;

std::optional<std::u16string> Catalogues::find(const char* context, std::string_view key,
                                               std::optional<int> count) const {
  const QByteArray source(key.data(), static_cast<qsizetype>(key.size()));
  for (const auto& loaded : chain_) {
    const QString text =
        loaded->translator.translate(context, source.constData(), nullptr, count.value_or(-1));
    if (!text.isEmpty())
      return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                            static_cast<size_t>(text.size()));
  }
  return std::nullopt;
}

}  // namespace res
