// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Service/Exchange.h"
#include "Service/Records.h"
#include "Service/Store.h"
#include "Service/XmlWriter.h"

namespace quorbit::service {

// Writes the service's XML answers in the forms its clients know: element order, empty elements,
// status texts whose "<" and ">" are HTML-escaped before the XML escaping ("&amp;lt;"), sources as
// escaped links, native retweets with their original nested as retweeted_status.
// One writer serves one answer for one viewer.
class AnswerWriter {
 public:
  AnswerWriter(Store& store, std::string base, int64_t viewer, bool threads = false);
  // For one exchange: its store, base address and dialect (threads where the server has them).
  AnswerWriter(Exchange& ex, int64_t viewer);

  std::string statuses(const std::vector<Status>& list);
  std::string status(const Status& entry);
  std::string directMessages(const std::vector<DirectMessage>& list);
  std::string directMessage(const DirectMessage& entry);
  // A user with the latest status nested at the end.
  std::string user(const User& entry);
  // The list form without cursors (a request without a cursor).
  std::string users(const std::vector<User>& list);
  // One page of a cursored list.
  std::string usersList(const std::vector<User>& list, const std::string& nextCursor,
                        const std::string& previousCursor);

  // A group, and the array of groups (GNU social's forms).
  std::string group(const Group& entry);
  std::string groups(const std::vector<Group>& list);
  // The search answer of GNU social: a JSON array of status objects with the timeline's fields.
  std::string statusesJson(const std::vector<Status>& list);

  static std::string friends(bool value);
  // <hash><error>...</error><request>...</request></hash>.
  static std::string error(const std::string& message, const std::string& request);
  // The text of a status or message as the service sends it: "<" and ">" HTML-escaped.
  static std::string htmlText(const std::string& text);
  static std::string profileImageUrl(const std::string& base, const std::string& screenName,
                                     const char* size);

 private:
  enum class Nesting { Top, InsideUser };

  void writeStatus(XmlWriter& xml, const Status& entry, const char* element, Nesting nesting);
  void writeGeo(XmlWriter& xml, const Status& entry);
  void writeUserFields(XmlWriter& xml, const User& entry);
  void writeUser(XmlWriter& xml, const User& entry, const char* element, bool withStatus);
  void writeMessage(XmlWriter& xml, const DirectMessage& entry);
  void writeGroup(XmlWriter& xml, const Group& entry);
  void writeStatusJson(std::string& out, const Status& entry);
  void writeUserJson(std::string& out, const User& entry);
  const User* author(int64_t userId);
  // Reads the originals of the list's retweets and every author the answer names, two queries
  // in all, so that writing it asks the store nothing more.
  void prefetch(const std::vector<Status>& list);
  void prefetchUsers(std::vector<int64_t> ids);
  std::optional<Status> original(int64_t id);

  Store& store_;
  std::string base_;
  int64_t viewer_;
  bool threads_;  // statuses carry the thread they belong to (statusnet:conversation_id)
  std::map<int64_t, std::optional<User>> users_;
  std::map<int64_t, std::optional<Status>> originals_;
};

}  // namespace quorbit::service
