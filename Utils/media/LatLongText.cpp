// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/media/LatLongText.h"

namespace media {

bool IsLatLongText(std::u16string_view text) {
  bool comma = false;
  for (char16_t c : text) {
    if (c == u',') {
      comma = true;
    } else if (!((c >= u'0' && c <= u'9') || c == u'-' || c == u'.')) {
      return false;
    }
  }
  return comma;
}

}  // namespace media
