// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/BrowseChoices.h"

#include <algorithm>

#include "Exe/settings/AccountStore.h"
#include "Exe/timeline/TimelineKey.h"
#include "Platform/base/Text.h"
#include "Shared/settings/SettingsKey.h"

namespace {

constexpr std::size_t kPinChars = kMaxTimelineKey + 8;  // "NN:" and the key, with the terminator

std::u16string notAnsweredValue(TimelineKind kind) {
  return u"NoKind" + text::fromLatin1(std::to_string(static_cast<int>(kind)));
}

std::u16string pinValue(std::size_t index) {
  return u"Pin" + text::fromLatin1(std::to_string(index));
}

// "<kind number>:<key>"; none for anything else, or a key its kind would not take.
std::optional<BrowseChoices::Pin> readPin(std::u16string_view stored) {
  const std::size_t colon = stored.find(u':');
  if (colon == std::u16string_view::npos || colon == 0 || colon > 2) return std::nullopt;
  int number = 0;
  for (char16_t c : stored.substr(0, colon)) {
    if (c < u'0' || c > u'9') return std::nullopt;
    number = number * 10 + (c - u'0');
  }
  const auto kind = static_cast<TimelineKind>(number);
  const std::optional<std::u16string> key = TimelineKeyOf(kind, stored.substr(colon + 1));
  if (!key) return std::nullopt;
  return BrowseChoices::Pin{kind, *key};
}

}  // namespace

BrowseChoices::BrowseChoices(std::optional<std::u16string> userName) {
  // A name that would reach another key keeps nothing.
  if (userName && !userName->empty() && userName->find(u'\\') == std::u16string::npos &&
      userName->size() <= registry::kMaxKeyNameChars) {
    userName_ = std::move(userName);
  }
}

std::u16string BrowseChoices::keyPath() const {
  return AccountStore::AccountPath(*userName_) + u"\\Browse";
}

bool BrowseChoices::answered(TimelineKind kind) const {
  if (!userName_) return true;
  RegistryKey key;
  if (FAILED(key.open(registry::Root::CurrentUser, keyPath()))) return true;
  std::uint32_t value = 0;
  return FAILED(key.readDword(notAnsweredValue(kind), value)) || value == 0;
}

HRESULT BrowseChoices::markNotAnswered(TimelineKind kind) {
  if (!userName_ || !isBrowseKind(kind)) return E_FAIL;
  RegistryKey key;
  if (FAILED(key.create(registry::Root::CurrentUser, keyPath()))) return E_FAIL;
  return key.writeDword(notAnsweredValue(kind), 1);
}

std::vector<BrowseChoices::Pin> BrowseChoices::pins() const {
  std::vector<Pin> out;
  if (!userName_) return out;
  RegistryKey key;
  if (FAILED(key.open(registry::Root::CurrentUser, keyPath()))) return out;
  for (std::size_t i = 0; i < kMaxPins; ++i) {
    std::u16string stored;
    if (FAILED(key.readString(pinValue(i), stored, kPinChars))) continue;
    if (auto pin = readPin(stored)) out.push_back(std::move(*pin));
  }
  return out;
}

bool BrowseChoices::pinned(const Pin& pin) const {
  const std::vector<Pin> all = pins();
  return std::find(all.begin(), all.end(), pin) != all.end();
}

HRESULT BrowseChoices::pin(const Pin& pin) {
  if (!userName_ || !hasTimelineKey(pin.kind) || !TimelineKeyOf(pin.kind, pin.key)) return E_FAIL;
  std::vector<Pin> all = pins();
  if (std::find(all.begin(), all.end(), pin) != all.end()) return S_FALSE;
  if (all.size() >= kMaxPins) return E_FAIL;
  all.push_back(pin);
  return savePins(all);
}

HRESULT BrowseChoices::unpin(const Pin& pin) {
  std::vector<Pin> all = pins();
  const auto found = std::find(all.begin(), all.end(), pin);
  if (found == all.end()) return S_FALSE;
  all.erase(found);
  return savePins(all);
}

HRESULT BrowseChoices::savePins(const std::vector<Pin>& pins) {
  RegistryKey key;
  if (FAILED(key.create(registry::Root::CurrentUser, keyPath()))) return E_FAIL;
  registry::WriteBatch batch(key);
  for (std::size_t i = 0; i < kMaxPins; ++i) {
    if (i >= pins.size()) {
      key.deleteValue(pinValue(i));
      continue;
    }
    const std::u16string stored =
        text::fromLatin1(std::to_string(static_cast<int>(pins[i].kind))) + u":" + pins[i].key;
    if (FAILED(key.writeString(pinValue(i), stored))) return E_FAIL;
  }
  return batch.commit();
}
