// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One page of a friends or followers list, read from the service's answer: the users in the order
// of the answer and where the next page is. The caller empties the list before it parses the next
// page into it.
//
// An answer with a next cursor pages by cursor. An answer without one comes from a server that
// pages by number: a full page (kNumberedPageSize users) may have another after it, a shorter one
// is the last.
//
// The users are shared with the list view that shows them and its avatar worker, so a row stays
// valid while the next page replaces this one.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Exe/timeline/UserPage.h"
#include "Exe/timeline/UserProfile.h"
#include "Exe/timeline/XmlContentHandler.h"

class UserList : public XmlContentHandler {
 public:
  static constexpr std::size_t kNumberedPageSize = 100;

  UserList();
  ~UserList() override;

  std::size_t count() const { return users_.size(); }
  // Null when index is out of range.
  std::shared_ptr<UserProfile> userAt(std::size_t index) const;
  std::u16string nextCursor() const { return nextCursor_; }
  // Another page follows: the answer's cursor is neither empty nor "0" or, for an answer without
  // a cursor, it held a full page.
  bool hasNextPage() const;
  // What to ask for to get the page after this one (meaningful when hasNextPage()).
  UserPage nextPage() const;

  // Drops every user, the user being read and the cursor; page is the one about to be parsed
  // into the list, which the next page's number counts from.
  void clear(const UserPage& page = {});

  // Each "user" element of the answer is one entry; what stands inside an entry's nested status
  // (such as the user of a retweeted status) never changes the entry. A "user" directly inside an
  // entry fails the parse with E_FAIL.
  HRESULT startDocument() override;
  HRESULT startElement(std::u16string_view localName) override;
  HRESULT endElement(std::u16string_view localName) override;
  HRESULT characters(const char16_t* chars, std::size_t count) override;

 private:
  HRESULT applyPending();

  std::u16string pending_;  // character data of the element being read
  std::vector<std::shared_ptr<UserProfile>> users_;
  std::unique_ptr<UserProfile> current_;  // the entry being read
  std::u16string nextCursor_;
  bool cursorSeen_ = false;      // the answer had a next_cursor element
  std::int32_t pageNumber_ = 1;  // of the page held, counted from 1

  // Where the parse stands.
  int depth_ = 0;       // of the element being read; the root is 1
  int entryDepth_ = 0;  // of the current entry's "user" element
};
