// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/media/GeocodeReply.h"

namespace media {

namespace {

constexpr std::u16string_view kSuccess = u"200";
constexpr std::size_t kStatusField = 4;  // "200,"

}  // namespace

HRESULT readGeocodeReply(std::u16string_view reply, std::u16string& result) {
  result.clear();
  if (!reply.starts_with(kSuccess)) return E_FAIL;
  auto quote = reply.find(u'"');
  if (quote == std::u16string_view::npos) {
    // A position: skip the status and the accuracy field; with no comma after the accuracy the
    // rest after the status is the position.
    std::u16string_view rest = reply.size() > kStatusField ? reply.substr(kStatusField) : u"";
    auto comma = rest.find(u',');
    result = comma == std::u16string_view::npos ? rest : rest.substr(comma + 1);
    return S_OK;
  }
  std::u16string_view address = reply.substr(quote + 1);
  if (address.empty()) return E_INVALIDARG;
  if (address.back() == u'"') address.remove_suffix(1);
  result = address;
  return S_OK;
}

}  // namespace media
