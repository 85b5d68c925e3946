// SPDX-License-Identifier: GPL-3.0-or-later
// The refresh of a timeline store: whether a request is due, merge or replace, the answer file in
// the cache folder, and the parse of that file into the store.
#include <filesystem>

#include "Exe/timeline/TimelineKey.h"
#include "Exe/timeline/TimelineStore.h"
#include "Platform/base/Text.h"
#include "Platform/json/JsonElements.h"
#include "Shared/http/UntrustedCertificate.h"

namespace {

constexpr std::uint64_t kRefreshSeconds = 120;
constexpr std::size_t kMergeLimit = 100;
constexpr std::size_t kMaxPath = 260;     // including the terminator
constexpr std::size_t kMaxFileName = 80;  // including the terminator
// A search answer is read from a file no larger than the transport lets an answer grow.
constexpr std::uint64_t kMaxSearchAnswer = 8 * 1024 * 1024;

// Favorites and a user's timeline are always asked for and kept whole.
bool alwaysReplaced(TimelineKind kind) {
  return kind == TimelineKind::Favorites || kind == TimelineKind::UserTimeline;
}

// A screen name becomes part of a file name in the cache folder: nothing in it may lead out of the
// folder or name something other than a plain file.
bool safeInFileName(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name) {
    if (c < 0x20 || c == u'/' || c == u'\\' || c == 0x7F) return false;
  }
  return name.find(u"..") == std::u16string_view::npos;
}

TimelineStore::Failure requestFailure(HRESULT hr) {
  if (SUCCEEDED(hr)) return TimelineStore::Failure::None;
  if (hr == E_ACCESSDENIED) return TimelineStore::Failure::Refused;
  if (hr == E_UNEXPECTED) return TimelineStore::Failure::ServerError;
  if (hr == E_TOO_LARGE) return TimelineStore::Failure::TooLarge;
  if (hr == E_NOTIMPL) return TimelineStore::Failure::NotAnswered;
  // The request ran on this thread, so this thread holds the certificate it refused.
  if (untrusted_certificate::last()) return TimelineStore::Failure::Untrusted;
  return TimelineStore::Failure::Unreachable;
}

bool fileExists(const std::u16string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::path(text::toUtf8(path)), error);
}

}  // namespace

// The part of a keyed timeline's file name before its extension: the kind and the encoded key.
HRESULT TimelineStore::buildKeyedFileName(std::u16string& name) const {
  if (!key_) return E_INVALIDARG;
  switch (kind_) {
    case TimelineKind::Tag:
      name = u"Tag_";
      break;
    case TimelineKind::Group:
      name = u"Group_";
      break;
    default:
      name = u"Search_";
  }
  constexpr std::size_t kLongestExtension = 5;  // ".json"
  const std::size_t room = kMaxFileName - 1 - name.size() - kLongestExtension;
  const std::u16string encoded = EncodedTimelineKey(*key_, room);
  if (encoded.empty()) return E_FAIL;
  name += encoded;
  return S_OK;
}

HRESULT TimelineStore::setKey(std::u16string_view typed) {
  if (!hasTimelineKey(kind_)) return E_FAIL;
  std::optional<std::u16string> key = TimelineKeyOf(kind_, typed);
  if (!key) return E_INVALIDARG;
  if (key != key_) {
    empty(true);
    cacheFilePath_.clear();
  }
  key_ = std::move(key);
  return S_OK;
}

HRESULT TimelineStore::buildCacheFilePath() {
  if (!cacheFilePath_.empty()) return S_OK;
  std::u16string name;
  if (hasTimelineKey(kind_)) {
    if (const HRESULT hr = buildKeyedFileName(name); FAILED(hr)) return hr;
  } else if (kind_ == TimelineKind::UserTimeline) {
    if (!screenName_) return E_INVALIDARG;
    if (!safeInFileName(*screenName_)) return E_INVALIDARG;
    name = *screenName_ + u"_Timeline";
  } else if (const std::u16string_view fixed = fixedTimelineName(kind_); !fixed.empty()) {
    name = fixed;
  } else {
    return E_FAIL;
  }
  if (name.empty() || name.size() + 1 > kMaxFileName) return E_FAIL;
  std::u16string path = source_->cacheDirectory();
  if (path.empty()) return E_FAIL;
  path += name;
  // A search is answered in JSON only (GNU social has no XML form of it).
  path += kind_ == TimelineKind::Search ? u".json" : u".xml";
  if (path.size() + 1 > kMaxPath) return E_FAIL;
  cacheFilePath_ = std::move(path);
  return S_OK;
}

// Decides the request and sets mergeMode_ for it; false when no request is due.
bool TimelineStore::fetchIsDue(bool force) {
  if (!lastFetch_.valid()) {
    mergeMode_ = false;
    return true;
  }
  const DateTimeSpan elapsed = dateTimeNowUtc() - lastFetch_;
  if (!elapsed.valid()) {
    mergeMode_ = false;
    return true;
  }
  // Compared unsigned: a clock set back since the last fetch counts as long ago.
  if (!force && static_cast<std::uint64_t>(elapsed.totalSeconds()) <= kRefreshSeconds) return false;
  // A replace asked for (setMergeMode(false), after a block) holds until a fetch has made it.
  mergeMode_ = mergeMode_ && items_.size() <= kMergeLimit && !alwaysReplaced(kind_);
  return true;
}

HRESULT TimelineStore::fetch(bool force) {
  parsedCount_ = 0;
  if (!source_) return E_FAIL;
  if (kind_ == TimelineKind::UserTimeline && !screenName_) return E_INVALIDARG;
  if (hasTimelineKey(kind_) && !key_) return E_INVALIDARG;
  if (kind_ == TimelineKind::Conversation) return fetchThread();
  const bool due = fetchIsDue(force);
  if (!mergeMode_) sinceId_.reset();
  if (!due) return S_OK;

  if (const HRESULT hr = buildCacheFilePath(); FAILED(hr)) return hr;
  // The request's key: the user of a user's timeline, the tag, group or words of the others.
  const std::optional<std::u16string>& key = hasTimelineKey(kind_) ? key_ : screenName_;
  const std::optional<std::u16string_view> screenName =
      key ? std::optional<std::u16string_view>(*key) : std::nullopt;
  const std::optional<std::u16string_view> sinceId =
      sinceId_ ? std::optional<std::u16string_view>(*sinceId_) : std::nullopt;
  const HRESULT requested = source_->requestTimeline(kind_, screenName, cacheFilePath_, sinceId);
  refreshFailure_ = requestFailure(requested);
  if (FAILED(requested)) return mergeMode_ ? S_OK : E_FAIL;
  const HRESULT hr = fileExists(cacheFilePath_) ? parseHeld() : E_FAIL;
  refreshFailure_ = FAILED(hr) ? Failure::Unreadable : Failure::None;
  if (FAILED(hr)) return hr;
  lastFetch_ = dateTimeNowUtc();
  mergeMode_ = true;
  return S_OK;
}

HRESULT TimelineStore::parseHeld() { return parseHeld(cacheFilePath_); }

// The answer file parsed into the store; when it breaks off, the entries shown before stay
// instead of the part of the answer that came through.
HRESULT TimelineStore::parseHeld(const std::u16string& path) {
  std::deque<std::shared_ptr<StatusItem>> held = items_;
  std::optional<std::u16string> heldSinceId = sinceId_;
  const DateTime heldLastFetch = lastFetch_;
  const bool heldMergeMode = mergeMode_;
  const HRESULT hr = parseAnswerFile(path);
  if (FAILED(hr)) {
    items_ = std::move(held);
    sinceId_ = std::move(heldSinceId);
    lastFetch_ = heldLastFetch;
    mergeMode_ = heldMergeMode;
    parsedCount_ = 0;
  }
  return hr;
}

// A search's answer is a JSON array of status objects, read by the same handler as the XML
// timelines: the array as the "statuses" root and each object as a "status" element.
HRESULT TimelineStore::parseAnswerFile(const std::u16string& path) {
  if (kind_ != TimelineKind::Search) return parseFile(path);
  return json::parseFileAsElements(path, *this, u"statuses", u"status", kMaxSearchAnswer);
}
