// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Splitting an absolute http or https address into the parts a connection and a request need.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace http {

struct Url {
  std::u16string scheme;   // "http" or "https"
  std::u16string host;     // an IPv6 literal keeps its brackets
  std::uint16_t port = 0;  // the scheme's default when the address names none
  std::u16string path;     // starts with "/", includes the query; the fragment is dropped
};

// Empty for a malformed address, a relative one, or any scheme but http and https. User
// information inside the address ("user:password@") is dropped: credentials travel only through
// a connection's own credentials.
std::optional<Url> splitUrl(std::u16string_view address);

}  // namespace http
