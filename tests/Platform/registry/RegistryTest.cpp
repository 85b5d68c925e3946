// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Platform/registry/Key.h"
#include "Platform/registry/StateStore.h"
#include "Platform/registry/UserStore.h"
#include "Platform/registry/Watch.h"
#include "tests/Platform/registry/TempRegistry.h"

using namespace registry;

namespace {

constexpr std::u16string_view kApp = u"Software\\Velmoor\\Quorbit";

// Takes ints so that characters and numbers can share one list, and keeps the low byte of each.
// bytes({'a', 0}) gives 0x61 0x00, one little-endian UTF-16 character.
std::vector<std::uint8_t> bytes(std::initializer_list<int> list) {
  std::vector<std::uint8_t> out;
  for (int b : list) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A store as the program leaves it: closed, with a key and a value.
void makeStoreWithAValue(const std::string& path) {
  auto store = Store::open(path);
  KeyId id = 0;
  ASSERT_EQ(store->findKey(Store::rootId(Root::CurrentUser), u"Software\\Velmoor", true, id), S_OK);
  const std::uint8_t value[4] = {7, 0, 0, 0};
  ASSERT_EQ(store->set(id, u"Tweets", ValueType::Dword, value, 4), S_OK);
}

// Runs sql on the file's schema table itself, as a tool that edits the file by hand can.
void alterSchema(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

mode_t modeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  // st_mode also carries the file type, which would spoil a comparison with 0600, so only the
  // permission bits are kept.
  return st.st_mode & 0777;
}

}  // namespace

class RegistryTest : public ::testing::Test {
 protected:
  TempRegistry temp;
};

TEST_F(RegistryTest, KeysAndValuesRoundTripWithNamesComparedWithoutCase) {
  Key app;
  ASSERT_EQ(app.create(Root::CurrentUser, kApp), S_OK);
  EXPECT_EQ(app.writeDword(u"Tweets", 200), S_OK);
  EXPECT_EQ(app.writeString(u"LastUser2", u"alice"), S_OK);
  EXPECT_EQ(app.writeBinary(u"LastPwd2", bytes({1, 2, 3})), S_OK);

  Key again;
  ASSERT_EQ(again.open(Root::CurrentUser, u"software\\VELMOOR\\quorbit"), S_OK);
  std::uint32_t n = 0;
  EXPECT_EQ(again.readDword(u"TWEETS", n), S_OK);
  EXPECT_EQ(n, 200u);
  std::u16string s;
  EXPECT_EQ(again.readString(u"lastuser2", s, 51), S_OK);
  EXPECT_EQ(s, u"alice");
  std::vector<std::uint8_t> b;
  EXPECT_EQ(again.readBinary(u"LastPwd2", b, 16), S_OK);
  EXPECT_EQ(b, bytes({1, 2, 3}));

  // The hives are separate trees.
  Key other;
  EXPECT_EQ(other.open(Root::LocalMachine, kApp), E_NOT_FOUND);
  EXPECT_EQ(again.readDword(u"Missing", n), E_NOT_FOUND);
  // A key opened for reading refuses writes.
  EXPECT_EQ(again.writeDword(u"Tweets", 1), E_ACCESSDENIED);
  // A path with an empty component names no key.
  EXPECT_EQ(other.create(Root::CurrentUser, u"Software\\\\Quorbit"), E_INVALIDARG);
}

TEST_F(RegistryTest, ReadRulesCheckTypeLengthTerminatorAndBuffer) {
  Key key;
  ASSERT_EQ(key.create(Root::CurrentUser, kApp), S_OK);
  // writeRaw stores a row's bytes as they are, so a row can pair a type with data that does not
  // fit it. Both typed reads are then tried on the same value.
  struct Case {
    const char* what;
    ValueType type;
    std::vector<std::uint8_t> data;
    // Room in characters, terminator included. "ab" is stored as 6 bytes, which is 3 characters,
    // so 3 is enough and 2 gives E_MORE_DATA.
    std::size_t bufferChars;
    // A dword read needs the Dword type and exactly 4 bytes: 5, 0, 0, 0 reads as a dword, but 2
    // bytes of that type or the same 4 bytes typed Binary give E_WRONG_TYPE.
    HRESULT dwordResult;
    // Sz and ExpandSz are accepted, Dword and Binary are not. An odd byte count or a missing
    // terminator gives E_INVALID_DATA, yet a value of no bytes at all reads as an empty string.
    HRESULT stringResult;
    std::u16string text;
  };
  const Case cases[] = {
      {"dword", ValueType::Dword, bytes({5, 0, 0, 0}), 4, S_OK, E_WRONG_TYPE, u""},
      {"dword of 2 bytes", ValueType::Dword, bytes({5, 0}), 4, E_WRONG_TYPE, E_WRONG_TYPE, u""},
      {"binary of 4 bytes", ValueType::Binary, bytes({5, 0, 0, 0}), 4, E_WRONG_TYPE, E_WRONG_TYPE,
       u""},
      {"string", ValueType::Sz, bytes({'a', 0, 'b', 0, 0, 0}), 3, E_WRONG_TYPE, S_OK, u"ab"},
      {"expandable string", ValueType::ExpandSz, bytes({'a', 0, 0, 0}), 2, E_WRONG_TYPE, S_OK,
       u"a"},
      {"empty string", ValueType::Sz, {}, 1, E_WRONG_TYPE, S_OK, u""},
      {"one over the buffer", ValueType::Sz, bytes({'a', 0, 'b', 0, 0, 0}), 2, E_WRONG_TYPE,
       E_MORE_DATA, u""},
      {"odd length", ValueType::Sz, bytes({'a', 0, 0}), 4, E_WRONG_TYPE, E_INVALID_DATA, u""},
      {"no terminator", ValueType::Sz, bytes({'a', 0, 'b', 0}), 4, E_WRONG_TYPE, E_INVALID_DATA,
       u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(key.writeRaw(u"V", c.type, c.data), S_OK);
    std::uint32_t n = 0;
    EXPECT_EQ(key.readDword(u"V", n), c.dwordResult);
    std::u16string s = u"unchanged";
    EXPECT_EQ(key.readString(u"V", s, c.bufferChars), c.stringResult);
    if (c.stringResult == S_OK) {
      EXPECT_EQ(s, c.text);
    }
    // The raw read must return type and bytes unchanged even where both typed reads refused them.
    RawValue raw;
    ASSERT_EQ(key.queryRaw(u"V", raw), S_OK);
    EXPECT_EQ(raw.type, c.type);
    EXPECT_EQ(raw.bytes, c.data);
  }
}

TEST_F(RegistryTest, SubkeysEnumerateInNameOrderAndDeleteWithEverythingBelow) {
  Key accounts;
  ASSERT_EQ(accounts.create(Root::CurrentUser, u"Software\\Velmoor\\Quorbit\\Accts"), S_OK);
  // Created out of order, so the sorted names below must come from the enumeration.
  for (auto name : {u"carol", u"Alice", u"bob"}) {
    Key sub;
    ASSERT_EQ(sub.create(accounts, name), S_OK);
    ASSERT_EQ(sub.writeString(u"", u"x"), S_OK);
  }
  Key deep;
  // Only bob exists at this point; create adds nested and deeper in one call.
  ASSERT_EQ(deep.create(accounts, u"bob\\nested\\deeper"), S_OK);
  ASSERT_EQ(deep.writeDword(u"n", 1), S_OK);

  std::vector<std::u16string> names;
  std::u16string name;
  for (std::uint32_t i = 0; accounts.enumSubkey(i, name, 50) == S_OK; ++i) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Alice", u"bob", u"carol"}));
  EXPECT_EQ(accounts.enumSubkey(3, name, 50), E_NO_MORE_ITEMS);
  // Alice has 5 characters and does not fit in 4, so the entry is reported as too long, not as the
  // end of the list.
  EXPECT_EQ(accounts.enumSubkey(0, name, 4), E_MORE_DATA);

  // Matches bob despite the case and takes nested and deeper along, although deep still holds an
  // open handle.
  EXPECT_EQ(accounts.deleteSubkey(u"BOB"), S_OK);
  EXPECT_EQ(accounts.deleteSubkey(u"bob"), E_NOT_FOUND);
  Key gone;
  EXPECT_EQ(gone.open(accounts, u"bob\\nested"), E_NOT_FOUND);
  // The open handle of a deleted key no longer writes anywhere.
  EXPECT_EQ(deep.writeDword(u"n", 2), E_KEY_DELETED);
  // Indexes close up after a deletion: carol moves from 2 to 1.
  EXPECT_EQ(accounts.enumSubkey(1, name, 50), S_OK);
  EXPECT_EQ(name, u"carol");
}

TEST_F(RegistryTest, UnusableFilesAreSetAsideAndReplacedByAnEmptyStore) {
  struct Case {
    const char* what;
    void (*make)(const std::string& path);
  };
  const Case cases[] = {
      {"not a database",
       [](const std::string& path) {
         std::ofstream(path) << "these are not the bytes of a store";
       }},
      {"someone else's database",
       [](const std::string& path) {
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('x')", nullptr,
                      nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"a folder in its place",
       [](const std::string& path) { std::filesystem::create_directory(path); }},
      // SQLite answers SQLITE_ERROR, "unsupported file format": the store stayed Failed, every
      // setting was lost on each start and the file stayed where it was.
      {"a file format SQLite does not read",
       [](const std::string& path) {
         makeStoreWithAValue(path);
         std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(44);  // the schema format number, 1 to 4
         file.write("\0\0\0\x05", 4);
       }},
      // Passes the integrity check and reads, but every write fails: "foreign key mismatch".
      {"a schema whose text was altered",
       [](const std::string& path) {
         makeStoreWithAValue(path);
         alterSchema(path,
                     "UPDATE sqlite_master SET sql = replace(sql, 'id INTEGER PRIMARY KEY', "
                     "'id INTEGER') WHERE name = 'keys'");
       }},
      // Still writes, but keeps no longer to the layout: two keys of one name could come about.
      {"a schema without its unique index",
       [](const std::string& path) {
         makeStoreWithAValue(path);
         alterSchema(path, "DROP INDEX keys_by_parent");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = temp.folder() + "/case.db";
    c.make(path);
    const std::string before = std::filesystem::is_regular_file(path) ? readFile(path) : "";
    auto store = Store::open(path);
    ASSERT_EQ(store->openState(), OpenState::Recovered);
    ASSERT_NE(store->setAsidePath().find("case.db.corrupt-"), std::string::npos);
    ASSERT_TRUE(std::filesystem::exists(store->setAsidePath()));
    if (!before.empty()) {
      EXPECT_TRUE(readFile(store->setAsidePath()) == before);
    }
    KeyId id = 0;
    EXPECT_EQ(store->findKey(Store::rootId(Root::CurrentUser), u"A", true, id), S_OK);
    EXPECT_EQ(store->set(id, u"v", ValueType::Dword, bytes({1, 0, 0, 0}).data(), 4), S_OK);
    store.reset();
    EXPECT_EQ(Store::open(path)->openState(), OpenState::Opened);
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove_all(path + suffix);
  }
}

// A sound store that another process is writing just then is no damaged one: it is kept.
TEST_F(RegistryTest, AStoreLockedByAnotherWriterIsKept) {
  const std::string path = temp.folder() + "/locked.db";
  makeStoreWithAValue(path);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  auto store = Store::open(path);
  EXPECT_EQ(store->openState(), OpenState::Opened);
  EXPECT_EQ(store->setAsidePath(), "");
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  KeyId id = 0;
  ASSERT_EQ(store->findKey(Store::rootId(Root::CurrentUser), u"Software\\Velmoor", false, id),
            S_OK);
  RawValue value;
  ASSERT_EQ(store->query(id, u"Tweets", value), S_OK);
  EXPECT_EQ(value.bytes, bytes({7, 0, 0, 0}));
}

TEST_F(RegistryTest, DefaultStoreIsPrivateUnderTheConfigHome) {
  const std::string config = temp.folder() + "/config";
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  // Copied before the setenv below, which may invalidate the pointer that getenv returned.
  const std::string savedValue = saved ? saved : "";
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  useDefaultStore();
  EXPECT_EQ(userStorePath(), config + "/Quorbit/registry.db");
  // Nothing exists under the config path yet, so opening the store has to make the folders as well
  // as the file.
  EXPECT_EQ(userStore()->openState(), OpenState::Created);
  EXPECT_EQ(modeOf(config + "/Quorbit"), 0700u);
  EXPECT_EQ(modeOf(config + "/Quorbit/registry.db"), 0600u);
  if (saved) {
    ::setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
  // Returns the process to the fixture's store, so that nothing later works on the one under the
  // config folder.
  useStoreAt(temp.storePath());
}

TEST_F(RegistryTest, TwoConnectionsShareTheFileAndABatchIsOneTransaction) {
  auto mine = Store::open(temp.storePath());
  auto theirs = Store::open(temp.storePath());  // another process would hold its own connection
  KeyId a = 0, b = 0;
  ASSERT_EQ(mine->findKey(Store::rootId(Root::CurrentUser), u"K", true, a), S_OK);
  // Passing false looks the key up without creating it, so success means that the key made through
  // the other connection is visible here, under the same id.
  ASSERT_EQ(theirs->findKey(Store::rootId(Root::CurrentUser), u"K", false, b), S_OK);
  ASSERT_EQ(a, b);

  ASSERT_EQ(mine->beginBatch(), S_OK);
  const auto one = bytes({1, 0, 0, 0});
  ASSERT_EQ(mine->set(a, u"first", ValueType::Dword, one.data(), 4), S_OK);
  ASSERT_EQ(mine->set(a, u"second", ValueType::Dword, one.data(), 4), S_OK);
  RawValue v;
  // The batch is still open, so its writes must not show on the other connection. Both values
  // appear there once endBatch has returned.
  EXPECT_EQ(theirs->query(b, u"first", v), E_NOT_FOUND);
  ASSERT_EQ(mine->endBatch(), S_OK);
  EXPECT_EQ(theirs->query(b, u"first", v), S_OK);
  EXPECT_EQ(theirs->query(b, u"second", v), S_OK);

  // Writers on both connections at once wait for each other instead of failing.
  std::atomic<int> failures{0};
  // Each thread has its own connection and its own prefix, so the two never write the same name.
  // The ones digit comes before the tens: i = 12 gives m21 and i = 99 gives m99, the last name
  // written.
  auto writer = [&](Store& store, char16_t prefix) {
    for (int i = 0; i < 100; ++i) {
      const std::u16string name = std::u16string(1, prefix) + std::u16string(1, u'0' + i % 10) +
                                  std::u16string(1, u'0' + i / 10);
      if (FAILED(store.set(a, name, ValueType::Dword, one.data(), 4))) ++failures;
    }
  };
  std::thread t1(writer, std::ref(*mine), u'm');
  std::thread t2(writer, std::ref(*theirs), u't');
  t1.join();
  t2.join();
  EXPECT_EQ(failures, 0);
  // Each connection looks up the last value that the other one wrote.
  EXPECT_EQ(mine->query(a, u"t99", v), S_OK);
  EXPECT_EQ(theirs->query(a, u"m99", v), S_OK);
}

TEST_F(RegistryTest, WatchersReportChangesThatMeetTheirCondition) {
  int calls = 0;
  WatchHandle handle = 0;
  ASSERT_EQ(watchValue(
                Root::CurrentUser, state::kMediaPlayerKey, state::kMediaTitle,
                stringGreaterThan(u""), [&] { ++calls; }, handle),
            S_OK);
  // The count is read right after the write, so the callback for a change made in this process
  // must have run before setNowPlaying returns.
  ASSERT_EQ(state::setNowPlaying(u"First song", u"Band"), S_OK);
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(state::setNowPlaying(u"First song", u"Other band"), S_OK);  // title unchanged
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(state::setNowPlaying(u"", u""), S_OK);  // an empty title is not reported
  EXPECT_EQ(calls, 1);

  // A write through another connection, as another process makes it, is seen by a poll.
  auto other = Store::open(temp.storePath());
  // The lookup does not create the key; it exists because setNowPlaying has already written below
  // it.
  KeyId player = 0;
  ASSERT_EQ(other->findKey(Store::rootId(Root::CurrentUser), state::kMediaPlayerKey, false, player),
            S_OK);
  // The title "Z" and its terminator as UTF-16 bytes. It is not empty and differs from the stored
  // title, so it meets the watch's condition.
  const std::vector<std::uint8_t> title = bytes({'Z', 0, 0, 0});
  ASSERT_EQ(other->set(player, state::kMediaTitle, ValueType::Sz, title.data(), title.size()),
            S_OK);
  pollWatchers();
  EXPECT_EQ(calls, 2);

  ASSERT_EQ(closeWatch(handle), S_OK);
  // This title would meet the condition, so an unchanged count shows that the watch is gone.
  ASSERT_EQ(state::setNowPlaying(u"Second song", u""), S_OK);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(closeWatch(handle), E_INVALIDARG);
}

TEST_F(RegistryTest, StateStoreValuesReadAsTheDeviceLayerSetsThem) {
  std::uint32_t status = 0;
  // A status that was never set is reported as not found, not as zero.
  EXPECT_EQ(state::getDword(Root::LocalMachine, state::kPhoneKey, state::kPhoneStatus, status),
            E_NOT_FOUND);
  ASSERT_EQ(state::setPhoneStatus(state::kPhoneRoaming | state::kPhoneVibrate), S_OK);
  ASSERT_EQ(state::getDword(Root::LocalMachine, state::kPhoneKey, state::kPhoneStatus, status),
            S_OK);
  // 0x240 is 0x200 | 0x40: both flags share one dword and neither displaces the other.
  EXPECT_EQ(status, 0x240u);

  ASSERT_EQ(state::setNowPlaying(u"Title", u"Artist"), S_OK);
  std::u16string artist;
  EXPECT_EQ(
      state::getString(Root::CurrentUser, state::kMediaPlayerKey, state::kMediaArtist, artist, 260),
      S_OK);
  EXPECT_EQ(artist, u"Artist");
  // An empty artist removes the stored value, so the read below finds nothing instead of returning
  // an empty text or the previous artist.
  ASSERT_EQ(state::setNowPlaying(u"Title", u""), S_OK);
  EXPECT_EQ(
      state::getString(Root::CurrentUser, state::kMediaPlayerKey, state::kMediaArtist, artist, 260),
      E_NOT_FOUND);
}
