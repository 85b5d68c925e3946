// SPDX-License-Identifier: GPL-3.0-or-later
// The now-playing entry: the media player's current track posted as a status.
#include <optional>

#include "Platform/base/Text.h"
#include "Platform/device/StateValues.h"
#include "Platform/res/Resources.h"
#include "Shared/ui/WaitCursor.h"
#include "Utils/api/TransportSession.h"
#include "Utils/api/WriteRequests.h"
#include "Utils/media/MediaEntries.h"

namespace {

constexpr int kTitleAndArtistString = 238;
constexpr int kTitleOnlyString = 239;
// The player's word for an artist it does not know; compared exactly.
constexpr std::u16string_view kUnknownArtist = u"Unknown";

}  // namespace

HRESULT PostNowPlaying(const char16_t* userName, const char16_t* password) {
  WaitCursor cursor;
  std::u16string title;
  HRESULT hr = device::readMediaTitle(title);
  if (FAILED(hr)) return hr;
  std::u16string artist;
  const bool knownArtist = SUCCEEDED(device::readMediaArtist(artist)) && artist != kUnknownArtist;
  const std::u16string status =
      knownArtist ? text::formatted(res::string(kTitleAndArtistString), {title, artist})
                  : text::formatted(res::string(kTitleOnlyString), {title});
  api::TransportSession session;
  hr = session.signIn(userName, password);
  if (FAILED(hr)) return hr;
  return api::PostStatus(session.transport(), status, std::nullopt, false, 0.0, 0.0);
}
