// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/media/ImageEntries.h"

#include <string>

#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/Window.h"
#include "Shared/service/ServiceEndpoints.h"
#include "Shared/service/UrlEncode.h"
#include "Utils/dialogs/ViewerEntries.h"
#include "Utils/media/LatLongText.h"
#include "Utils/media/MediaEntries.h"

namespace media {
namespace {

constexpr int kMapFailedText = 230;
constexpr int kCaptionText = 150;
// Includes the terminator, so a position has at most 49 characters.
constexpr int kPositionChars = 50;

// The position of a location text: the text itself when it is one, otherwise its geocoded form.
HRESULT positionOf(const char16_t* location, std::u16string& position) {
  if (IsLatLongText(location)) {
    position = location;
    // Keeps a text given directly to the same length that the geocoding buffer allows: 60
    // characters are cut to 49.
    if (position.size() >= kPositionChars) position.resize(kPositionChars - 1);
    return S_OK;
  }
  char16_t buffer[kPositionChars] = {};
  const HRESULT hr = ::GeocodeLocation(location, buffer, kPositionChars);
  if (FAILED(hr)) return hr;
  // Geocoding can also succeed with a street address, which would be no use as the map's marker.
  if (!IsLatLongText(buffer)) return E_FAIL;
  position = buffer;
  return S_OK;
}

HRESULT showMap(WindowHandle owner, const char16_t* location) {
  std::u16string position;
  HRESULT hr = positionOf(location, position);
  if (FAILED(hr)) return hr;
  // The map is as large as the owner's client area.
  const Rect client = ui::clientRect(owner);
  if (client.right <= 0 || client.bottom <= 0) return E_FAIL;
  const auto endpoints = currentEndpoints();
  const std::u16string address =
      endpoints->maps +
      text::formatted(u"staticmap?zoom=8&maptype=mobile&markers=%s&size=%dx%d&key=%s",
                      {std::u16string_view(position), std::int64_t{client.right},
                       std::int64_t{client.bottom}, std::u16string_view(endpoints->mapsKey)});
  return dialogs::ShowImage(owner, location, address.c_str());
}

}  // namespace

HRESULT ShowProfileImage(WindowHandle owner, const char16_t* screenName) {
  if (!screenName) return E_INVALIDARG;
  // A valid screen name goes unchanged; anything else cannot reach past its path segment.
  std::u16string encoded;
  api::AppendComponent(encoded, screenName);
  // A call of the entry reads the addresses afresh, as a sign-in does.
  const std::u16string address =
      refreshEndpoints()->profileImage + text::formatted(u"net/spiurl/%s/large", {encoded});
  return dialogs::ShowImage(owner, screenName, address.c_str());
}

HRESULT ShowLocationMap(WindowHandle owner, const char16_t* location) {
  if (!location) return E_INVALIDARG;
  refreshEndpoints();  // a call of the entry reads the addresses afresh, as a sign-in does
  const HRESULT hr = *location ? showMap(owner, location) : E_FAIL;
  if (FAILED(hr)) {
    ui::messageBox(owner, res::string(kMapFailedText), res::string(kCaptionText),
                   ui::MB_OK | ui::MB_ICONINFORMATION);
  }
  return hr;
}

}  // namespace media
