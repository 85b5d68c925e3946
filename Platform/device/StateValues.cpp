// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/device/StateValues.h"

#include "Platform/registry/StateStore.h"

namespace device {

HRESULT readMediaTitle(std::u16string& title, std::size_t bufferChars) {
  title.clear();
  return registry::state::getString(registry::Root::CurrentUser, registry::state::kMediaPlayerKey,
                                    registry::state::kMediaTitle, title, bufferChars);
}

HRESULT readMediaArtist(std::u16string& artist, std::size_t bufferChars) {
  artist.clear();
  return registry::state::getString(registry::Root::CurrentUser, registry::state::kMediaPlayerKey,
                                    registry::state::kMediaArtist, artist, bufferChars);
}

HRESULT readPhoneStatus(std::uint32_t& status) {
  status = 0;
  return registry::state::getDword(registry::Root::LocalMachine, registry::state::kPhoneKey,
                                   registry::state::kPhoneStatus, status);
}

// Other bits in status are ignored, and a status of 0 gives false.
bool vibrateSelected(std::uint32_t status) {
  return (status & registry::state::kPhoneVibrate) != 0;
}

}  // namespace device
