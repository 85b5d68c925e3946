// SPDX-License-Identifier: GPL-3.0-or-later
// The timeline store as the handler of a timeline answer: one StatusItem per entry element.
#include <new>

#include "Exe/timeline/ResponseText.h"
#include "Exe/timeline/TimelineStore.h"
#include "Platform/base/Text.h"

namespace {

bool isMessageTimeline(TimelineKind kind) {
  return kind == TimelineKind::DMReceived || kind == TimelineKind::DMSent;
}

// The child of an entry that holds the user the entry shows.
std::u16string_view userElement(TimelineKind kind) {
  switch (kind) {
    case TimelineKind::DMReceived:
      return u"sender";
    case TimelineKind::DMSent:
      return u"recipient";
    default:
      return u"user";
  }
}

// The child of a direct message that holds the other party, whose fields are not read.
std::u16string_view partyElement(TimelineKind kind) {
  switch (kind) {
    case TimelineKind::DMReceived:
      return u"recipient";
    case TimelineKind::DMSent:
      return u"sender";
    default:
      return {};
  }
}

bool marksMentions(TimelineKind kind) {
  return kind != TimelineKind::Mentions && !isMessageTimeline(kind);
}

}  // namespace

std::u16string_view TimelineStore::entryElement() const {
  return isMessageTimeline(kind_) ? u"direct_message" : u"status";
}

HRESULT TimelineStore::startDocument() {
  if (appendMode_) {
    // An older page keeps everything held, the newest id included.
    parse_.current.reset();
    parsedCount_ = 0;
  } else {
    empty(!mergeMode_);
    if (!mergeMode_) olderExhausted_ = false;
  }
  parse_.heldIds.clear();
  if (mergeMode_ || appendMode_) {
    for (const auto& entry : items_) {
      if (!entry->id().empty()) parse_.heldIds.insert(entry->id());
    }
  }
  parse_.insideUser = false;
  parse_.skipParty = false;
  parse_.pending.clear();
  parse_.depth = 0;
  parse_.mention.reset();
  if (mentions_ && marksMentions(kind_)) parse_.mention = mentions_->mention();
  elementCode_ = ElementCode::None;
  return S_OK;
}

HRESULT TimelineStore::endDocument() {
  if (!items_.empty()) sinceId_ = items_.front()->id();
  return S_OK;
}

HRESULT TimelineStore::startElement(std::u16string_view localName) {
  const int depth = ++parse_.depth;
  parse_.pending.clear();
  elementCode_ = ElementCode::None;
  if (localName == entryElement()) {
    if (parse_.current) return E_FAIL;  // an entry inside an entry
    try {
      parse_.current = std::make_shared<StatusItem>();
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    parse_.insideUser = false;
    parse_.skipParty = false;
    parse_.insideRetweet = false;
    parse_.insideRetweetUser = false;
    parse_.entryDepth = depth;
    return S_FALSE;
  }
  if (!parse_.current) return S_FALSE;
  if (depth == parse_.entryDepth + 1) {
    enterEntryChild(localName);
  } else if (parse_.insideUser && depth == parse_.entryDepth + 2) {
    elementCode_ = elementCodeOf(localName);
  } else if (parse_.insideRetweet) {
    enterRetweetChild(localName, depth);
  }
  // The text of an element whose value is not kept is not even decoded.
  return elementCode_ == ElementCode::None ? S_FALSE : S_OK;
}

void TimelineStore::enterEntryChild(std::u16string_view localName) {
  const std::u16string_view party = partyElement(kind_);
  if (localName == userElement(kind_)) {
    parse_.insideUser = true;
  } else if (!party.empty() && localName == party) {
    parse_.skipParty = true;
  } else if (localName == u"retweeted_status" && !isMessageTimeline(kind_)) {
    parse_.insideRetweet = true;
  } else {
    elementCode_ = elementCodeOf(localName);
  }
}

// Of a retweeted status only its author's screen name is kept: mutes of that user also hide the
// retweet.
void TimelineStore::enterRetweetChild(std::u16string_view localName, int depth) {
  if (depth == parse_.entryDepth + 2 && localName == u"user") {
    parse_.insideRetweetUser = true;
  } else if (parse_.insideRetweetUser && depth == parse_.entryDepth + 3 &&
             elementCodeOf(localName) == ElementCode::ScreenName) {
    elementCode_ = ElementCode::ScreenName;
  }
}

HRESULT TimelineStore::characters(const char16_t* chars, std::size_t count) {
  if (elementCode_ == ElementCode::None || !parse_.current) return S_OK;
  parse_.pending.append(chars, count);
  return S_OK;
}

HRESULT TimelineStore::endElement(std::u16string_view localName) {
  const int depth = parse_.depth--;
  HRESULT hr = S_OK;
  if (parse_.current) {
    if (depth == parse_.entryDepth) {
      finishEntry();
      return S_FALSE;
    }
    if (elementCode_ != ElementCode::None) hr = applyPending();
    // Whatever closes at the entry's level also closes its user or other party.
    if (depth == parse_.entryDepth + 1) {
      parse_.insideUser = false;
      parse_.skipParty = false;
      parse_.insideRetweet = false;
    }
    if (depth <= parse_.entryDepth + 2) parse_.insideRetweetUser = false;
  }
  elementCode_ = ElementCode::None;
  parse_.pending.clear();
  // Text after an end tag belongs to no kept value.
  return FAILED(hr) ? hr : S_FALSE;
}

void TimelineStore::finishEntry() {
  std::shared_ptr<StatusItem> entry = std::move(parse_.current);
  if (appendMode_) {
    if (!entry->id().empty() && !parse_.heldIds.insert(entry->id()).second) return;
    items_.push_back(std::move(entry));
    ++parsedCount_;
    return;
  }
  if (!mergeMode_) {
    items_.push_back(std::move(entry));
    ++parsedCount_;
    return;
  }
  // A merged document's entries go in front of those held before, in document order; one that is
  // held already (a server that ignores since_id sends them all again) is no new entry.
  if (!entry->id().empty() && !parse_.heldIds.insert(entry->id()).second) return;
  items_.insert(items_.begin() + parsedCount_, std::move(entry));
  ++parsedCount_;
}

HRESULT TimelineStore::applyPending() {
  StatusItem& entry = *parse_.current;
  const std::u16string& value = parse_.pending;
  const bool received = !value.empty();
  if (parse_.insideRetweetUser) {
    if (elementCode_ == ElementCode::ScreenName) entry.setRetweetOf(value);
    return S_OK;
  }
  if (parse_.insideUser) {
    switch (elementCode_) {
      case ElementCode::ScreenName:
        return entry.setScreenName(value.c_str());
      case ElementCode::Name:
        return entry.setName(value.c_str());
      case ElementCode::ProfileImageUrl:
        return received ? entry.setProfileImageUrl(value.c_str()) : S_OK;
      default:
        return S_OK;
    }
  }
  switch (elementCode_) {
    case ElementCode::CreatedAt:
      return received ? entry.setCreatedAt(value.c_str()) : S_OK;
    case ElementCode::Id:
      return received ? entry.setId(value.c_str()) : S_OK;
    case ElementCode::Text:
      applyText();
      return S_OK;
    case ElementCode::Source:
      entry.setSource(sourceName(value));
      // Only the plain word marks a notice; an application of that name comes as a link.
      entry.setActivity(value == u"activity");
      return S_OK;
    case ElementCode::ProfileImageUrl:
      return received ? entry.setProfileImageUrl(value.c_str()) : S_OK;
    case ElementCode::Favorited:
      if (received) entry.setFavorited(value == u"true");
      return S_OK;
    case ElementCode::InReplyToStatusId:
      entry.setInReplyToId(value);
      return S_OK;
    case ElementCode::ConversationId:
      entry.setConversationId(value);
      return S_OK;
    default:
      return S_OK;
  }
}

void TimelineStore::applyText() {
  std::u16string value = parse_.pending;
  restoreAngleBrackets(value);
  if (parse_.mention && !parse_.mention->empty()) {
    parse_.current->setMentionsMe(text::contains(value, *parse_.mention));
  }
  parse_.current->setText(std::move(value));
}
