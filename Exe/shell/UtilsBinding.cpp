/*
 * Forwards each call of UtilsBinding to a function in a shared library that is loaded when first
 * needed. A method hands callEntry its own slot, its ordinal and its arguments; callEntry has
 * bindEntry fill the slot and then calls through the address found there. The module handle is
 * shared by all the methods, so one successful load serves them all. When the library or the entry
 * cannot be found, the caller gets E_FAIL and the program runs on.
 */
#include "Exe/shell/UtilsBinding.h"

#include <atomic>
#include <string_view>

#include "Platform/shell/ModuleLoader.h"
#include "Shared/UtilsEntries.h"

namespace {

constexpr std::string_view kUtilsFile = "libutils.so";

using ModuleSlot = std::atomic<shell::ModuleHandle>;
using EntrySlot = std::atomic<void*>;

// Nothing here unloads the module or empties this slot, and the addresses kept in the entry slots
// rely on that: they would dangle if the library went away.
ModuleSlot utilsModule{nullptr};

// Makes entry hold the module's entry for ordinal if it can. The module is loaded when its slot is
// empty (and tried again at the next call when that fails); an entry already found is never looked
// up again. Only found values are stored, so two threads binding at once can only store the same
// module and the same entry.
void bindEntry(ModuleSlot& module, std::string_view fileName, EntrySlot& entry,
               std::int32_t ordinal) {
  // The acquire loads pair with the release stores below, so a thread that sees a handle or an
  // address also sees what the storing thread did before it.
  shell::ModuleHandle handle = module.load(std::memory_order_acquire);
  if (!handle) {
    handle = shell::loadModuleBesideProgram(fileName);
    if (!handle) return;
    module.store(handle, std::memory_order_release);
  } else if (entry.load(std::memory_order_acquire)) {
    // The usual path after the first call: module and entry are both known, and nothing is looked
    // up.
    return;
  }
  // Reached after a fresh load, or when the module is there but this entry is not yet known. A
  // failed lookup stores nothing, so the next call with the same slot asks the module again.
  if (void* found = shell::moduleEntry(handle, QUORBIT_UTILS_LOOKUP, ordinal)) {
    entry.store(found, std::memory_order_release);
  }
}

// Binds the slot if needed, then calls its entry with the arguments. Fn is named by the caller,
// and the cast from void* cannot check it against the function the library really has: a wrong Fn
// or ordinal compiles and fails only at run time. Arguments travel by value, so strings and
// structures go on as bare pointers that the caller must keep valid during the call.
template <typename Fn, typename... Args>
HRESULT callEntry(EntrySlot& slot, std::int32_t ordinal, Args... args) {
  bindEntry(utilsModule, kUtilsFile, slot, ordinal);
  auto entry = reinterpret_cast<Fn>(slot.load(std::memory_order_acquire));
  // E_FAIL may also be the entry's own answer, so a caller cannot tell a missing entry from a
  // failed one by the result; HasEntry can tell.
  return entry ? entry(args...) : E_FAIL;
}

// One slot for each entry, used with one ordinal only. If two ordinals shared a slot, the address
// found first would answer for both, because a filled slot is not looked up again. The null
// initializers are constant, so the slots are ready before any code runs.
EntrySlot openLinkSlot{nullptr};
EntrySlot purgeCacheSlot{nullptr};
EntrySlot showProfileImageSlot{nullptr};
EntrySlot showLocationMapSlot{nullptr};
EntrySlot postNowPlayingSlot{nullptr};
EntrySlot playAlertSlot{nullptr};
EntrySlot showImageSlot{nullptr};
EntrySlot promptScreenNameSlot{nullptr};
EntrySlot composeStatusSlot{nullptr};
EntrySlot composeDirectMessageSlot{nullptr};
EntrySlot confirmRetweetSlot{nullptr};
EntrySlot editDisplayOptionsSlot{nullptr};
EntrySlot editTimelineOptionsSlot{nullptr};
EntrySlot editRefreshOptionsSlot{nullptr};
EntrySlot editCacheOptionsSlot{nullptr};
EntrySlot editRetweetOptionsSlot{nullptr};
EntrySlot setFriendshipSlot{nullptr};
EntrySlot setFavoriteSlot{nullptr};
EntrySlot destroyStatusSlot{nullptr};
EntrySlot destroyDirectMessageSlot{nullptr};

}  // namespace

// Loads the library if that has not happened yet, but does not call the entry.
bool UtilsBinding::HasEntry(std::int32_t ordinal) {
  // A fresh local slot forces a real lookup at each call and leaves the shared slots untouched.
  EntrySlot probe{nullptr};
  bindEntry(utilsModule, kUtilsFile, probe, ordinal);
  return probe.load(std::memory_order_acquire) != nullptr;
}

HRESULT UtilsBinding::OpenLink(const char16_t* link, std::int32_t throughProxy) {
  return callEntry<OpenLinkFn>(openLinkSlot, kOrdinalOpenLink, link, throughProxy);
}

HRESULT UtilsBinding::PurgeCache(const char16_t* folder, std::int32_t deleteEveryFile) {
  return callEntry<PurgeCacheFn>(purgeCacheSlot, kOrdinalPurgeCache, folder, deleteEveryFile);
}

HRESULT UtilsBinding::ShowProfileImage(WindowHandle owner, const char16_t* screenName) {
  return callEntry<ShowProfileImageFn>(showProfileImageSlot, kOrdinalShowProfileImage, owner,
                                       screenName);
}

HRESULT UtilsBinding::ShowLocationMap(WindowHandle owner, const char16_t* location) {
  return callEntry<ShowLocationMapFn>(showLocationMapSlot, kOrdinalShowLocationMap, owner,
                                      location);
}

HRESULT UtilsBinding::PostNowPlaying(const char16_t* userName, const char16_t* password) {
  return callEntry<PostNowPlayingFn>(postNowPlayingSlot, kOrdinalPostNowPlaying, userName,
                                     password);
}

HRESULT UtilsBinding::PlayAlert() {
  return callEntry<PlayAlertFn>(playAlertSlot, kOrdinalPlayAlert);
}

HRESULT UtilsBinding::ShowImage(WindowHandle owner, const char16_t* title,
                                const char16_t* address) {
  return callEntry<ShowImageFn>(showImageSlot, kOrdinalShowImage, owner, title, address);
}

// buffer and size go on unchecked; size must match the room that buffer really has.
HRESULT UtilsBinding::PromptScreenName(WindowHandle owner, char16_t* buffer, std::int32_t size) {
  return callEntry<PromptScreenNameFn>(promptScreenNameSlot, kOrdinalPromptScreenName, owner,
                                       buffer, size);
}

// geotag is passed as a pointer, so the entry works on the caller's own variable. The tour, for
// example, opens a plain status with a null initialText and retweetMode 0, and a retweet with its
// text and 1.
HRESULT UtilsBinding::ComposeStatus(WindowHandle owner, const char16_t* userName,
                                    const char16_t* password, const char16_t* initialText,
                                    const char16_t* replyId, std::int32_t* geotag,
                                    std::int32_t retweetMode) {
  return callEntry<ComposeStatusFn>(composeStatusSlot, kOrdinalComposeStatus, owner, userName,
                                    password, initialText, replyId, geotag, retweetMode);
}

HRESULT UtilsBinding::ComposeDirectMessage(WindowHandle owner, const char16_t* userName,
                                           const char16_t* password, const char16_t* recipient) {
  return callEntry<ComposeDirectMessageFn>(composeDirectMessageSlot, kOrdinalComposeDirectMessage,
                                           owner, userName, password, recipient);
}

HRESULT UtilsBinding::ConfirmRetweet(WindowHandle owner, const char16_t* userName,
                                     const char16_t* password, const char16_t* text,
                                     const char16_t* statusId) {
  return callEntry<ConfirmRetweetFn>(confirmRetweetSlot, kOrdinalConfirmRetweet, owner, userName,
                                     password, text, statusId);
}

// The four editors that take Settings share the type EditOptionsFn, so the compiler would not
// notice a slot or ordinal swapped between them; keep each pair together. The entry receives the
// caller's Settings object itself, not a copy.
HRESULT UtilsBinding::EditDisplayOptions(WindowHandle owner, Settings* settings) {
  return callEntry<EditOptionsFn>(editDisplayOptionsSlot, kOrdinalEditDisplayOptions, owner,
                                  settings);
}

HRESULT UtilsBinding::EditTimelineOptions(WindowHandle owner, Settings* settings) {
  return callEntry<EditOptionsFn>(editTimelineOptionsSlot, kOrdinalEditTimelineOptions, owner,
                                  settings);
}

HRESULT UtilsBinding::EditRefreshOptions(WindowHandle owner, Settings* settings) {
  return callEntry<EditOptionsFn>(editRefreshOptionsSlot, kOrdinalEditRefreshOptions, owner,
                                  settings);
}

// Unlike the other option editors this one is given a folder instead of the settings, hence its
// own function type.
HRESULT UtilsBinding::EditCacheOptions(WindowHandle owner, const char16_t* cacheFolder) {
  return callEntry<EditCacheOptionsFn>(editCacheOptionsSlot, kOrdinalEditCacheOptions, owner,
                                       cacheFolder);
}

HRESULT UtilsBinding::EditRetweetOptions(WindowHandle owner, Settings* settings) {
  return callEntry<EditOptionsFn>(editRetweetOptionsSlot, kOrdinalEditRetweetOptions, owner,
                                  settings);
}

HRESULT UtilsBinding::SetFriendship(const char16_t* userName, const char16_t* password,
                                    const char16_t* other, std::int32_t follow) {
  return callEntry<SetFriendshipFn>(setFriendshipSlot, kOrdinalSetFriendship, userName, password,
                                    other, follow);
}

HRESULT UtilsBinding::SetFavorite(const char16_t* userName, const char16_t* password,
                                  const char16_t* statusId, std::int32_t mark) {
  return callEntry<SetFavoriteFn>(setFavoriteSlot, kOrdinalSetFavorite, userName, password,
                                  statusId, mark);
}

HRESULT UtilsBinding::DestroyStatus(const char16_t* userName, const char16_t* password,
                                    const char16_t* statusId) {
  return callEntry<DestroyFn>(destroyStatusSlot, kOrdinalDestroyStatus, userName, password,
                              statusId);
}

// Has the same function type as DestroyStatus, so only the slot and the ordinal decide which kind
// of item the id refers to.
HRESULT UtilsBinding::DestroyDirectMessage(const char16_t* userName, const char16_t* password,
                                           const char16_t* messageId) {
  return callEntry<DestroyFn>(destroyDirectMessageSlot, kOrdinalDestroyDirectMessage, userName,
                              password, messageId);
}
