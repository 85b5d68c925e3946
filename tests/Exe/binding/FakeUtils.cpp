// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/Exe/binding/FakeUtils.h"

#include <atomic>
#include <mutex>
#include <type_traits>

#include "Shared/UtilsEntries.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr std::int32_t kMaxOrdinal = 256;

std::atomic<std::int32_t> lookups[kMaxOrdinal];
std::atomic<bool> serveAlert{false};
std::mutex callLock;
FakeCall lastCall{};

template <typename T>
std::uintptr_t word(T value) {
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<std::uintptr_t>(value);
  } else {
    return static_cast<std::uintptr_t>(value);
  }
}

template <std::int32_t Ordinal, typename Fn>
struct Fake;

template <std::int32_t Ordinal, typename... Args>
struct Fake<Ordinal, HRESULT (*)(Args...)> {
  static HRESULT call(Args... args) {
    std::lock_guard<std::mutex> guard(callLock);
    lastCall = FakeCall{Ordinal, static_cast<std::int32_t>(sizeof...(Args)), {word(args)...}};
    return FAKE_UTILS_RESULT_BASE + Ordinal;
  }
};

template <std::int32_t Ordinal, typename Fn>
void* fake() {
  Fn fn = &Fake<Ordinal, Fn>::call;
  return reinterpret_cast<void*>(fn);
}

void* entryFor(std::int32_t ordinal) {
  switch (ordinal) {
    case kOrdinalOpenLink:
      return fake<kOrdinalOpenLink, OpenLinkFn>();
    case kOrdinalPurgeCache:
      return fake<kOrdinalPurgeCache, PurgeCacheFn>();
    case kOrdinalGeocodeLocation:
      return fake<kOrdinalGeocodeLocation, GeocodeLocationFn>();
    case kOrdinalShowProfileImage:
      return fake<kOrdinalShowProfileImage, ShowProfileImageFn>();
    case kOrdinalShowLocationMap:
      return fake<kOrdinalShowLocationMap, ShowLocationMapFn>();
    case kOrdinalPostNowPlaying:
      return fake<kOrdinalPostNowPlaying, PostNowPlayingFn>();
    case kOrdinalPlayAlert:
      return serveAlert.load() ? fake<kOrdinalPlayAlert, PlayAlertFn>() : nullptr;
    case kOrdinalShowImage:
      return fake<kOrdinalShowImage, ShowImageFn>();
    case kOrdinalPromptScreenName:
      return fake<kOrdinalPromptScreenName, PromptScreenNameFn>();
    case kOrdinalComposeStatus:
      return fake<kOrdinalComposeStatus, ComposeStatusFn>();
    case kOrdinalComposeDirectMessage:
      return fake<kOrdinalComposeDirectMessage, ComposeDirectMessageFn>();
    case kOrdinalConfirmRetweet:
      return fake<kOrdinalConfirmRetweet, ConfirmRetweetFn>();
    case kOrdinalEditDisplayOptions:
      return fake<kOrdinalEditDisplayOptions, EditOptionsFn>();
    case kOrdinalEditTimelineOptions:
      return fake<kOrdinalEditTimelineOptions, EditOptionsFn>();
    case kOrdinalEditRefreshOptions:
      return fake<kOrdinalEditRefreshOptions, EditOptionsFn>();
    case kOrdinalEditCacheOptions:
      return fake<kOrdinalEditCacheOptions, EditCacheOptionsFn>();
    case kOrdinalEditRetweetOptions:
      return fake<kOrdinalEditRetweetOptions, EditOptionsFn>();
    case kOrdinalSetFriendship:
      return fake<kOrdinalSetFriendship, SetFriendshipFn>();
    case kOrdinalSetFavorite:
      return fake<kOrdinalSetFavorite, SetFavoriteFn>();
    case kOrdinalDestroyStatus:
      return fake<kOrdinalDestroyStatus, DestroyFn>();
    case kOrdinalDestroyDirectMessage:
      return fake<kOrdinalDestroyDirectMessage, DestroyFn>();
    case kOrdinalLastServerError:
      return fake<kOrdinalLastServerError, LastServerErrorFn>();
    case kOrdinalDeliverQueuedPost:
      return fake<kOrdinalDeliverQueuedPost, DeliverQueuedPostFn>();
    default:
      return nullptr;
  }
}

}  // namespace

FAKE_EXPORT void* QuorbitUtilsEntry(std::int32_t ordinal) {
  if (ordinal >= 0 && ordinal < kMaxOrdinal) ++lookups[ordinal];
  return entryFor(ordinal);
}

FAKE_EXPORT std::int32_t FakeLookups(std::int32_t ordinal) {
  return ordinal >= 0 && ordinal < kMaxOrdinal ? lookups[ordinal].load() : 0;
}

FAKE_EXPORT void FakeServeAlert(std::int32_t serve) { serveAlert.store(serve != 0); }

FAKE_EXPORT FakeCall FakeLastCall() {
  std::lock_guard<std::mutex> guard(callLock);
  return lastCall;
}
