// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/Exe/binding/BindingCalls.h"

#include "Exe/binding/UtilsBinding.h"
#include "Shared/UtilsEntries.h"

namespace binding_test {
namespace {

// Stand-ins that no entry dereferences: the fake library only records them.
WindowHandle const kOwner = reinterpret_cast<WindowHandle>(std::uintptr_t{0x5150});
Settings* const kSettings = reinterpret_cast<Settings*>(std::uintptr_t{0x5160});
const char16_t kUser[] = u"user";
const char16_t kPassword[] = u"secret";
const char16_t kText[] = u"text";
const char16_t kId[] = u"12345";
char16_t buffer[51] = u"initial";
std::int32_t geotag = 1;

template <typename T>
std::uintptr_t word(T value) {
  return (std::uintptr_t)(value);
}

}  // namespace

std::vector<WrapperCall> allWrapperCalls() {
  using B = UtilsBinding;
  return {
      {"OpenLink", kOrdinalOpenLink, [] { return B::OpenLink(kText, 1); }, {word(kText), 1}},
      {"PurgeCache", kOrdinalPurgeCache, [] { return B::PurgeCache(kText, 0); }, {word(kText), 0}},
      {"ShowProfileImage",
       kOrdinalShowProfileImage,
       [] { return B::ShowProfileImage(kOwner, kUser); },
       {word(kOwner), word(kUser)}},
      {"ShowLocationMap",
       kOrdinalShowLocationMap,
       [] { return B::ShowLocationMap(kOwner, kText); },
       {word(kOwner), word(kText)}},
      {"PostNowPlaying",
       kOrdinalPostNowPlaying,
       [] { return B::PostNowPlaying(kUser, kPassword); },
       {word(kUser), word(kPassword)}},
      {"PlayAlert", kOrdinalPlayAlert, [] { return B::PlayAlert(); }, {}},
      {"ShowImage",
       kOrdinalShowImage,
       [] { return B::ShowImage(kOwner, kText, kId); },
       {word(kOwner), word(kText), word(kId)}},
      {"PromptScreenName",
       kOrdinalPromptScreenName,
       [] { return B::PromptScreenName(kOwner, buffer, 51); },
       {word(kOwner), word(buffer), 51}},
      {"ComposeStatus",
       kOrdinalComposeStatus,
       [] { return B::ComposeStatus(kOwner, kUser, kPassword, kText, kId, &geotag, 1); },
       {word(kOwner), word(kUser), word(kPassword), word(kText), word(kId), word(&geotag), 1}},
      {"ComposeDirectMessage",
       kOrdinalComposeDirectMessage,
       [] { return B::ComposeDirectMessage(kOwner, kUser, kPassword, kText); },
       {word(kOwner), word(kUser), word(kPassword), word(kText)}},
      {"ConfirmRetweet",
       kOrdinalConfirmRetweet,
       [] { return B::ConfirmRetweet(kOwner, kUser, kPassword, kText, kId); },
       {word(kOwner), word(kUser), word(kPassword), word(kText), word(kId)}},
      {"EditDisplayOptions",
       kOrdinalEditDisplayOptions,
       [] { return B::EditDisplayOptions(kOwner, kSettings); },
       {word(kOwner), word(kSettings)}},
      {"EditTimelineOptions",
       kOrdinalEditTimelineOptions,
       [] { return B::EditTimelineOptions(kOwner, kSettings); },
       {word(kOwner), word(kSettings)}},
      {"EditRefreshOptions",
       kOrdinalEditRefreshOptions,
       [] { return B::EditRefreshOptions(kOwner, kSettings); },
       {word(kOwner), word(kSettings)}},
      {"EditCacheOptions",
       kOrdinalEditCacheOptions,
       [] { return B::EditCacheOptions(kOwner, kText); },
       {word(kOwner), word(kText)}},
      {"EditRetweetOptions",
       kOrdinalEditRetweetOptions,
       [] { return B::EditRetweetOptions(kOwner, kSettings); },
       {word(kOwner), word(kSettings)}},
      {"SetFriendship",
       kOrdinalSetFriendship,
       [] { return B::SetFriendship(kUser, kPassword, kText, 1); },
       {word(kUser), word(kPassword), word(kText), 1}},
      {"SetFavorite",
       kOrdinalSetFavorite,
       [] { return B::SetFavorite(kUser, kPassword, kId, 0); },
       {word(kUser), word(kPassword), word(kId), 0}},
      {"DestroyStatus",
       kOrdinalDestroyStatus,
       [] { return B::DestroyStatus(kUser, kPassword, kId); },
       {word(kUser), word(kPassword), word(kId)}},
      {"DestroyDirectMessage",
       kOrdinalDestroyDirectMessage,
       [] { return B::DestroyDirectMessage(kUser, kPassword, kId); },
       {word(kUser), word(kPassword), word(kId)}},
      {"LastServerError",
       kOrdinalLastServerError,
       [] { return B::LastServerError(buffer, 51); },
       {word(buffer), 51}},
  };
}

}  // namespace binding_test
