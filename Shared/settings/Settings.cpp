// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/settings/Settings.h"

#include <new>

#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Shared/settings/SettingsKey.h"
#include "Shared/settings/StoredPassword.h"

namespace {

constexpr int kCaptionString = 150;
constexpr std::size_t kLastUserBufferChars = 51;

// Id 300 gives "OTM_300". Load and Save both build the name here, so the two cannot drift apart.
std::u16string hintValueName(int id) { return text::formatted(u"%s_%d", {u"OTM", id}); }

// Flags read from the registry are normalised to 0 or 1.
void readFlag(const RegistryKey& key, std::u16string_view name, std::int32_t& field) {
  std::uint32_t v = 0;
  if (SUCCEEDED(key.readDword(name, v))) field = v != 0 ? 1 : 0;
}

void readNumber(const RegistryKey& key, std::u16string_view name, std::int32_t& field) {
  std::uint32_t v = 0;
  // The bits are kept, so a stored 0xFFFFFFFF is read as -1.
  if (SUCCEEDED(key.readDword(name, v))) field = static_cast<std::int32_t>(v);
}

void readLastSignIn(const RegistryKey& key, Settings& s) {
  std::u16string user;
  if (SUCCEEDED(key.readString(u"LastUser2", user, kLastUserBufferChars))) s.LastUser = user;
  std::u16string password;
  bool olderForm = false;
  if (SUCCEEDED(readStoredPassword(key, u"LastPwd2", password, olderForm))) {
    s.LastPassword = password;
    // The result is dropped because the password is already in memory; if the rewrite fails, the
    // value is still in the older form and the next Load tries again.
    if (olderForm) migrateStoredPassword(kSettingsKey, u"LastPwd2", password);
  }
}

void readPreferences(const RegistryKey& key, Settings& s) {
  readFlag(key, u"Sounds", s.Sounds);
  readFlag(key, u"RoamingCheck", s.RoamingCheck);
  readFlag(key, u"ShowScreenNames", s.ShowScreenNames);
  readFlag(key, u"Images", s.Images);
  readFlag(key, u"Skweezer", s.Skweezer);
  readFlag(key, u"Geotag", s.Geotag);
  readFlag(key, u"LegacyRT", s.LegacyRT);
  readFlag(key, u"WrapList", s.WrapList);
  readFlag(key, u"RTDSO", s.RTDSO);
  readFlag(key, u"LAR", s.LAR);
  readNumber(key, u"Font", s.Font);
  std::uint32_t v = 0;
  if (SUCCEEDED(key.readDword(u"Refresh", v))) s.Refresh = static_cast<std::int16_t>(v & 0xFFFF);
  if (SUCCEEDED(key.readDword(u"Tweets", v))) {
    s.Tweets = static_cast<std::int16_t>(v & 0xFFFF);
  }
  readNumber(key, u"Startup", s.Startup);
  // Compared unsigned, so negative values fall outside the schemes as well.
  if (SUCCEEDED(key.readDword(u"Theme", v))) s.Theme = v <= 6 ? static_cast<std::int16_t>(v) : 0;
  for (int i = 0; i < 4; ++i) readFlag(key, hintValueName(kHintIds[i]), s.OTM[i]);
  readFlag(key, u"AlertTweets", s.AlertTweets);
  readFlag(key, u"AlertMentions", s.AlertMentions);
  readFlag(key, u"AlertMessages", s.AlertMessages);
  readFlag(key, u"AlertFollowers", s.AlertFollowers);
}

}  // namespace

int hintIndex(int id) {
  for (int i = 0; i < 4; ++i) {
    if (kHintIds[i] == id) return i;
  }
  return -1;
}

Settings::Settings() {
  LargeIcons = seams::smallIconWidth() > 16 ? 1 : 0;
  workerCopy.LargeIcons = LargeIcons;
}

// TitleFont may still be null if Load never ran or failed; deleteFont ignores null and the
// placeholder.
Settings::~Settings() { seams::deleteFont(TitleFont); }

HRESULT Settings::Load() {
  try {
    Caption = res::string(kCaptionString);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  if (!TitleFont) {
    FontHandle font = nullptr;
    const HRESULT hr = seams::createFont(FontRequest{}, font);
    if (FAILED(hr)) return hr;
    TitleFont = font;
  }
  RegistryKey key;
  if (SUCCEEDED(key.open(registry::Root::CurrentUser, kSettingsKey))) {
    readLastSignIn(key, *this);
    readPreferences(key, *this);
  }
  ShareWithWorkers();
  return S_OK;
}

HRESULT Settings::Save() {
  RegistryKey key;
  if (FAILED(key.create(registry::Root::CurrentUser, kSettingsKey))) return E_FAIL;
  // One transaction: a crash half-way leaves the previous values, not a mixture.
  registry::WriteBatch batch(key);
  auto put = [&key](std::u16string_view name, std::int32_t value) {
    key.writeDword(name, static_cast<std::uint32_t>(value));
  };
  put(u"Sounds", Sounds);
  put(u"RoamingCheck", RoamingCheck);
  put(u"ShowScreenNames", ShowScreenNames);
  put(u"Images", Images);
  put(u"LAR", LAR);
  put(u"Skweezer", Skweezer);
  put(u"Geotag", Geotag);
  put(u"LegacyRT", LegacyRT);
  put(u"WrapList", WrapList);
  put(u"RTDSO", RTDSO);
  put(u"Font", Font);
  put(u"Theme", Theme);  // sign-extended
  put(u"Refresh", Refresh);
  put(u"Tweets", Tweets);
  put(u"Startup", Startup);
  for (int i = 0; i < 4; ++i) put(hintValueName(kHintIds[i]), OTM[i]);
  put(u"AlertTweets", AlertTweets);
  put(u"AlertMentions", AlertMentions);
  put(u"AlertMessages", AlertMessages);
  put(u"AlertFollowers", AlertFollowers);
  batch.commit();
  return S_OK;
}

HRESULT Settings::ShowOneTimeMessage(WindowHandle owner, int id) {
  const int index = hintIndex(id);
  // An unknown id and a hint already shown give the same code, so the caller cannot tell them
  // apart. The index test comes first because -1 must not reach the array.
  if (index < 0 || OTM[index] == 1) return E_FAIL;
  const int button = seams::messageBox(owner, res::string(id), Caption,
                                       kMessageBoxOk | kMessageBoxIconInformation);
  // A hint no box could show has not been seen; it stays due.
  if (button == 0) return E_FAIL;
  OTM[index] = 1;
  return S_OK;
}

void Settings::ShareWithWorkers() const {
  SettingsCopy copy;
  copy.ShowScreenNames = ShowScreenNames;
  copy.Images = Images;
  copy.Sounds = Sounds;
  copy.RoamingCheck = RoamingCheck;
  copy.LAR = LAR;
  copy.Skweezer = Skweezer;
  copy.Geotag = Geotag;
  copy.LegacyRT = LegacyRT;
  copy.WrapList = WrapList;
  copy.RTDSO = RTDSO;
  copy.Tweets = Tweets;
  copy.Refresh = Refresh;
  copy.Theme = Theme;
  copy.Font = Font;
  copy.Startup = Startup;
  copy.LargeIcons = LargeIcons;
  copy.Caption = Caption;
  copy.AlertTweets = AlertTweets;
  copy.AlertMentions = AlertMentions;
  copy.AlertMessages = AlertMessages;
  copy.AlertFollowers = AlertFollowers;
  std::lock_guard<std::mutex> guard(workerCopyLock);
  workerCopy = std::move(copy);
}

SettingsCopy Settings::WorkerCopy() const {
  std::lock_guard<std::mutex> guard(workerCopyLock);
  return workerCopy;
}

std::int32_t Settings::ListFontSize() const {
  switch (Font) {
    case 1:
      return -11;
    case 2:
      return -12;
    // A Font value outside the known choices, such as a stray registry number, falls back to the
    // smallest size.
    default:
      return -10;
  }
}
