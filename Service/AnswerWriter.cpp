// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/AnswerWriter.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "Service/ServiceDate.h"

namespace quorbit::service {
namespace {

const char* flag(bool value) { return value ? "true" : "false"; }

std::string number(int64_t value) { return std::to_string(value); }

// An absent value becomes an empty string rather than 0, so the caller still writes the element,
// with no text in it.
std::string optionalNumber(const std::optional<int64_t>& value) {
  return value ? std::to_string(*value) : std::string();
}

// The fixed six decimals guarantee a decimal point, which stops the trimming of zeros before it
// reaches the whole part: 52.5 prints as 52.500000 and becomes 52.5, while 10 prints as 10.000000,
// is cut to "10." and then to 10.
std::string coordinate(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6f", value);
  std::string text = buffer;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// A palette per user, so profiles differ a little as they did on the real service.
struct Theme {
  const char* background;
  const char* text;
  const char* link;
  const char* fill;
  const char* border;
};
constexpr Theme kThemes[] = {
    {"9ae4e8", "000000", "0000ff", "e0ff92", "87bc44"},
    {"0099B9", "3C3940", "0099B9", "95E8EC", "5ED4DC"},
    {"352726", "3E4415", "D02B55", "99CC33", "829D5E"},
    {"efefef", "000000", "006733", "FFFFFF", "006733"},
};

}  // namespace

AnswerWriter::AnswerWriter(Store& store, std::string base, int64_t viewer, bool threads)
    : store_(store), base_(std::move(base)), viewer_(viewer), threads_(threads) {}

AnswerWriter::AnswerWriter(Exchange& ex, int64_t viewer)
    : AnswerWriter(ex.store, ex.base, viewer, ex.dialect == Dialect::GnuSocial) {}

std::string AnswerWriter::htmlText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t at = text.find_first_of("<>"); at != std::string::npos;
       at = text.find_first_of("<>", from)) {
    out.append(text, from, at - from);
    out.append(text[at] == '<' ? "&lt;" : "&gt;");
    from = at + 1;
  }
  out.append(text, from, std::string::npos);
  return out;
}

// With base "b/", name "ann" and size "normal" the result is "b/avatars/ann_normal.png".
std::string AnswerWriter::profileImageUrl(const std::string& base, const std::string& screenName,
                                          const char* size) {
  return base + "avatars/" + screenName + "_" + size + ".png";
}

// A failed lookup is cached too, and gives null each time without asking the store again. The
// pointer refers into users_, and writeMessage holds one across a second call, so the container
// must not move its elements on insertion. Changes made in the store after the first lookup are
// not seen.
const User* AnswerWriter::author(int64_t userId) {
  auto it = users_.find(userId);
  if (it == users_.end()) it = users_.emplace(userId, store_.userById(userId, viewer_)).first;
  return it->second ? &*it->second : nullptr;
}

std::optional<Status> AnswerWriter::original(int64_t id) {
  auto it = originals_.find(id);
  if (it == originals_.end()) it = originals_.emplace(id, store_.status(id, viewer_)).first;
  return it->second;
}

void AnswerWriter::prefetchUsers(std::vector<int64_t> ids) {
  std::erase_if(ids, [this](int64_t id) { return users_.count(id) != 0; });
  if (ids.empty()) return;
  for (int64_t id : ids) users_.emplace(id, std::nullopt);  // one that is gone stays gone
  for (User& user : store_.usersByIds(ids, viewer_)) users_[user.id] = std::move(user);
}

void AnswerWriter::prefetch(const std::vector<Status>& list) {
  std::vector<int64_t> retweeted;
  for (const Status& s : list) {
    if (s.retweetOf && !originals_.count(*s.retweetOf)) retweeted.push_back(*s.retweetOf);
  }
  if (!retweeted.empty()) {
    for (int64_t id : retweeted) originals_.emplace(id, std::nullopt);
    for (Status& s : store_.statusesByIds(retweeted, viewer_)) {
      originals_[s.id] = std::move(s);
    }
  }
  std::vector<int64_t> authors;
  for (const Status& s : list) authors.push_back(s.userId);
  for (const auto& [id, s] : originals_) {
    if (s) authors.push_back(s->userId);
  }
  std::sort(authors.begin(), authors.end());
  authors.erase(std::unique(authors.begin(), authors.end()), authors.end());
  prefetchUsers(std::move(authors));
}

void AnswerWriter::writeGeo(XmlWriter& xml, const Status& entry) {
  // A point needs both values; with only one present the entry is written as having no position.
  if (!entry.latitude || !entry.longitude) {
    xml.empty("geo");
    xml.empty("coordinates");
    return;
  }
  // Latitude comes first, separated from longitude by one space.
  std::string point = coordinate(*entry.latitude) + " " + coordinate(*entry.longitude);
  xml.open("geo", "xmlns:georss=\"http://www.georss.org/georss\"");
  xml.leaf("georss:point", point);
  xml.close();
  xml.open("coordinates", "xmlns:georss=\"http://www.georss.org/georss\"");
  xml.leaf("georss:point", point);
  xml.close();
}

void AnswerWriter::writeStatus(XmlWriter& xml, const Status& entry, const char* element,
                               Nesting nesting) {
  xml.open(element);
  xml.leaf("created_at", serviceDate(entry.createdAt));
  xml.leaf("id", number(entry.id));
  xml.leaf("text", htmlText(entry.text));
  xml.leaf("source", entry.source);
  xml.leaf("truncated", "false");
  xml.leaf("in_reply_to_status_id", optionalNumber(entry.inReplyToStatusId));
  xml.leaf("in_reply_to_user_id", optionalNumber(entry.inReplyToUserId));
  xml.leaf("favorited", flag(entry.favorited));
  xml.leaf("in_reply_to_screen_name", entry.inReplyToScreenName);
  xml.leaf("retweet_count", number(entry.retweetCount));
  xml.leaf("retweeted", flag(entry.retweeted));
  if (entry.retweetOf) {
    if (auto original = this->original(*entry.retweetOf)) {
      // The original of a retweet comes before the retweeting user. Inside a user's own latest
      // status it carries no user of its own.
      Status inner = *original;
      inner.retweetOf.reset();
      writeStatus(xml, inner, "retweeted_status", nesting);
    }
  }
  if (nesting == Nesting::Top) {
    if (const User* user = author(entry.userId)) writeUser(xml, *user, "user", false);
  }
  writeGeo(xml, entry);
  xml.empty("place");
  xml.empty("contributors");
  if (threads_ && nesting == Nesting::Top) {
    xml.leaf("statusnet:conversation_id", number(entry.conversationId));
  }
  xml.close();
}

void AnswerWriter::writeUserFields(XmlWriter& xml, const User& u) {
  const Theme& theme = kThemes[static_cast<size_t>(u.id) % std::size(kThemes)];
  xml.leaf("id", number(u.id));
  xml.leaf("name", u.name);
  xml.leaf("screen_name", u.screenName);
  xml.leaf("location", u.location);
  xml.leaf("description", u.description);
  xml.leaf("profile_image_url", profileImageUrl(base_, u.screenName, "normal"));
  xml.leaf("url", u.url);
  xml.leaf("protected", "false");
  xml.leaf("followers_count", number(u.followersCount));
  xml.leaf("profile_background_color", theme.background);
  xml.leaf("profile_text_color", theme.text);
  xml.leaf("profile_link_color", theme.link);
  xml.leaf("profile_sidebar_fill_color", theme.fill);
  xml.leaf("profile_sidebar_border_color", theme.border);
  xml.leaf("friends_count", number(u.friendsCount));
  xml.leaf("created_at", serviceDate(u.createdAt));
  xml.leaf("favourites_count", number(u.favouritesCount));
  xml.leaf("utc_offset", "0");
  xml.leaf("time_zone", "UTC");
  xml.leaf("profile_background_image_url", base_ + "images/bg.png");
  xml.leaf("profile_background_tile", "false");
  xml.leaf("profile_use_background_image", "true");
  xml.leaf("notifications", "false");
  xml.leaf("geo_enabled", "true");
  xml.leaf("verified", "false");
  xml.leaf("following", flag(u.following));
  // Blocks exist only on the server of threads.
  if (threads_) xml.leaf("statusnet:blocking", flag(u.blocking));
  xml.leaf("statuses_count", number(u.statusesCount));
  xml.leaf("lang", "en");
  xml.leaf("contributors_enabled", "false");
  xml.leaf("follow_request_sent", "false");
  xml.leaf("listed_count", "0");
  xml.leaf("show_all_inline_media", "false");
}

void AnswerWriter::writeUser(XmlWriter& xml, const User& entry, const char* element,
                             bool withStatus) {
  xml.open(element);
  writeUserFields(xml, entry);
  if (withStatus) {
    if (auto latest = store_.latestStatus(entry.id, viewer_)) {
      // InsideUser keeps writeStatus from writing a user again, which ends the recursion here.
      writeStatus(xml, *latest, "status", Nesting::InsideUser);
    }
  }
  xml.close();
}

// Both ids are written even when a lookup finds nobody; the screen name is then empty and the
// nested user element is missing.
void AnswerWriter::writeMessage(XmlWriter& xml, const DirectMessage& m) {
  const User* sender = author(m.senderId);
  const User* recipient = author(m.recipientId);
  xml.open("direct_message");
  xml.leaf("id", number(m.id));
  xml.leaf("sender_id", number(m.senderId));
  xml.leaf("text", htmlText(m.text));
  xml.leaf("recipient_id", number(m.recipientId));
  xml.leaf("created_at", serviceDate(m.createdAt));
  xml.leaf("sender_screen_name", sender ? sender->screenName : std::string());
  xml.leaf("recipient_screen_name", recipient ? recipient->screenName : std::string());
  if (sender) writeUser(xml, *sender, "sender", false);
  if (recipient) writeUser(xml, *recipient, "recipient", false);
  xml.close();
}

std::string AnswerWriter::statuses(const std::vector<Status>& list) {
  XmlWriter xml;
  prefetch(list);
  xml.open("statuses", "type=\"array\"", true);
  for (const Status& s : list) writeStatus(xml, s, "status", Nesting::Top);
  return xml.take();
}

std::string AnswerWriter::status(const Status& entry) {
  XmlWriter xml;
  writeStatus(xml, entry, "status", Nesting::Top);
  return xml.take();
}

std::string AnswerWriter::directMessages(const std::vector<DirectMessage>& list) {
  XmlWriter xml;
  std::vector<int64_t> people;
  for (const DirectMessage& m : list) {
    people.push_back(m.senderId);
    people.push_back(m.recipientId);
  }
  std::sort(people.begin(), people.end());
  people.erase(std::unique(people.begin(), people.end()), people.end());
  prefetchUsers(std::move(people));
  xml.open("direct-messages", "type=\"array\"", true);
  for (const DirectMessage& m : list) writeMessage(xml, m);
  return xml.take();
}

std::string AnswerWriter::directMessage(const DirectMessage& entry) {
  XmlWriter xml;
  writeMessage(xml, entry);
  return xml.take();
}

std::string AnswerWriter::user(const User& entry) {
  XmlWriter xml;
  writeUser(xml, entry, "user", true);
  return xml.take();
}

std::string AnswerWriter::users(const std::vector<User>& list) {
  XmlWriter xml;
  xml.open("users", "type=\"array\"", true);
  for (const User& u : list) writeUser(xml, u, "user", true);
  return xml.take();
}

std::string AnswerWriter::usersList(const std::vector<User>& list, const std::string& nextCursor,
                                    const std::string& previousCursor) {
  XmlWriter xml;
  xml.open("users_list", {}, true);
  xml.open("users", "type=\"array\"", true);
  for (const User& u : list) writeUser(xml, u, "user", true);
  // The inner array must be closed first so that the cursors become its siblings instead of
  // entries in it.
  xml.close();
  xml.leaf("next_cursor", nextCursor);
  xml.leaf("previous_cursor", previousCursor);
  return xml.take();
}

void AnswerWriter::writeGroup(XmlWriter& xml, const Group& g) {
  xml.open("group");
  xml.leaf("id", number(g.id));
  xml.leaf("url", base_ + "group/" + number(g.id) + "/id");
  xml.leaf("nickname", g.nickname);
  xml.leaf("fullname", g.fullname);
  xml.leaf("member", flag(g.member));
  xml.leaf("blocked", "false");
  xml.leaf("admin_count", "1");
  xml.leaf("member_count", number(g.memberCount));
  xml.empty("original_logo");
  xml.empty("homepage_logo");
  xml.empty("stream_logo");
  xml.empty("mini_logo");
  xml.empty("homepage");
  xml.leaf("description", g.description);
  xml.empty("location");
  xml.leaf("created", serviceDate(g.createdAt));
  xml.leaf("modified", serviceDate(g.createdAt));
  xml.close();
}

std::string AnswerWriter::group(const Group& entry) {
  XmlWriter xml;
  writeGroup(xml, entry);
  return xml.take();
}

std::string AnswerWriter::groups(const std::vector<Group>& list) {
  XmlWriter xml;
  xml.open("groups", "type=\"array\"", true);
  for (const Group& g : list) writeGroup(xml, g);
  return xml.take();
}

namespace {

// A JSON string with the escapes JSON requires (and "/" escaped as PHP's encoder does).
std::string jsonText(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '/':
        out += "\\/";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", c);
          out += escape;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string jsonNumberOrNull(const std::optional<int64_t>& value) {
  return value ? std::to_string(*value) : "null";
}

}  // namespace

void AnswerWriter::writeUserJson(std::string& out, const User& u) {
  out +=
      "{\"id\":" + number(u.id) + ",\"name\":" + jsonText(u.name) +
      ",\"screen_name\":" + jsonText(u.screenName) + ",\"location\":" + jsonText(u.location) +
      ",\"description\":" + jsonText(u.description) +
      ",\"profile_image_url\":" + jsonText(profileImageUrl(base_, u.screenName, "normal")) +
      ",\"url\":" + jsonText(u.url) +
      ",\"protected\":false,\"followers_count\":" + number(u.followersCount) +
      ",\"friends_count\":" + number(u.friendsCount) +
      ",\"created_at\":" + jsonText(serviceDate(u.createdAt)) +
      ",\"utc_offset\":\"0\",\"time_zone\":\"UTC\",\"statuses_count\":" + number(u.statusesCount) +
      ",\"following\":" + flag(u.following) + ",\"favourites_count\":" + number(u.favouritesCount) +
      "}";
}

void AnswerWriter::writeStatusJson(std::string& out, const Status& s) {
  const User* user = author(s.userId);
  out += "{\"text\":" + jsonText(htmlText(s.text)) +
         ",\"truncated\":false,\"created_at\":" + jsonText(serviceDate(s.createdAt)) +
         ",\"in_reply_to_status_id\":" +
         (s.inReplyToStatusId ? jsonText(number(*s.inReplyToStatusId)) : "null") +
         ",\"source\":" + jsonText(s.source) + ",\"id\":" + number(s.id) +
         ",\"in_reply_to_user_id\":" + jsonNumberOrNull(s.inReplyToUserId) +
         ",\"in_reply_to_screen_name\":" +
         (s.inReplyToScreenName.empty() ? "null" : jsonText(s.inReplyToScreenName)) +
         ",\"geo\":null,\"user\":";
  if (user) {
    writeUserJson(out, *user);
  } else {
    out += "null";
  }
  out += ",\"statusnet_conversation_id\":" + number(s.conversationId) +
         ",\"favorited\":" + flag(s.favorited) + ",\"repeated\":" + flag(s.retweeted) + "}";
}

std::string AnswerWriter::statusesJson(const std::vector<Status>& list) {
  std::string out = "[";
  for (const Status& s : list) {
    if (out.size() > 1) out += ',';
    writeStatusJson(out, s);
  }
  return out + "]";
}

std::string AnswerWriter::friends(bool value) {
  return value ? "<friends>true</friends>" : "<friends>false</friends>";
}

std::string AnswerWriter::error(const std::string& message, const std::string& request) {
  XmlWriter xml;
  xml.open("hash");
  xml.leaf("error", message);
  xml.leaf("request", request);
  return xml.take();
}

}  // namespace quorbit::service
