// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The contract between the program and the library utils: every entry the library exports, by
// ordinal, with its C calling convention. The library exports one C function, QuorbitUtilsEntry,
// that maps an ordinal to the entry's address (null for an ordinal it does not have), so ordinals
// stay the contract as they would be with an export table.
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "Platform/base/Result.h"
#include "Platform/base/WindowHandle.h"

struct Settings;

// The one table of the entries, a row X(Name, ordinal, entry type) each. It is expanded here into
// the ordinals (kOrdinal<Name>) and the list kUtilsEntries, by the library into its export table
// (Utils/Exports.cpp, which names each row's implementation) and by the program into its binding
// (Exe/binding/UtilsBinding.h, a wrapper UtilsBinding::<Name> per row), so an entry is added with
// one row here and its implementation in the library. An ordinal never changes once published:
// the two binaries are built apart and meet only through these numbers.
#define QUORBIT_UTILS_ENTRIES(X)                       \
  X(OpenLink, 6, OpenLinkFn)                           \
  X(PurgeCache, 7, PurgeCacheFn)                       \
  X(GeocodeLocation, 8, GeocodeLocationFn)             \
  X(ShowProfileImage, 9, ShowProfileImageFn)           \
  X(ShowLocationMap, 10, ShowLocationMapFn)            \
  X(PostNowPlaying, 11, PostNowPlayingFn)              \
  X(PlayAlert, 12, PlayAlertFn)                        \
  X(ShowImage, 13, ShowImageFn)                        \
  X(PromptScreenName, 101, PromptScreenNameFn)         \
  X(ComposeStatus, 102, ComposeStatusFn)               \
  X(ComposeDirectMessage, 103, ComposeDirectMessageFn) \
  X(ConfirmRetweet, 104, ConfirmRetweetFn)             \
  X(EditDisplayOptions, 150, EditOptionsFn)            \
  X(EditTimelineOptions, 151, EditOptionsFn)           \
  X(EditRefreshOptions, 152, EditOptionsFn)            \
  X(EditCacheOptions, 153, EditCacheOptionsFn)         \
  X(EditRetweetOptions, 154, EditOptionsFn)            \
  X(SetFriendship, 200, SetFriendshipFn)               \
  X(SetFavorite, 201, SetFavoriteFn)                   \
  X(DestroyStatus, 202, DestroyFn)                     \
  X(DestroyDirectMessage, 203, DestroyFn)              \
  X(LastServerError, 204, LastServerErrorFn)           \
  X(DeliverQueuedPost, 205, DeliverQueuedPostFn)

extern "C" {

// Name of the one exported lookup function.
#define QUORBIT_UTILS_LOOKUP "QuorbitUtilsEntry"
using UtilsLookupFn = void* (*)(std::int32_t ordinal);

enum UtilsOrdinal : std::int32_t {
#define QUORBIT_UTILS_ORDINAL(name, ordinal, type) kOrdinal##name = ordinal,
  QUORBIT_UTILS_ENTRIES(QUORBIT_UTILS_ORDINAL)
#undef QUORBIT_UTILS_ORDINAL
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
// What the server said when it refused the last write entry called on this thread (read right
// after that call): S_OK with its error text in buffer, S_FALSE with buffer empty when it said
// nothing (the request succeeded, or no answer or no error text came).
using LastServerErrorFn = HRESULT (*)(char16_t* buffer, std::int32_t size);
// Sends the outbox's post named postName for userName: S_OK once it is on the server (the post is
// gone from the outbox), S_FALSE while the server cannot be reached (it waits), a failure when the
// server refused it (the refusal is kept with the post) or for a name that is no post of userName.
using DeliverQueuedPostFn = HRESULT (*)(const char16_t* userName, const char16_t* password,
                                        const char16_t* postName);

}  // extern "C"

// The table as data: each entry's ordinal and name, in the table's order.
struct UtilsEntryRow {
  std::int32_t ordinal;
  const char* name;
};

inline constexpr UtilsEntryRow kUtilsEntries[] = {
#define QUORBIT_UTILS_ROW(name, ordinal, type) {kOrdinal##name, #name},
    QUORBIT_UTILS_ENTRIES(QUORBIT_UTILS_ROW)
#undef QUORBIT_UTILS_ROW
};

inline constexpr std::size_t kUtilsEntryCount = std::size(kUtilsEntries);

// The row of ordinal in kUtilsEntries; kUtilsEntryCount for an ordinal the table does not have.
constexpr std::size_t utilsEntryIndex(std::int32_t ordinal) {
  for (std::size_t i = 0; i < kUtilsEntryCount; ++i) {
    if (kUtilsEntries[i].ordinal == ordinal) return i;
  }
  return kUtilsEntryCount;
}

// No two rows share an ordinal: the lookup could serve only one of them.
constexpr bool utilsOrdinalsAreDistinct() {
  for (std::size_t i = 0; i < kUtilsEntryCount; ++i) {
    if (utilsEntryIndex(kUtilsEntries[i].ordinal) != i) return false;
  }
  return true;
}
static_assert(utilsOrdinalsAreDistinct(), "two rows of QUORBIT_UTILS_ENTRIES share an ordinal");
