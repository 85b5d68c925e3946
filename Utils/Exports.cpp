// The library's export table: the one exported function, QuorbitUtilsEntry, maps an ordinal to its
// entry. Every entry runs behind a guard that keeps exceptions inside the library.
#include <cstdint>

#include "Shared/UtilsEntries.h"
#include "Utils/ExportsAttach.h"
#include "Utils/api/LinkOpening.h"
#include "Utils/api/NoThrow.h"
#include "Utils/api/WriteEntries.h"
#include "Utils/dialogs/ComposeEntries.h"
#include "Utils/dialogs/ViewerEntries.h"
#include "Utils/media/ImageEntries.h"
#include "Utils/media/MediaEntries.h"
#include "Utils/options/OptionEntries.h"

namespace {

template <auto Entry>
struct Guarded;

// The entry as exported: the same signature, never throwing.
template <typename... Args, HRESULT (*Entry)(Args...)>
struct Guarded<Entry> {
  static HRESULT call(Args... args) noexcept {
    return api::noThrow([&] { return Entry(args...); });
  }
};

template <typename Fn, auto Entry>
void* exported() {
  Fn fn = &Guarded<Entry>::call;
  return reinterpret_cast<void*>(fn);
}

struct Export {
  std::int32_t ordinal;
  void* entry;
};

// All 21 ordinals of the interface.
const Export kExports[] = {
    {kOrdinalOpenLink, exported<OpenLinkFn, api::OpenLink>()},
    {kOrdinalPurgeCache, exported<PurgeCacheFn, ::PurgeCache>()},
    {kOrdinalGeocodeLocation, exported<GeocodeLocationFn, ::GeocodeLocation>()},
    {kOrdinalShowProfileImage, exported<ShowProfileImageFn, media::ShowProfileImage>()},
    {kOrdinalShowLocationMap, exported<ShowLocationMapFn, media::ShowLocationMap>()},
    {kOrdinalPostNowPlaying, exported<PostNowPlayingFn, ::PostNowPlaying>()},
    {kOrdinalPlayAlert, exported<PlayAlertFn, ::PlayAlert>()},
    {kOrdinalShowImage, exported<ShowImageFn, dialogs::ShowImage>()},
    {kOrdinalPromptScreenName, exported<PromptScreenNameFn, dialogs::PromptScreenName>()},
    {kOrdinalComposeStatus, exported<ComposeStatusFn, dialogs::ComposeStatus>()},
    {kOrdinalComposeDirectMessage,
     exported<ComposeDirectMessageFn, dialogs::ComposeDirectMessage>()},
    {kOrdinalConfirmRetweet, exported<ConfirmRetweetFn, dialogs::ConfirmRetweet>()},
    {kOrdinalEditDisplayOptions, exported<EditOptionsFn, options::EditDisplayOptions>()},
    {kOrdinalEditTimelineOptions, exported<EditOptionsFn, options::EditTimelineOptions>()},
    {kOrdinalEditRefreshOptions, exported<EditOptionsFn, options::EditRefreshOptions>()},
    {kOrdinalEditCacheOptions, exported<EditCacheOptionsFn, options::EditCacheOptions>()},
    {kOrdinalEditRetweetOptions, exported<EditOptionsFn, options::EditRetweetOptions>()},
    {kOrdinalSetFriendship, exported<SetFriendshipFn, api::SetFriendship>()},
    {kOrdinalSetFavorite, exported<SetFavoriteFn, api::SetFavorite>()},
    {kOrdinalDestroyStatus, exported<DestroyFn, api::DestroyStatus>()},
    {kOrdinalDestroyDirectMessage, exported<DestroyFn, api::DestroyDirectMessage>()},
};

}  // namespace

// Null for an ordinal the library does not have, and for every ordinal while the library's
// load-time work has not succeeded: the program then sees each entry as missing, as it would a
// library that failed to load.
extern "C" __attribute__((visibility("default"))) void* QuorbitUtilsEntry(std::int32_t ordinal) {
  if (!exports::ensureAttached()) return nullptr;
  for (const Export& e : kExports) {
    if (e.ordinal == ordinal) return e.entry;
  }
  return nullptr;
}
