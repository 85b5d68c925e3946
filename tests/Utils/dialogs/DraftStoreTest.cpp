// SPDX-License-Identifier: GPL-3.0-or-later
// The drafts' files: one per slot, whole or not at all, private, named without the user's text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Shared/files/DraftStore.h"
#include "tests/Utils/media/TempFolder.h"

namespace {

using dialogs::Draft;
using dialogs::DraftKind;
using dialogs::DraftSlot;
using dialogs::DraftStore;
namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DraftStoreTest : public ::testing::Test {
 protected:
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  TempFolder folder;
  DraftStore store{folder.path().string()};
};

TEST_F(DraftStoreTest, EachSlotKeepsItsOwnDraftWholeAndPrivate) {
  const DraftSlot slots[] = {
      {DraftKind::Status, u""},
      {DraftKind::Reply, u"9"},
      {DraftKind::Reply, u"10"},
      {DraftKind::Message, u"bob"},
      // A name that would climb out of the folder or into another slot's name if used raw.
      {DraftKind::Message, u"../reply-9"},
  };
  int n = 0;
  for (const DraftSlot& slot : slots) {
    // Lines, a lone "text" line that looks like the file's own header, and more than ASCII.
    const Draft draft{u"line " + std::u16string(1, u'0' + n) + u"\ntext 3\n\u00e9\U0001F600",
                      n % 2 == 0};
    ASSERT_TRUE(store.Save(slot, draft));
    ++n;
  }
  EXPECT_EQ(files().size(), std::size(slots));  // no temporary file left behind
  n = 0;
  for (const DraftSlot& slot : slots) {
    SCOPED_TRACE(n);
    const auto loaded = store.Load(slot);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->text, u"line " + std::u16string(1, u'0' + n) + u"\ntext 3\n\u00e9\U0001F600");
    EXPECT_EQ(loaded->geotag, n % 2 == 0);
    const std::string name = DraftStore::FileName(slot);
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-."), std::string::npos)
        << name;
    struct stat info {};
    ASSERT_EQ(::stat((folder / name).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ++n;
  }
}

TEST_F(DraftStoreTest, ANewerDraftReplacesTheOlderAndAnEmptyOneRemovesIt) {
  const DraftSlot slot{DraftKind::Reply, u"42"};
  ASSERT_TRUE(store.Save(slot, {u"first version"}));
  ASSERT_TRUE(store.Save(slot, {u"second"}));
  EXPECT_EQ(store.Load(slot)->text, u"second");
  EXPECT_TRUE(store.Save(slot, {u""}));
  EXPECT_FALSE(store.Load(slot));
  EXPECT_TRUE(files().empty());
  ASSERT_TRUE(store.Save(slot, {u"again"}));
  EXPECT_TRUE(store.Remove(slot));
  EXPECT_TRUE(store.Remove(slot));  // nothing left to remove is no failure
  EXPECT_FALSE(store.Load(slot));
}

TEST_F(DraftStoreTest, ADamagedOrMisplacedFileIsNoDraft) {
  const DraftSlot bob{DraftKind::Message, u"bob"};
  const DraftSlot carol{DraftKind::Message, u"carol"};
  ASSERT_TRUE(store.Save(bob, {u"for bob only"}));
  const fs::path bobFile = folder / DraftStore::FileName(bob);
  const std::string whole = contents(bobFile);

  // Copied under another slot's name: it still names bob, so carol has no draft.
  fs::copy_file(bobFile, folder / DraftStore::FileName(carol));
  EXPECT_FALSE(store.Load(carol));

  // Cut short, or grown: the length it gives does not match.
  for (const std::string& damaged : {whole.substr(0, whole.size() - 3), whole + "x"}) {
    std::ofstream(bobFile, std::ios::binary | std::ios::trunc) << damaged;
    EXPECT_FALSE(store.Load(bob));
  }
}

TEST_F(DraftStoreTest, AStaleTemporaryFileFromACrashDoesNotStopTheNextSave) {
  const DraftSlot slot{DraftKind::Status, u""};
  const fs::path stale = folder / (DraftStore::FileName(slot) + ".tmp." + std::to_string(getpid()));
  std::ofstream(stale) << "half a draft";
  fs::permissions(stale, fs::perms::all);
  ASSERT_TRUE(store.Save(slot, {u"whole"}));
  EXPECT_EQ(store.Load(slot)->text, u"whole");
  EXPECT_FALSE(fs::exists(stale));
  struct stat info {};
  ASSERT_EQ(::stat((folder / DraftStore::FileName(slot)).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);  // not the stale file's permissions
}

}  // namespace
