// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outbox: statuses and direct messages whose send met a server that could not be reached,
// kept until they are sent, so that such a failure loses nothing. Each waiting post is a file of
// its own in the settings folder (beside the registry file, private to the user), written
// crash-safely (Shared/files/AtomicFile.h), so the queue survives a restart and a kill at any
// moment. A file's name is made from its account's key, the time it was queued and a counter,
// never from the text; names handed in from outside are checked against that form before any
// file is touched, and a file repeats its account, so one that turns up under another account's
// name is ignored.
//
// Any thread: the files are the only state, and each post's file is replaced whole.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace outbox {

enum class PostKind : std::uint8_t { Status, Message };

struct QueuedPost {
  std::string name;           // the file's name in the folder; set by Add
  std::u16string account;     // the user name it is sent with
  std::u16string service;     // the service base it was written for
  PostKind kind = PostKind::Status;
  std::u16string text;
  std::u16string replyId;    // a status in reply to this id; empty: none
  std::u16string recipient;  // a direct message's recipient
  bool withPosition = false;
  double latitude = 0.0;
  double longitude = 0.0;
  // The newest id the program knew before the first send: a post that reached the server after
  // all is newer. Empty: unknown.
  std::u16string sinceId;
  std::int64_t queuedAt = 0;  // seconds since 1970
  // What the server said when it refused a later try; empty while the post simply waits.
  std::u16string refusal;
};

class OutboxStore {
 public:
  // Posts in folder, which must exist.
  explicit OutboxStore(std::string folder);
  // The settings folder of the current registry file.
  static OutboxStore BesideSettings();

  // Whether name has the form of a post's file name (and so names no other file).
  static bool IsPostName(std::string_view name);

  // Stores post under a new name, which goes to post.name; false when it could not be written.
  bool Add(QueuedPost& post) const;
  // Rewrites the post of post.name; false for a name of another form or a failed write.
  bool Replace(const QueuedPost& post) const;
  // True also when there was none; false for a name of another form.
  bool Remove(std::string_view name) const;
  // The post of name, if a whole one is stored there.
  std::optional<QueuedPost> Load(std::string_view name) const;
  // The posts of account (every account's when empty), oldest first.
  std::vector<QueuedPost> List(std::u16string_view account = {}) const;

  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
};

}  // namespace outbox
