#pragma once
// The contract between the program and the library utils: every entry the library exports, by
// ordinal, with its C calling convention. The library exports one C function, QuorbitUtilsEntry,
// that maps an ordinal to the entry's address (null for an ordinal it does not have), so ordinals
// stay the contract as they would be with an export table.
#include <cstdint>

#include "Platform/base/Result.h"
#include "Platform/base/WindowHandle.h"

struct Settings;

extern "C" {

// Name of the one exported lookup function.
#define QUORBIT_UTILS_LOOKUP "QuorbitUtilsEntry"
using UtilsLookupFn = void* (*)(std::int32_t ordinal);

enum UtilsOrdinal : std::int32_t {
  kOrdinalOpenLink = 6,
  kOrdinalPurgeCache = 7,
  kOrdinalGeocodeLocation = 8,
  kOrdinalShowProfileImage = 9,
  kOrdinalShowLocationMap = 10,
  kOrdinalPostNowPlaying = 11,
  kOrdinalPlayAlert = 12,
  kOrdinalShowImage = 13,
  kOrdinalPromptScreenName = 101,
  kOrdinalComposeStatus = 102,
  kOrdinalComposeDirectMessage = 103,
  kOrdinalConfirmRetweet = 104,
  kOrdinalEditDisplayOptions = 150,
  kOrdinalEditTimelineOptions = 151,
  kOrdinalEditRefreshOptions = 152,
  kOrdinalEditCacheOptions = 153,
  kOrdinalEditRetweetOptions = 154,
  kOrdinalSetFriendship = 200,
  kOrdinalSetFavorite = 201,
  kOrdinalDestroyStatus = 202,
  kOrdinalDestroyDirectMessage = 203,
};

// Texts are NUL-terminated UTF-16 owned by the caller; flags are read as true when non-zero; buffer
// sizes count characters including the terminator.
using OpenLinkFn = HRESULT (*)(const char16_t* link, std::int32_t throughProxy);
using PurgeCacheFn = HRESULT (*)(const char16_t* folder, std::int32_t deleteEveryFile);
using GeocodeLocationFn = HRESULT (*)(const char16_t* place, char16_t* out, std::int32_t size);
using ShowProfileImageFn = HRESULT (*)(WindowHandle owner, const char16_t* screenName);
using ShowLocationMapFn = HRESULT (*)(WindowHandle owner, const char16_t* location);
using PostNowPlayingFn = HRESULT (*)(const char16_t* userName, const char16_t* password);
using PlayAlertFn = HRESULT (*)();
using ShowImageFn = HRESULT (*)(WindowHandle owner, const char16_t* title, const char16_t* address);
using PromptScreenNameFn = HRESULT (*)(WindowHandle owner, char16_t* buffer, std::int32_t size);
using ComposeStatusFn = HRESULT (*)(WindowHandle owner, const char16_t* userName,
                                    const char16_t* password, const char16_t* initialText,
                                    const char16_t* replyId, std::int32_t* geotag,
                                    std::int32_t retweetMode);
using ComposeDirectMessageFn = HRESULT (*)(WindowHandle owner, const char16_t* userName,
                                           const char16_t* password, const char16_t* recipient);
using ConfirmRetweetFn = HRESULT (*)(WindowHandle owner, const char16_t* userName,
                                     const char16_t* password, const char16_t* text,
                                     const char16_t* statusId);
using EditOptionsFn = HRESULT (*)(WindowHandle owner, Settings* settings);
using EditCacheOptionsFn = HRESULT (*)(WindowHandle owner, const char16_t* cacheFolder);
using SetFriendshipFn = HRESULT (*)(const char16_t* userName, const char16_t* password,
                                    const char16_t* other, std::int32_t follow);
using SetFavoriteFn = HRESULT (*)(const char16_t* userName, const char16_t* password,
                                  const char16_t* statusId, std::int32_t mark);
using DestroyFn = HRESULT (*)(const char16_t* userName, const char16_t* password,
                              const char16_t* id);

}  // extern "C"
