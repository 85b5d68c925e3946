// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/timeline/UserProfile.h"

#include "Platform/base/Text.h"

namespace {

// Depth of the user's own fields, below the root element.
constexpr int kFieldDepth = 2;

}  // namespace

UserProfile::UserProfile() = default;

UserProfile::~UserProfile() = default;

HRESULT UserProfile::setLocation(const char16_t* value) {
  HRESULT hr = copyText(value, location_);
  if (SUCCEEDED(hr)) text::replaceAll(location_, u"iPhone: ", u"");
  return hr;
}

HRESULT UserProfile::setUrl(const char16_t* value) { return copyText(value, url_); }

HRESULT UserProfile::setDescription(const char16_t* value) { return copyText(value, description_); }

HRESULT UserProfile::startDocument() {
  depth_ = 0;
  insideStatus_ = false;
  elementCode_ = ElementCode::None;
  pending_.clear();
  return S_OK;
}

HRESULT UserProfile::startElement(std::u16string_view localName) {
  const int depth = ++depth_;
  pending_.clear();
  elementCode_ = ElementCode::None;
  // Depth 2 holds the user's own fields and depth 3 the children of the status; anything deeper
  // leaves the code at None and is dropped.
  if (depth == kFieldDepth) {
    if (localName == u"status") {
      insideStatus_ = true;
    } else {
      elementCode_ = elementCodeOf(localName);
    }
  } else if (insideStatus_ && depth == kFieldDepth + 1) {
    // Of the nested status only its own date is of use, and only as a stand-in.
    if (elementCodeOf(localName) == ElementCode::CreatedAt) elementCode_ = ElementCode::CreatedAt;
  }
  return S_OK;
}

HRESULT UserProfile::characters(const char16_t* chars, std::size_t count) {
  // These codes have no field to fill in applyPending, so their text is not buffered.
  switch (elementCode_) {
    case ElementCode::None:
    case ElementCode::Id:
    case ElementCode::Text:
    case ElementCode::Source:
    case ElementCode::Favorited:
    case ElementCode::NextCursor:
      return S_OK;
    default:
      pending_.append(chars, count);
      return S_OK;
  }
}

HRESULT UserProfile::endElement(std::u16string_view localName) {
  const int depth = depth_--;
  if (depth == kFieldDepth && insideStatus_) {
    insideStatus_ = false;
    return S_OK;
  }
  HRESULT hr = applyPending(depth);
  if (FAILED(hr)) return hr;
  elementCode_ = ElementCode::None;
  pending_.clear();
  return S_OK;
}

HRESULT UserProfile::applyPending(int depth) {
  const char16_t* value = pending_.c_str();
  const bool received = !pending_.empty();
  switch (elementCode_) {
    case ElementCode::CreatedAt: {
      if (!received) return S_OK;
      // The user's own date always wins; the nested status's only fills a gap.
      const bool own = depth == kFieldDepth;
      if (createdAt().valid() && !(own && dateFromStatus_)) return S_OK;
      HRESULT hr = setCreatedAt(value);
      if (SUCCEEDED(hr)) dateFromStatus_ = !own;
      return hr;
    }
    case ElementCode::ScreenName:
      return setScreenName(value);
    case ElementCode::Name:
      return setName(value);
    case ElementCode::Location:
      return setLocation(value);
    case ElementCode::Description:
      return setDescription(value);
    case ElementCode::ProfileImageUrl:
      return received ? setProfileImageUrl(value, PictureUse::Profile) : S_OK;
    case ElementCode::Url:
      return received ? setUrl(value) : S_OK;
    case ElementCode::FollowersCount:
      if (received) followersCount_ = text::parseDecimal(pending_);
      return S_OK;
    case ElementCode::FriendsCount:
      if (received) friendsCount_ = text::parseDecimal(pending_);
      return S_OK;
    case ElementCode::Blocking:
      if (depth == kFieldDepth) blocking_ = pending_ == u"true";
      return S_OK;
    default:
      return S_OK;
  }
}
