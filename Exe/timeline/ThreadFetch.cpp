// SPDX-License-Identifier: GPL-3.0-or-later
// The conversation store's fetch: the server's whole thread in one request where it files
// statuses in threads, otherwise the chain of replies followed upward one status at a time.
#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "Exe/timeline/TimelineStore.h"
#include "Platform/base/Text.h"

namespace {

constexpr std::size_t kMaxPath = 260;  // including the terminator

// Ids go into file names and request paths: only decimal digits are taken.
bool isDecimalId(std::u16string_view id) {
  return !id.empty() && id.size() <= 19 &&
         std::all_of(id.begin(), id.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

void removeFile(const std::u16string& path) {
  std::error_code error;
  std::filesystem::remove(std::filesystem::path(text::toUtf8(path)), error);
}

}  // namespace

HRESULT TimelineSource::requestStatus(std::u16string_view, std::u16string_view) {
  return E_NOTIMPL;
}

HRESULT TimelineStore::setThreadOf(std::shared_ptr<StatusItem> status) {
  if (kind_ != TimelineKind::Conversation) return E_FAIL;
  if (!status || !isDecimalId(status->id())) return E_INVALIDARG;
  threadOf_ = std::move(status);
  return S_OK;
}

HRESULT TimelineStore::fetchThread() {
  if (!threadOf_) return E_INVALIDARG;
  const std::u16string folder = source_->cacheDirectory();
  if (folder.empty()) return E_FAIL;
  threadSource_ = ThreadSource::None;
  const std::u16string& conversation = threadOf_->conversationId();
  if (isDecimalId(conversation)) {
    const HRESULT hr = fetchWholeThread(conversation);
    // A refused sign-in is not mended by asking again, one status at a time.
    if (SUCCEEDED(hr) || hr == E_ACCESSDENIED) return hr;
  }
  return followReplies();
}

// The server's own thread, newest first as it answers, turned round to read from its start.
HRESULT TimelineStore::fetchWholeThread(const std::u16string& conversationId) {
  cacheFilePath_ = source_->cacheDirectory() + u"Conversation_" + conversationId + u".xml";
  if (cacheFilePath_.size() + 1 > kMaxPath) return E_FAIL;
  mergeMode_ = false;
  const HRESULT requested =
      source_->requestTimeline(kind_, conversationId, cacheFilePath_, std::nullopt);
  if (FAILED(requested)) {
    if (requested == E_ACCESSDENIED) refreshFailure_ = Failure::Refused;
    return requested;
  }
  const HRESULT hr = parseHeld();
  if (FAILED(hr) || items_.empty()) return FAILED(hr) ? hr : E_FAIL;
  std::reverse(items_.begin(), items_.end());
  threadSource_ = ThreadSource::Conversation;
  refreshFailure_ = Failure::None;
  lastFetch_ = dateTimeNowUtc();
  return S_OK;
}

// From the opened status upward, each parent parsed in front of what is held, so the thread
// reads oldest first. A parent that cannot be had (deleted, protected, unreachable) ends it.
HRESULT TimelineStore::followReplies() {
  cacheFilePath_.clear();  // no one answer holds the thread
  items_.assign(1, threadOf_);
  std::unordered_set<std::u16string> fetched{threadOf_->id()};
  const std::u16string path = source_->cacheDirectory() + u"ThreadStatus.xml";
  if (path.size() + 1 > kMaxPath) return E_FAIL;
  refreshFailure_ = Failure::None;
  std::u16string parent = threadOf_->inReplyToId();
  for (int hop = 0; hop < kMaxThreadHops && isDecimalId(parent); ++hop) {
    if (!fetched.insert(parent).second) break;  // a loop of replies
    const HRESULT requested = source_->requestStatus(parent, path);
    mergeMode_ = true;
    const HRESULT hr = SUCCEEDED(requested) ? parseFile(path) : requested;
    removeFile(path);
    if (FAILED(hr) || parsedCount_ == 0) {
      refreshFailure_ = requested == E_ACCESSDENIED ? Failure::Refused : Failure::ThreadBroken;
      break;
    }
    parent = items_.front()->inReplyToId();
  }
  sinceId_.reset();
  parsedCount_ = static_cast<std::int32_t>(items_.size());
  threadSource_ = ThreadSource::Replies;
  lastFetch_ = dateTimeNowUtc();
  return S_OK;
}
