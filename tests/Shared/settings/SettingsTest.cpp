// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "Platform/registry/UserStore.h"
#include "Platform/res/Resources.h"
#include "Shared/settings/Settings.h"
#include "Shared/settings/SettingsKey.h"
#include "Shared/settings/StoredPassword.h"
#include "tests/Platform/registry/TempRegistry.h"

namespace {

// Creates the key instead of opening it, so that it works before the first Save(). EXPECT_EQ is
// used because ASSERT_EQ can't stand in a function that returns a value.
RegistryKey settingsKey() {
  RegistryKey key;
  EXPECT_EQ(key.create(registry::Root::CurrentUser, kSettingsKey), S_OK);
  return key;
}

std::uint32_t storedDword(std::u16string_view name) {
  RegistryKey key;
  // A start value that no expected result uses, so a read that fails can't pass for a stored 0 or
  // 1.
  std::uint32_t v = 0xDEADBEEF;
  EXPECT_EQ(key.open(registry::Root::CurrentUser, kSettingsKey), S_OK);
  EXPECT_EQ(key.readDword(name, v), S_OK) << std::string(name.begin(), name.end());
  return v;
}

}  // namespace

class SettingsTest : public ::testing::Test {
 protected:
  // The hooks outlive a test, and some hold references to its local variables, so they must go
  // before the next one. This runs after the test body, so a Settings destroyed there still finds
  // its hooks.
  void TearDown() override {
    seams::setMessageBoxHook(nullptr);
    seams::setFontHooks(nullptr, nullptr);
    seams::setSmallIconWidthHook(nullptr);
  }
  TempRegistry temp;
};

TEST_F(SettingsTest, AnEmptyStoreLoadsTheDefaultsAndSaveWritesThemAll) {
  Settings s;
  ASSERT_EQ(s.Load(), S_OK);
  EXPECT_EQ(s.ShowScreenNames, 0);
  EXPECT_EQ(s.Images, 1);
  EXPECT_EQ(s.Sounds, 1);
  EXPECT_EQ(s.RoamingCheck, 1);
  EXPECT_EQ(s.LAR, 0);
  EXPECT_EQ(s.Skweezer, 0);
  EXPECT_EQ(s.Geotag, 0);
  EXPECT_EQ(s.LegacyRT, 1);
  EXPECT_EQ(s.WrapList, 1);
  EXPECT_EQ(s.RTDSO, 0);
  EXPECT_EQ(s.Tweets, 20);
  EXPECT_EQ(s.Refresh, 15);
  EXPECT_EQ(s.Theme, 0);
  EXPECT_EQ(s.Font, 0);
  EXPECT_EQ(s.Startup, 1);
  EXPECT_EQ(s.Caption, res::string(150));
  EXPECT_NE(s.TitleFont, nullptr);
  EXPECT_EQ(s.LastUser, u"");
  EXPECT_EQ(s.LastPassword, u"");
  EXPECT_EQ(s.LargeIcons, 0);
  for (int flag : s.OTM) EXPECT_EQ(flag, 0);

  // Stored as 0xFFFFFFFF. Load() keeps the low 16 bits, 0xFFFF, which read as -1 again, so the
  // second Save() below writes the same value.
  s.Refresh = -1;  // written sign-extended
  // The index is the message number less 300, so this flag is stored as OTM_302.
  s.OTM[2] = 1;
  ASSERT_EQ(s.Save(), S_OK);
  const std::pair<std::u16string_view, std::uint32_t> expected[] = {
      {u"Sounds", 1},
      {u"RoamingCheck", 1},
      {u"ShowScreenNames", 0},
      {u"Images", 1},
      {u"LAR", 0},
      {u"Skweezer", 0},
      {u"Geotag", 0},
      {u"LegacyRT", 1},
      {u"WrapList", 1},
      {u"RTDSO", 0},
      {u"Font", 0},
      {u"Theme", 0},
      {u"Refresh", 0xFFFFFFFF},
      {u"Tweets", 20},
      {u"Startup", 1},
      {u"OTM_300", 0},
      {u"OTM_301", 0},
      {u"OTM_302", 1},
      {u"OTM_303", 0},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(storedDword(name), value);
  RegistryKey key = settingsKey();
  registry::RawValue raw;
  // An empty LastUser is not stored as an empty value; there is no value at all.
  EXPECT_EQ(key.queryRaw(u"LastUser2", raw), registry::E_NOT_FOUND);

  // A save with nothing changed writes the same contents again.
  Settings again;
  ASSERT_EQ(again.Load(), S_OK);
  ASSERT_EQ(again.Save(), S_OK);
  for (const auto& [name, value] : expected) EXPECT_EQ(storedDword(name), value);
}

TEST_F(SettingsTest, LoadKeepsOnlyWhatTheFieldsCanHold) {
  struct Case {
    const char* what;
    std::u16string_view name;
    registry::ValueType type;
    std::vector<std::uint8_t> bytes;
    // The fields differ in type, so each row brings a function that reads its field as a 32-bit
    // number.
    std::function<std::int32_t(const Settings&)> field;
    std::int32_t expected;
  };
  // Lays the number out with the lowest byte first, as a Dword is stored: 0x12345 gives 45 23 01
  // 00.
  auto dword = [](std::uint32_t v) {
    return std::vector<std::uint8_t>{
        static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
        static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
  };
  using registry::ValueType;
  const auto theme = [](const Settings& s) { return std::int32_t{s.Theme}; };
  const auto tweets = [](const Settings& s) { return s.Tweets; };
  const auto sounds = [](const Settings& s) { return s.Sounds; };
  // The rows about ignored values store the opposite of the default, so that using the value by
  // mistake would show. Sounds defaults to 1 and the string holds "0"; LAR defaults to 0 and the 8
  // bytes begin with 1. For the cut to 16 bits, 0x12345 leaves 0x2345 and 65535 leaves 0xFFFF,
  // which is -1 in a signed field.
  const Case cases[] = {
      {"Theme 6 is a scheme", u"Theme", ValueType::Dword, dword(6), theme, 6},
      {"Theme 7 is none", u"Theme", ValueType::Dword, dword(7), theme, 0},
      {"negative Theme is none", u"Theme", ValueType::Dword, dword(0xFFFFFFFF), theme, 0},
      {"Tweets keeps its low 16 bits", u"Tweets", ValueType::Dword, dword(0x12345), tweets, 0x2345},
      {"Tweets 65535 is -1", u"Tweets", ValueType::Dword, dword(65535), tweets, -1},
      {"Refresh keeps its low 16 bits", u"Refresh", ValueType::Dword, dword(0x10005),
       [](const Settings& s) { return std::int32_t{s.Refresh}; }, 5},
      {"Sounds 5 is on", u"Sounds", ValueType::Dword, dword(5), sounds, 1},
      {"Sounds as a string is ignored", u"Sounds", ValueType::Sz, {'0', 0, 0, 0}, sounds, 1},
      {"Images 0 is off", u"Images", ValueType::Dword, dword(0),
       [](const Settings& s) { return s.Images; }, 0},
      {"Font is kept as read", u"Font", ValueType::Dword, dword(7),
       [](const Settings& s) { return s.Font; }, 7},
      {"Startup is kept as read", u"Startup", ValueType::Dword, dword(9),
       [](const Settings& s) { return s.Startup; }, 9},
      {"a flag in 8 bytes is ignored",
       u"LAR",
       ValueType::Dword,
       {1, 0, 0, 0, 0, 0, 0, 0},
       [](const Settings& s) { return s.LAR; },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegistryKey key = settingsKey();
    ASSERT_EQ(key.writeRaw(c.name, c.type, c.bytes), S_OK);
    Settings s;
    ASSERT_EQ(s.Load(), S_OK);
    EXPECT_EQ(c.field(s), c.expected);
    // Removes the value so that the next row starts from the defaults again.
    ASSERT_EQ(key.deleteValue(c.name), S_OK);
  }
}

// The limit is exact: 50 characters are read, and 51 give an empty name, not the first 50.
TEST_F(SettingsTest, LastUserOfMoreThanFiftyCharactersIsNotRead) {
  RegistryKey key = settingsKey();
  const std::u16string fifty(50, u'a');
  ASSERT_EQ(key.writeString(u"LastUser2", fifty), S_OK);
  Settings s;
  ASSERT_EQ(s.Load(), S_OK);
  EXPECT_EQ(s.LastUser, fifty);

  ASSERT_EQ(key.writeString(u"LastUser2", fifty + u"b"), S_OK);
  // A second object, so the name read above can't be what is compared.
  Settings longer;
  ASSERT_EQ(longer.Load(), S_OK);
  EXPECT_EQ(longer.LastUser, u"");
}

// Load() also writes here: it takes the scrambled text, then replaces it in the registry with a
// Binary value. The second Load() reads that new form and must arrive at the same password.
TEST_F(SettingsTest, AnOlderScrambledLastPasswordIsReadAndSealed) {
  RegistryKey key = settingsKey();
  ASSERT_EQ(key.writeString(u"LastPwd2", ScramblePassword(u"hunter2hunter2")), S_OK);
  Settings s;
  ASSERT_EQ(s.Load(), S_OK);
  EXPECT_TRUE(s.LastPassword == u"hunter2hunter2");
  registry::RawValue raw;
  ASSERT_EQ(key.queryRaw(u"LastPwd2", raw), S_OK);
  EXPECT_EQ(raw.type, registry::ValueType::Binary);
  Settings again;
  ASSERT_EQ(again.Load(), S_OK);
  EXPECT_TRUE(again.LastPassword == u"hunter2hunter2");
}

TEST_F(SettingsTest, OneTimeMessagesShowOnceAcrossRuns) {
  struct Shown {
    std::u16string text, caption;
    std::uint32_t flags;
  };
  // The hook stands in for the message box and records each call, so the size of this list is the
  // number of messages the user would have seen.
  std::vector<Shown> shown;
  seams::setMessageBoxHook([&](WindowHandle, std::u16string_view text, std::u16string_view caption,
                               std::uint32_t flags) {
    shown.push_back({std::u16string(text), std::u16string(caption), flags});
    return kButtonOk;
  });
  {
    Settings s;
    ASSERT_EQ(s.Load(), S_OK);
    // The first call shows the message and sets its flag, the second finds the flag set, and 304
    // lies past the last message, 303.
    EXPECT_EQ(s.ShowOneTimeMessage(nullptr, 303), S_OK);
    EXPECT_EQ(s.ShowOneTimeMessage(nullptr, 303), E_FAIL);
    EXPECT_EQ(s.ShowOneTimeMessage(nullptr, 304), E_FAIL);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, res::string(303));
    EXPECT_EQ(shown[0].caption, s.Caption);
    EXPECT_EQ(shown[0].flags, kMessageBoxIconInformation);
    // The flag lives in the record until it is saved; without this call the next run would show
    // 303 again.
    ASSERT_EQ(s.Save(), S_OK);
  }
  Settings next;
  ASSERT_EQ(next.Load(), S_OK);
  EXPECT_EQ(next.ShowOneTimeMessage(nullptr, 303), E_FAIL);
  // The messages are tracked one by one, so 300 is still due although 303 has been shown.
  EXPECT_EQ(next.ShowOneTimeMessage(nullptr, 300), S_OK);
  EXPECT_EQ(shown.size(), 2u);

  // Without a message box the hint is not shown and stays due.
  seams::setMessageBoxHook(nullptr);
  EXPECT_EQ(next.ShowOneTimeMessage(nullptr, 302), E_FAIL);
  // The flag is set only after the message was really shown, so a later attempt can still succeed.
  EXPECT_EQ(next.OTM[2], 0);
}

TEST_F(SettingsTest, TitleFontIsMadeOnceAndDeletedWithTheRecord) {
  int made = 0, deleted = 0;
  // Only its address matters: it serves as the font handle. Being static, it needs no capture in
  // the hooks.
  static int font;
  seams::setFontHooks(
      [&](const FontRequest& request, FontHandle& out) {
        EXPECT_EQ(request.pointSize, 10);
        EXPECT_EQ(request.weight, 700);
        ++made;
        out = &font;
        return S_OK;
      },
      [&](FontHandle f) {
        EXPECT_EQ(f, &font);
        ++deleted;
      });
  {
    Settings s;
    ASSERT_EQ(s.Load(), S_OK);
    // The second Load() finds the font already made and keeps it, so the count stays at 1 and
    // there is one font to delete when the record goes.
    ASSERT_EQ(s.Load(), S_OK);
    EXPECT_EQ(s.TitleFont, &font);
    EXPECT_EQ(made, 1);
  }
  EXPECT_EQ(deleted, 1);

  seams::setFontHooks([](const FontRequest&, FontHandle&) { return E_OUTOFMEMORY; }, nullptr);
  Settings failing;
  // The hook's error code comes out of Load() unchanged.
  EXPECT_EQ(failing.Load(), E_OUTOFMEMORY);

  seams::setSmallIconWidthHook([] { return 32; });
  // No Load() here: the constructor alone asks for the icon width and sets the field.
  EXPECT_EQ(Settings().LargeIcons, 1);
}

// Sizes 0, 1 and 2 give -10, -11 and -12. Load() keeps Font as read, so values outside that range
// do occur and fall back to -10.
TEST_F(SettingsTest, ListFontSizeFollowsFont) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {0, -10}, {1, -11}, {2, -12}, {7, -10}, {-1, -10}};
  for (const auto& [font, size] : cases) {
    Settings s;
    s.Font = font;
    EXPECT_EQ(s.ListFontSize(), size) << font;
  }
}

TEST_F(SettingsTest, ARegistryFileThatIsNotADatabaseLoadsDefaults) {
  // Written before the first Settings opens the store. The temporary stream closes the file at the
  // end of the statement.
  std::ofstream(temp.storePath()) << "garbage that is not a store";
  Settings s;
  ASSERT_EQ(s.Load(), S_OK);
  // The damaged file is not reported as an error by Load(). The store is usable afterwards, as the
  // saved 50 shows.
  EXPECT_EQ(registry::userStore()->openState(), registry::OpenState::Recovered);
  EXPECT_EQ(s.Tweets, 20);
  s.Tweets = 50;
  ASSERT_EQ(s.Save(), S_OK);
  Settings next;
  ASSERT_EQ(next.Load(), S_OK);
  EXPECT_EQ(next.Tweets, 50);
}

TEST_F(SettingsTest, ScramblePasswordIsItsOwnInverseWithTheKeySetting) {
  const std::u16string text = u"Pa55word with spaces~\u00e9";
  const std::u16string once = ScramblePassword(text);
  EXPECT_EQ(once.size(), text.size());
  EXPECT_TRUE(once != text);
  // Scrambling may change just the two bits in 0x0A. 'P', 0x50, can therefore become 0x52, 0x58 or
  // 0x5A, or stay as it is.
  for (std::size_t i = 0; i < text.size(); ++i) EXPECT_EQ((once[i] ^ text[i]) & ~0x0A, 0);
  EXPECT_TRUE(ScramblePassword(once) == text);

  RegistryKey key = settingsKey();
  const std::u16string other = u"{00000000-0000-0000-0000-000000000000}";
  // The one-argument form takes its key from this setting, so it must now agree with the form that
  // is given the key.
  ASSERT_EQ(key.writeString(kScrambleKeyValue, other), S_OK);
  EXPECT_EQ(passwordScrambleKey(), other);
  EXPECT_TRUE(ScramblePassword(text) == ScramblePassword(text, other));
  EXPECT_NE(ScramblePassword(text), once);
  // A setting that isn't a GUID is passed over and the default key applies.
  ASSERT_EQ(key.writeString(kScrambleKeyValue, u"not a guid"), S_OK);
  EXPECT_EQ(passwordScrambleKey(), kDefaultScrambleKey);
}

// Workers read the copy the user-interface thread hands over, never the fields being written.
TEST_F(SettingsTest, WorkersSeeThePreferencesAsLastHandedOver) {
  Settings s;
  EXPECT_EQ(s.WorkerCopy().Tweets, 20);  // the defaults before anything is handed over
  {
    RegistryKey key = settingsKey();
    ASSERT_EQ(key.writeDword(u"Tweets", 50), S_OK);
    ASSERT_EQ(key.writeDword(u"LAR", 1), S_OK);
  }
  ASSERT_EQ(s.Load(), S_OK);
  SettingsCopy copy = s.WorkerCopy();  // Load hands over what it read
  EXPECT_EQ(copy.Tweets, 50);
  EXPECT_EQ(copy.LAR, 1);
  EXPECT_EQ(copy.Caption, s.Caption);

  s.Tweets = 100;
  s.Sounds = 0;
  s.Refresh = 5;
  EXPECT_EQ(s.WorkerCopy().Tweets, 50);
  s.ShareWithWorkers();
  copy = s.WorkerCopy();
  EXPECT_EQ(copy.Tweets, 100);
  EXPECT_EQ(copy.Sounds, 0);
  EXPECT_EQ(copy.Refresh, 5);

  // One writer on this thread, readers on others: every read sees one whole hand-over.
  std::atomic<bool> stop{false};
  std::vector<std::thread> readers;
  for (int i = 0; i < 3; ++i) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        const SettingsCopy seen = s.WorkerCopy();
        EXPECT_EQ(seen.Tweets, seen.Refresh * 20);
      }
    });
  }
  for (std::int16_t round = 1; round <= 200; ++round) {
    s.Refresh = round;
    s.Tweets = round * 20;
    s.ShareWithWorkers();
  }
  stop.store(true);
  for (std::thread& reader : readers) reader.join();
}
