// SPDX-License-Identifier: GPL-3.0-or-later
// The library's export table: the one exported function, QuorbitUtilsEntry, maps an ordinal to its
// entry. The table is the rows of Shared/UtilsEntries.h, each served by the implementation of the
// same name, and every entry is exported behind the one guard that keeps exceptions inside the
// library (api::guarded): the implementations themselves do not guard.
#include <cstdint>

#include "Shared/UtilsEntries.h"
#include "Utils/ExportsAttach.h"
#include "Utils/api/LinkOpening.h"
#include "Utils/api/NoThrow.h"
#include "Utils/api/OutboxDelivery.h"
#include "Utils/api/WriteEntries.h"
#include "Utils/dialogs/ComposeEntries.h"
#include "Utils/dialogs/ViewerEntries.h"
#include "Utils/media/ImageEntries.h"
#include "Utils/media/MediaEntries.h"
#include "Utils/options/OptionEntries.h"

namespace {

// The implementation of each row, under the row's name. A row without one here does not compile,
// nor does one whose signature differs from its row's entry type.
namespace implementation {
using ::GeocodeLocation;
using ::PlayAlert;
using ::PostNowPlaying;
using ::PurgeCache;
using api::DeliverQueuedPost;
using api::DestroyDirectMessage;
using api::DestroyStatus;
using api::LastServerError;
using api::OpenLink;
using api::SetFavorite;
using api::SetFriendship;
using dialogs::ComposeDirectMessage;
using dialogs::ComposeStatus;
using dialogs::ConfirmRetweet;
using dialogs::PromptScreenName;
using dialogs::ShowImage;
using media::ShowLocationMap;
using media::ShowProfileImage;
using options::EditCacheOptions;
using options::EditDisplayOptions;
using options::EditRefreshOptions;
using options::EditRetweetOptions;
using options::EditTimelineOptions;
}  // namespace implementation

// The entry as exported: the implementation behind the guard, as the row's entry type.
template <typename Fn, auto Entry>
void* exported() {
  Fn fn = api::guarded<Entry>;
  return reinterpret_cast<void*>(fn);
}

struct Export {
  std::int32_t ordinal;
  void* entry;
};

// Every ordinal of the interface.
const Export kExports[] = {
#define QUORBIT_UTILS_EXPORT(name, ordinal, type) \
  {kOrdinal##name, exported<type, implementation::name>()},
    QUORBIT_UTILS_ENTRIES(QUORBIT_UTILS_EXPORT)
#undef QUORBIT_UTILS_EXPORT
};
static_assert(std::size(kExports) == kUtilsEntryCount);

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
