// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/timeline/MuteList.h"

#include <algorithm>

#include "Platform/base/Text.h"
#include "Platform/text/WordFold.h"
#include "Shared/settings/SettingsKey.h"

namespace {

constexpr std::size_t kMaxKeyNameChars = 255;
// Room for a few thousand mutes of a kind; a longer value is not read.
constexpr std::size_t kValueBufferChars = 64 * 1024;

bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0' || c == u'\u3000'; }

std::u16string_view trimmed(std::u16string_view value) {
  while (!value.empty() && isSpace(value.front())) value.remove_prefix(1);
  while (!value.empty() && isSpace(value.back())) value.remove_suffix(1);
  return value;
}

std::vector<std::u16string> splitLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    const std::u16string_view line = trimmed(text.substr(start, end - start));
    if (!line.empty()) lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

std::vector<std::u16string>::const_iterator findIgnoreCase(const std::vector<std::u16string>& list,
                                                           std::u16string_view value) {
  return std::find_if(list.begin(), list.end(), [&](const std::u16string& held) {
    return text::equalsIgnoreCase(held, value);
  });
}

}  // namespace

std::u16string_view muteKindName(MuteKind kind) {
  switch (kind) {
    case MuteKind::User:
      return u"user";
    case MuteKind::Word:
      return u"word";
    case MuteKind::Hashtag:
      return u"tag";
    case MuteKind::Program:
      return u"program";
  }
  return {};
}

std::optional<MuteKind> muteKindNamed(std::u16string_view name) {
  for (MuteKind kind : kMuteKinds) {
    if (text::equalsIgnoreCase(muteKindName(kind), name)) return kind;
  }
  return std::nullopt;
}

MuteList::MuteList() : filter_(std::make_shared<const MuteFilter>()) {}
MuteList::~MuteList() = default;

std::u16string MuteList::KeyPath(std::u16string_view account) {
  if (account.empty() || account.size() > kMaxKeyNameChars ||
      account.find(u'\\') != std::u16string_view::npos) {
    return {};
  }
  std::u16string path(kSettingsKey);
  path += u"\\Mutes\\";
  path += account;
  return path;
}

std::u16string MuteList::Normalised(MuteKind kind, std::u16string_view value) {
  value = trimmed(value);
  if (kind == MuteKind::User && !value.empty() && value.front() == u'@') value.remove_prefix(1);
  if (kind == MuteKind::Hashtag && !value.empty() && value.front() == u'#') value.remove_prefix(1);
  return std::u16string(trimmed(value));
}

HRESULT MuteList::Load(std::u16string_view account) {
  values_ = {};
  account_.clear();
  const std::u16string path = KeyPath(account);
  if (path.empty()) {
    changed();
    return E_INVALIDARG;
  }
  account_ = std::u16string(account);
  RegistryKey key;
  if (SUCCEEDED(key.open(registry::Root::CurrentUser, path))) {
    for (MuteKind kind : kMuteKinds) {
      std::u16string stored;
      if (SUCCEEDED(key.readString(muteKindName(kind), stored, kValueBufferChars))) {
        values_[static_cast<int>(kind)] = splitLines(stored);
      }
    }
  }
  changed();
  return S_OK;
}

void MuteList::Clear() {
  account_.clear();
  values_ = {};
  changed();
}

HRESULT MuteList::Add(MuteKind kind, std::u16string_view value) {
  const std::u16string kept = Normalised(kind, value);
  if (kept.empty() || kept.find_first_of(u"\r\n") != std::u16string::npos) return E_INVALIDARG;
  // A word mute without a single word in it (only marks) could never match anything.
  const bool byWords = kind == MuteKind::Word || kind == MuteKind::Hashtag;
  if (byWords && text::foldedPhrase(kept).empty()) return E_INVALIDARG;
  std::vector<std::u16string>& list = values_[static_cast<int>(kind)];
  if (findIgnoreCase(list, kept) != list.end()) return S_FALSE;
  std::vector<std::u16string> next = list;
  next.push_back(kept);
  if (FAILED(write(kind, next))) return E_FAIL;
  list = std::move(next);
  changed();
  return S_OK;
}

HRESULT MuteList::Remove(MuteKind kind, std::u16string_view value) {
  const std::u16string kept = Normalised(kind, value);
  std::vector<std::u16string>& list = values_[static_cast<int>(kind)];
  const auto found = findIgnoreCase(list, kept);
  if (found == list.end()) return S_FALSE;
  std::vector<std::u16string> next = list;
  next.erase(next.begin() + (found - list.begin()));
  if (FAILED(write(kind, next))) return E_FAIL;
  list = std::move(next);
  changed();
  return S_OK;
}

bool MuteList::Contains(MuteKind kind, std::u16string_view value) const {
  const std::vector<std::u16string>& list = values_[static_cast<int>(kind)];
  return findIgnoreCase(list, Normalised(kind, value)) != list.end();
}

const std::vector<std::u16string>& MuteList::Values(MuteKind kind) const {
  return values_[static_cast<int>(kind)];
}

HRESULT MuteList::write(MuteKind kind, const std::vector<std::u16string>& values) const {
  if (account_.empty()) return E_FAIL;
  std::u16string joined;
  for (const std::u16string& value : values) {
    if (!joined.empty()) joined.push_back(u'\n');
    joined += value;
  }
  if (joined.size() + 1 > kValueBufferChars) return E_FAIL;  // it could not be read back
  RegistryKey key;
  if (FAILED(key.create(registry::Root::CurrentUser, KeyPath(account_)))) return E_FAIL;
  return key.writeString(muteKindName(kind), joined);
}

std::shared_ptr<const MuteFilter> MuteList::filter() const {
  std::lock_guard<std::mutex> guard(filterLock_);
  return filter_;
}

void MuteList::changed() {
  auto next = std::make_shared<const MuteFilter>(values_, account_);
  {
    std::lock_guard<std::mutex> guard(filterLock_);
    filter_ = std::move(next);
  }
  // A listener may stop listening while it is told; the copy keeps the walk valid.
  const std::map<std::size_t, Listener> listeners = listeners_;
  for (const auto& [id, listener] : listeners) {
    if (listeners_.count(id)) listener();
  }
}

std::size_t MuteList::Listen(Listener listener) {
  const std::size_t id = nextListener_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void MuteList::StopListening(std::size_t id) { listeners_.erase(id); }
