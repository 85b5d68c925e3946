// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Exe/settings/AccountStore.h"
#include "Exe/settings/ProgramSettings.h"
#include "Exe/timeline/ProfileImageSize.h"
#include "Platform/base/Text.h"
#include "Platform/protect/DataProtection.h"
#include "Shared/settings/SettingsKey.h"
#include "Shared/settings/StoredPassword.h"
#include "tests/Platform/registry/TempRegistry.h"

namespace {

// Opens the key or creates it when missing, so calling this for an unknown user leaves an empty
// entry behind. One test below uses just that to make an entry without a password.
RegistryKey accountKey(std::u16string_view user) {
  RegistryKey key;
  EXPECT_EQ(key.create(registry::Root::CurrentUser, AccountStore::AccountPath(user)), S_OK);
  return key;
}

std::vector<std::u16string> listedNames() {
  std::vector<std::unique_ptr<Account>> list;
  // Listing succeeds even when there is no accounts key; the list is then empty.
  EXPECT_EQ(AccountStore().ListAccounts(list), S_OK);
  std::vector<std::u16string> names;
  for (const auto& a : list) names.push_back(a->userName);
  return names;
}

registry::ValueType storedType(std::u16string_view user) {
  registry::RawValue raw;
  // The empty value name selects the key's unnamed value, where the password is.
  EXPECT_EQ(accountKey(user).queryRaw(u"", raw), S_OK);
  return raw.type;
}

// Every byte the store keeps, journal included.
std::string allStoreBytes(const std::string& folder) {
  std::string all;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    all.append(std::istreambuf_iterator<char>(in), {});
  }
  return all;
}

// Puts the low byte first and adds no terminator: u"A" (0x0041) becomes the bytes 41 00. This
// gives the form in which UTF-16 text would appear in a file.
std::string utf16le(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

}  // namespace

class AccountStoreTest : public ::testing::Test {
 protected:
  // The key file is chosen through a free function and not through a fixture member, so a test's
  // choice would otherwise carry over to the next one.
  void TearDown() override { protect::useKeyFile(""); }
  TempRegistry temp;
  AccountStore store;
};

TEST_F(AccountStoreTest, AccountsAreSavedListedAndLoaded) {
  EXPECT_TRUE(listedNames().empty());  // no accounts key yet

  const std::u16string fifty(50, u'n');
  ASSERT_EQ(store.SavePassword({u"zed", u"zed-pass", {}}), S_OK);
  ASSERT_EQ(store.SavePassword({fifty, u"long-name-pass", {}}), S_OK);
  ASSERT_EQ(store.SavePassword({u"amy", u"first", {}}), S_OK);
  ASSERT_EQ(store.SavePassword({u"amy", u"second", {}}), S_OK);  // replaces

  std::vector<std::unique_ptr<Account>> list;
  ASSERT_EQ(store.ListAccounts(list), S_OK);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->userName, u"amy");
  EXPECT_TRUE(list[0]->password == u"second");
  EXPECT_EQ(list[1]->userName, fifty);
  EXPECT_TRUE(list[1]->password == u"long-name-pass");
  EXPECT_EQ(list[2]->userName, u"zed");

  Account loaded{fifty, u"", {}};
  ASSERT_EQ(store.LoadPassword(loaded), S_OK);
  EXPECT_TRUE(loaded.password == u"long-name-pass");
  EXPECT_EQ(storedType(u"amy"), registry::ValueType::Binary);

  EXPECT_EQ(AccountStore::AccountPath(), u"Software\\Velmoor\\Quorbit\\Accts");
  EXPECT_EQ(AccountStore::AccountPath(u"amy"), u"Software\\Velmoor\\Quorbit\\Accts\\amy");
}

TEST_F(AccountStoreTest, EntriesWhosePasswordCannotBeReadAreNotListed) {
  ASSERT_EQ(store.SavePassword({u"good", u"pw", {}}), S_OK);
  accountKey(u"novalue");
  ASSERT_EQ(accountKey(u"number").writeDword(u"", 7), S_OK);
  ASSERT_EQ(accountKey(u"toolong").writeString(u"", std::u16string(51, u'x')), S_OK);
  ASSERT_EQ(accountKey(std::u16string(51, u'w')).writeString(u"", u"x"), S_OK);  // name too long
  // A blob sealed with another user's key.
  protect::useKeyFile(temp.folder() + "/someone-else.key");
  ASSERT_EQ(store.SavePassword({u"foreign", u"pw", {}}), S_OK);
  protect::useKeyFile("");

  EXPECT_EQ(listedNames(), std::vector<std::u16string>{u"good"});
  Account foreign{u"foreign", u"", {}};
  EXPECT_EQ(store.LoadPassword(foreign), E_FAIL);
  RegistryKey stays;
  EXPECT_EQ(stays.open(registry::Root::CurrentUser, AccountStore::AccountPath(u"foreign")), S_OK);
  Account nobody{u"", u"", {}};
  EXPECT_EQ(store.LoadPassword(nobody), E_FAIL);
}

TEST_F(AccountStoreTest, AnOlderScrambledPasswordIsReadAndSealedAtOnce) {
  ASSERT_EQ(accountKey(u"old").writeString(u"", ScramblePassword(u"legacy-secret")), S_OK);
  Account old{u"old", u"", {}};
  ASSERT_EQ(store.LoadPassword(old), S_OK);
  EXPECT_TRUE(old.password == u"legacy-secret");
  EXPECT_EQ(storedType(u"old"), registry::ValueType::Binary);

  Settings settings;
  ASSERT_EQ(settings.RememberSignIn(u"old", u"legacy-secret"), S_OK);
  EXPECT_EQ(storedType(u"old"), registry::ValueType::Binary);
  ASSERT_EQ(store.LoadPassword(old), S_OK);
  EXPECT_TRUE(old.password == u"legacy-secret");
}

TEST_F(AccountStoreTest, DeleteRemovesTheSubkeyWithEverythingBelow) {
  ASSERT_EQ(store.SavePassword({u"gone", u"pw", {}}), S_OK);
  ASSERT_EQ(store.SavePassword({u"kept", u"pw", {}}), S_OK);
  RegistryKey nested;
  ASSERT_EQ(nested.create(registry::Root::CurrentUser,
                          AccountStore::AccountPath(u"gone") + u"\\extra\\deeper"),
            S_OK);

  EXPECT_EQ(store.DeleteAccount(u"gone"), S_OK);
  EXPECT_EQ(listedNames(), std::vector<std::u16string>{u"kept"});
  EXPECT_EQ(store.DeleteAccount(u"gone"), E_FAIL);
  EXPECT_EQ(store.DeleteAccount(u""), E_FAIL);
}

TEST_F(AccountStoreTest, AUserNameNeverReachesAnotherKey) {
  // "x\\Accts" would otherwise be a nested path below the accounts key.
  for (std::u16string_view name : {u"x\\y", u"\\", u"..\\..\\Quorbit"}) {
    EXPECT_EQ(store.SavePassword({std::u16string(name), u"pw", {}}), E_FAIL);
    EXPECT_EQ(store.DeleteAccount(name), E_FAIL);
  }
  RegistryKey accounts;
  EXPECT_EQ(accounts.open(registry::Root::CurrentUser, AccountStore::AccountPath()),
            registry::E_NOT_FOUND);
  EXPECT_EQ(Settings().RememberSignIn(u"a\\b", u"pw"), E_FAIL);
}

TEST_F(AccountStoreTest, RememberSignInStoresTheSignInSealed) {
  Settings settings;
  // A missing name or password is an invalid argument, unlike a name with a backslash, which gives
  // E_FAIL.
  EXPECT_EQ(settings.RememberSignIn(u"", u"pw"), E_INVALIDARG);
  EXPECT_EQ(settings.RememberSignIn(u"user", u""), E_INVALIDARG);

  const std::u16string password = u"Tr0ub4dor&3-clear";
  ASSERT_EQ(settings.RememberSignIn(u"carol", password), S_OK);
  // The object that remembered the sign-in holds it at once, without another Load().
  EXPECT_EQ(settings.LastUser, u"carol");
  EXPECT_TRUE(settings.LastPassword == password);

  // A second object has only the store to read from, so this proves that the sign-in was written.
  Settings next;
  ASSERT_EQ(next.Load(), S_OK);
  EXPECT_EQ(next.LastUser, u"carol");
  EXPECT_TRUE(next.LastPassword == password);
  RegistryKey key;
  ASSERT_EQ(key.open(registry::Root::CurrentUser, kSettingsKey), S_OK);
  registry::RawValue raw;
  ASSERT_EQ(key.queryRaw(u"LastPwd2", raw), S_OK);
  EXPECT_EQ(raw.type, registry::ValueType::Binary);
  EXPECT_EQ(listedNames(), std::vector<std::u16string>{u"carol"});

  // Neither the password nor its scrambled form is anywhere in the store's files.
  const std::string bytes = allStoreBytes(temp.folder());
  // A search in no bytes at all would find nothing and pass without proving anything.
  ASSERT_FALSE(bytes.empty());
  // Plain and scrambled, each as UTF-16 and as UTF-8, so a leak is found in either encoding.
  for (const std::string& form :
       {utf16le(password), text::toUtf8(password), utf16le(ScramblePassword(password)),
        text::toUtf8(ScramblePassword(password))}) {
    EXPECT_EQ(bytes.find(form), std::string::npos) << "a password form is stored in the clear";
  }
}

TEST_F(AccountStoreTest, ASignInThatCannotBeSealedIsNotHalfWritten) {
  // A key file anyone may read is refused, so the password cannot be sealed.
  const std::string key = temp.folder() + "/open.key";
  std::ofstream(key) << std::string(32, 'k');
  std::filesystem::permissions(key, std::filesystem::perms(0644));
  protect::useKeyFile(key);
  Settings settings;
  EXPECT_EQ(settings.RememberSignIn(u"dave", u"pw"), E_FAIL);
  RegistryKey app;
  registry::RawValue raw;
  // The settings key may be missing altogether, which is fine; if it exists, it must not name a
  // user whose password was not stored.
  if (SUCCEEDED(app.open(registry::Root::CurrentUser, kSettingsKey))) {
    EXPECT_EQ(app.queryRaw(u"LastUser2", raw), registry::E_NOT_FOUND);
  }
  EXPECT_TRUE(listedNames().empty());
}

TEST_F(AccountStoreTest, ProgramLoadSetsTheProfileImageSize) {
  // Replaces the system's icon width for the whole process, so it is taken out again below before
  // the second load.
  seams::setSmallIconWidthHook([] { return 32; });
  {
    Settings settings;
    ASSERT_EQ(LoadProgramSettings(settings), S_OK);
    EXPECT_TRUE(largeProfileImages());
  }
  seams::setSmallIconWidthHook(nullptr);
  Settings settings;
  ASSERT_EQ(LoadProgramSettings(settings), S_OK);
  // The size is worked out anew with each load: the large setting from the first one does not
  // stick.
  EXPECT_FALSE(largeProfileImages());
}
