// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One entry of a timeline: a status or a direct message, with the user it shows (a status's
// author, a received message's sender, a sent message's recipient). Made and filled by the timeline
// store's handler, one per entry element of the answer.
#include <atomic>
#include <string>

#include "Exe/timeline/UserItem.h"

class StatusItem : public UserItem {
 public:
  StatusItem();
  ~StatusItem() override;

  const std::u16string& text() const { return text_; }
  // The posting application's name; empty for direct messages.
  const std::u16string& source() const { return source_; }
  // The text contains the signed-in user's mention text.
  bool mentionsMe() const { return mentionsMe_; }
  // The service marked the status as a favorite of the signed-in user.
  bool favorited() const { return favorited_; }
  // The server's own notice of something a user did ("X started following Y."), not a status
  // anyone wrote; servers that put such notices in timelines give them the source "activity".
  bool activity() const { return activity_; }
  // The status this one answers, and the thread the server files it in; empty where the answer
  // names none (servers of the older interface have no threads).
  const std::u16string& inReplyToId() const { return inReplyToId_; }
  const std::u16string& conversationId() const { return conversationId_; }
  // For a retweet the server sends with the original status: that status's author; empty else.
  const std::u16string& retweetOf() const { return retweetOf_; }
  // The user deleted the entry: it stays in its store but is never put into a list again. Set from
  // the user-interface thread while a worker may read it.
  bool hidden() const { return hidden_.load(std::memory_order_acquire); }

  void setText(std::u16string value) { text_ = std::move(value); }
  void setSource(std::u16string value) { source_ = std::move(value); }
  void setMentionsMe(bool value) { mentionsMe_ = value; }
  void setFavorited(bool value) { favorited_ = value; }
  void setActivity(bool value) { activity_ = value; }
  void setInReplyToId(std::u16string value) { inReplyToId_ = std::move(value); }
  void setConversationId(std::u16string value) { conversationId_ = std::move(value); }
  void setRetweetOf(std::u16string value) { retweetOf_ = std::move(value); }
  void setHidden(bool value) { hidden_.store(value, std::memory_order_release); }

 private:
  std::u16string text_;
  std::u16string source_;
  std::u16string inReplyToId_;
  std::u16string conversationId_;
  std::u16string retweetOf_;
  bool mentionsMe_ = false;
  bool favorited_ = false;
  bool activity_ = false;
  std::atomic<bool> hidden_{false};
};
