// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one record of user preferences, the remembered last sign-in, the one-time hint flags and the
// two presentation resources of the process (message-box caption, bold title font). It lives in the
// main window for the whole run; the options pages of the utils library write it in place through
// the address the program hands them, so both deliverables are built from this one declaration and
// the order and width of its members are an interface between them: add members only at the end,
// never reorder them or change a width.
//
// Fields are plain values without a lock, written and read on the user-interface thread (the
// library's options pages included). Workers never read them: they read WorkerCopy(), the copy of
// the preferences that the user-interface thread last handed over with ShareWithWorkers().
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "Platform/base/Result.h"
#include "Shared/settings/WindowSeams.h"

// The one-time hints, by string id.
inline constexpr int kHintSignInRemembered = 300;
inline constexpr int kHintSignInSwitching = 301;
inline constexpr int kHintDirectMessage = 302;
inline constexpr int kHintGeotag = 303;
inline constexpr int kHintIds[4] = {300, 301, 302, 303};

// The preferences as workers see them: the values of Settings' fields of the same names, copied
// on the user-interface thread.
struct SettingsCopy {
  std::int32_t ShowScreenNames = 0;
  std::int32_t Images = 1;
  std::int32_t Sounds = 1;
  std::int32_t RoamingCheck = 1;
  std::int32_t LAR = 0;
  std::int32_t Skweezer = 0;
  std::int32_t Geotag = 0;
  std::int32_t LegacyRT = 1;
  std::int32_t WrapList = 1;
  std::int32_t RTDSO = 0;
  std::int32_t Tweets = 20;
  std::int16_t Refresh = 15;
  std::int16_t Theme = 0;
  std::int32_t Font = 0;
  std::int32_t Startup = 1;
  std::int32_t LargeIcons = 0;
  std::u16string Caption;
  std::int32_t AlertTweets = 0;
  std::int32_t AlertMentions = 1;
  std::int32_t AlertMessages = 1;
  std::int32_t AlertFollowers = 1;
};

struct Settings {
  Settings();
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // Caption, title font (first time only) and every stored value; succeeds with the defaults when
  // there is no settings key.
  HRESULT Load();
  // Every stored preference and the hint flags, in one transaction. The last sign-in is not
  // written.
  HRESULT Save();
  // Records a sign-in the service accepted: "LastUser2", "LastPwd2" and the account entry. Defined
  // by the program's settings library, which owns the account store (Exe/settings).
  HRESULT RememberSignIn(std::u16string_view userName, std::u16string_view password);
  // Shows hint id (300 to 303) once ever: E_FAIL for another id or a hint already shown.
  HRESULT ShowOneTimeMessage(WindowHandle owner, int id);
  // The list text size as a negated point size: -10, -11 or -12.
  std::int32_t ListFontSize() const;
  // User-interface thread: hands the preferences as they are now to the workers, under the copy's
  // lock. Load does it at its end; whoever hands work to a worker, or has let the options pages
  // change the record, does it too.
  void ShareWithWorkers() const;
  // Any thread: the preferences as last handed over (the defaults before that).
  SettingsCopy WorkerCopy() const;

  std::int32_t ShowScreenNames = 0;
  std::int32_t Images = 1;
  std::int32_t Sounds = 1;
  std::int32_t RoamingCheck = 1;
  std::int32_t LAR = 0;
  std::int32_t Skweezer = 0;
  std::int32_t Geotag = 0;
  std::int32_t LegacyRT = 1;
  std::int32_t WrapList = 1;
  std::int32_t RTDSO = 0;
  std::int32_t Tweets = 20;  // holds a 16-bit value
  std::int16_t Refresh = 15;
  std::int16_t Theme = 0;
  std::int32_t Font = 0;
  std::int32_t Startup = 1;
  std::u16string Caption;
  FontHandle TitleFont = nullptr;
  std::u16string LastUser;
  std::u16string LastPassword;
  std::int32_t LargeIcons = 0;
  // Hint flags in the order of kHintIds; 1 once the hint has been shown. Stored as "OTM_<id>".
  std::int32_t OTM[4] = {0, 0, 0, 0};
  // The workers' copy and its lock; only ShareWithWorkers and WorkerCopy touch them.
  mutable std::mutex workerCopyLock;
  mutable SettingsCopy workerCopy;
  // Which news the background check alerts to, one switch per kind: new statuses in the friends
  // timeline, mentions, received direct messages, new followers.
  std::int32_t AlertTweets = 0;
  std::int32_t AlertMentions = 1;
  std::int32_t AlertMessages = 1;
  std::int32_t AlertFollowers = 1;
};

// The index of a hint id in Settings::OTM, or -1.
int hintIndex(int id);
