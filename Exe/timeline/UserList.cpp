// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/timeline/UserList.h"

#include <new>

#include "Platform/base/Text.h"

UserList::UserList() = default;

UserList::~UserList() = default;

std::shared_ptr<UserProfile> UserList::userAt(std::size_t index) const {
  return index < users_.size() ? users_[index] : nullptr;
}

bool UserList::hasNextPage() const {
  // A cursor that was seen decides alone: 100 users with cursor "0" are the last page, while 100
  // users without a cursor may have another after them.
  if (cursorSeen_) return !nextCursor_.empty() && nextCursor_ != u"0";
  return users_.size() >= kNumberedPageSize;
}

UserPage UserList::nextPage() const {
  if (cursorSeen_) return UserPage{nextCursor_, 0};
  return UserPage{std::u16string(), pageNumber_ + 1};
}

void UserList::clear(const UserPage& page) {
  users_.clear();
  current_.reset();
  nextCursor_.clear();
  cursorSeen_ = false;
  // The first page, or one asked for by cursor, counts as 1, so nextPage yields 2, the lowest
  // number byNumber accepts.
  pageNumber_ = page.byNumber() ? page.number : 1;
}

HRESULT UserList::startDocument() {
  current_.reset();  // left over from a parse that failed inside an entry
  depth_ = 0;
  elementCode_ = ElementCode::None;
  pending_.clear();
  return S_OK;
}

HRESULT UserList::startElement(std::u16string_view localName) {
  const int depth = ++depth_;
  pending_.clear();
  elementCode_ = ElementCode::None;
  if (localName == u"user") {
    if (!current_) {
      current_.reset(new (std::nothrow) UserProfile);
      if (!current_) return E_OUTOFMEMORY;
      entryDepth_ = depth;
      return S_OK;
    }
    // With the entry at depth 2, a user at 3 fails, while one at 4, inside a nested status, falls
    // through and is ignored.
    if (depth == entryDepth_ + 1) return E_FAIL;  // a user inside a user
  }
  // Outside an entry only the cursor matters; inside one, only the entry's own fields.
  if (!current_ || depth == entryDepth_ + 1) elementCode_ = elementCodeOf(localName);
  return S_OK;
}

HRESULT UserList::characters(const char16_t* chars, std::size_t count) {
  if (elementCode_ == ElementCode::None) return S_OK;
  if (!current_ && elementCode_ != ElementCode::NextCursor) return S_OK;
  pending_.append(chars, count);
  return S_OK;
}

HRESULT UserList::endElement(std::u16string_view localName) {
  const int depth = depth_--;
  if (current_ && depth == entryDepth_) {
    users_.push_back(std::shared_ptr<UserProfile>(std::move(current_)));
    return S_OK;
  }
  HRESULT hr = applyPending();
  elementCode_ = ElementCode::None;
  pending_.clear();
  return hr;
}

HRESULT UserList::applyPending() {
  const bool received = !pending_.empty();
  if (elementCode_ == ElementCode::NextCursor) {
    // Set even for an empty element, so such an answer is not paged by number.
    cursorSeen_ = true;
    if (received) nextCursor_ = pending_;
    return S_OK;
  }
  if (!current_) return S_OK;
  // A list entry keeps no friends count, description, address, date or identifier.
  switch (elementCode_) {
    case ElementCode::ScreenName:
      return current_->setScreenName(pending_.c_str());
    case ElementCode::Name:
      return current_->setName(pending_.c_str());
    case ElementCode::Location:
      return current_->setLocation(pending_.c_str());
    case ElementCode::ProfileImageUrl:
      return received ? current_->setProfileImageUrl(pending_.c_str()) : S_OK;
    case ElementCode::FollowersCount:
      if (received) current_->setFollowersCount(text::parseDecimal(pending_));
      return S_OK;
    default:
      return S_OK;
  }
}
