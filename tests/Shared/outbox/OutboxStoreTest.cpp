// SPDX-License-Identifier: GPL-3.0-or-later
// The outbox's files: one per post, private, whole or ignored, listed per account in the order
// they were queued, and touched only under names of their own form.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Shared/outbox/OutboxStore.h"
#include "tests/Utils/media/TempFolder.h"

namespace {

using outbox::OutboxStore;
using outbox::PostKind;
using outbox::QueuedPost;
namespace fs = std::filesystem;

QueuedPost post(std::u16string account, std::u16string text) {
  QueuedPost p;
  p.account = std::move(account);
  p.service = u"http://127.0.0.1:8180/";
  p.text = std::move(text);
  return p;
}

class OutboxStoreTest : public ::testing::Test {
 protected:
  TempFolder folder;
  OutboxStore store{folder.path().string()};
};

TEST_F(OutboxStoreTest, APostComesBackWholeFromAPrivateFile) {
  QueuedPost message = post(u"demo", u"two\nlines, caf\u00e9 & <b> \U0001F600");
  message.kind = PostKind::Message;
  message.recipient = u"alice";
  message.sinceId = u"9007199254740993";
  message.refusal = u"Too long.";
  QueuedPost status = post(u"demo", u"reply with a place");
  status.replyId = u"42";
  status.withPosition = true;
  status.latitude = 52.520008;
  status.longitude = -13.404954;
  ASSERT_TRUE(store.Add(message));
  ASSERT_TRUE(store.Add(status));
  EXPECT_EQ(message.name.find("two"), std::string::npos);  // the name tells nothing of the text

  struct stat info {};
  ASSERT_EQ(::stat((folder.path() / message.name).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  const std::vector<QueuedPost> listed = store.List(u"demo");
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].name, message.name);  // oldest first
  EXPECT_EQ(listed[0].text, message.text);
  EXPECT_EQ(listed[0].kind, PostKind::Message);
  EXPECT_EQ(listed[0].recipient, u"alice");
  EXPECT_EQ(listed[0].sinceId, message.sinceId);
  EXPECT_EQ(listed[0].refusal, u"Too long.");
  EXPECT_GT(listed[0].queuedAt, 0);
  EXPECT_EQ(listed[1].replyId, u"42");
  EXPECT_TRUE(listed[1].withPosition);
  EXPECT_DOUBLE_EQ(listed[1].latitude, 52.520008);
  EXPECT_DOUBLE_EQ(listed[1].longitude, -13.404954);

  EXPECT_TRUE(store.Remove(message.name));
  EXPECT_TRUE(store.Remove(message.name));  // gone already
  EXPECT_EQ(store.List(u"demo").size(), 1u);
}

TEST_F(OutboxStoreTest, EachAccountSeesOnlyItsOwnWholePosts) {
  QueuedPost mine = post(u"demo", u"mine");
  QueuedPost theirs = post(u"alice", u"theirs");
  QueuedPost damaged = post(u"demo", u"cut short");
  ASSERT_TRUE(store.Add(mine) && store.Add(theirs) && store.Add(damaged));
  // A file cut off in the middle of its text, and one of alice's under demo's name.
  const fs::path cut = folder.path() / damaged.name;
  fs::resize_file(cut, fs::file_size(cut) - 3);
  std::string forged = mine.name;
  forged.replace(forged.rfind('-') + 1, std::string::npos, "999.post");
  fs::copy_file(folder.path() / theirs.name, folder.path() / forged);

  const auto demo = store.List(u"demo");
  ASSERT_EQ(demo.size(), 1u);
  EXPECT_EQ(demo[0].text, u"mine");
  EXPECT_EQ(store.List(u"alice").size(), 1u);
  EXPECT_EQ(store.List().size(), 2u);
}

TEST_F(OutboxStoreTest, NamesOfAnyOtherFormAreRefused) {
  std::ofstream(folder.path() / "registry.db") << "keep";
  for (const char* name : {"registry.db", "../outbox-64656d6f-1-2-3.post", "outbox-64656d6f-1-2.post",
                           "outbox-64656d6f-1-2-3.post/x", "outbox-XYZ-1-2-3.post", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(OutboxStore::IsPostName(name));
    EXPECT_FALSE(store.Remove(name));
    EXPECT_FALSE(store.Load(name));
  }
  EXPECT_TRUE(OutboxStore::IsPostName("outbox-64656d6f-000000000000001-2-3.post"));
  EXPECT_TRUE(fs::exists(folder.path() / "registry.db"));
}

}  // namespace
