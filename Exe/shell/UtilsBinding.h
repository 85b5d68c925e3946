#pragma once
// The program's binding of the library utils. The program does not link against the library: the
// first call of a wrapper loads libutils.so from the program's folder and looks the wrapper's entry
// up by ordinal. A library that fails to load is tried again at the next call of any wrapper; an
// entry the loaded library lacks is looked up again at each call of its wrapper; an entry once
// found is kept and never looked up again. The library, once loaded, stays loaded.
//
// Each wrapper takes the entry's own arguments, passes them on unchanged and returns the entry's
// result, or E_FAIL when the library or the entry is missing. The wrappers may be called from any
// thread; two threads binding at once store the same values.
#include <cstdint>

#include "Platform/base/Result.h"
#include "Platform/base/WindowHandle.h"

struct Settings;

class UtilsBinding {
 public:
  UtilsBinding() = delete;

  // Whether the library is there and serves ordinal, loading it when it is not yet loaded: so that
  // a failed call can tell a missing library from the entry's own failure.
  static bool HasEntry(std::int32_t ordinal);

  static HRESULT OpenLink(const char16_t* link, std::int32_t throughProxy);
  static HRESULT PurgeCache(const char16_t* folder, std::int32_t deleteEveryFile);
  static HRESULT ShowProfileImage(WindowHandle owner, const char16_t* screenName);
  static HRESULT ShowLocationMap(WindowHandle owner, const char16_t* location);
  static HRESULT PostNowPlaying(const char16_t* userName, const char16_t* password);
  static HRESULT PlayAlert();
  static HRESULT ShowImage(WindowHandle owner, const char16_t* title, const char16_t* address);
  static HRESULT PromptScreenName(WindowHandle owner, char16_t* buffer, std::int32_t size);
  static HRESULT ComposeStatus(WindowHandle owner, const char16_t* userName,
                               const char16_t* password, const char16_t* initialText,
                               const char16_t* replyId, std::int32_t* geotag,
                               std::int32_t retweetMode);
  static HRESULT ComposeDirectMessage(WindowHandle owner, const char16_t* userName,
                                      const char16_t* password, const char16_t* recipient);
  static HRESULT ConfirmRetweet(WindowHandle owner, const char16_t* userName,
                                const char16_t* password, const char16_t* text,
                                const char16_t* statusId);
  static HRESULT EditDisplayOptions(WindowHandle owner, Settings* settings);
  static HRESULT EditTimelineOptions(WindowHandle owner, Settings* settings);
  static HRESULT EditRefreshOptions(WindowHandle owner, Settings* settings);
  static HRESULT EditCacheOptions(WindowHandle owner, const char16_t* cacheFolder);
  static HRESULT EditRetweetOptions(WindowHandle owner, Settings* settings);
  static HRESULT SetFriendship(const char16_t* userName, const char16_t* password,
                               const char16_t* other, std::int32_t follow);
  static HRESULT SetFavorite(const char16_t* userName, const char16_t* password,
                             const char16_t* statusId, std::int32_t mark);
  static HRESULT DestroyStatus(const char16_t* userName, const char16_t* password,
                               const char16_t* statusId);
  static HRESULT DestroyDirectMessage(const char16_t* userName, const char16_t* password,
                                      const char16_t* messageId);
};
