// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/BasicAuth.h"

#include <sodium.h>

namespace quorbit::service {
namespace {

constexpr size_t kMaxHeader = 1024;

}  // namespace

std::optional<Credentials> parseBasicAuthorization(const std::string& header) {
  static const std::string scheme = "Basic ";
  if (header.size() > kMaxHeader || header.size() <= scheme.size()) return std::nullopt;
  if (header.compare(0, scheme.size(), scheme) != 0) return std::nullopt;
  std::string encoded = header.substr(scheme.size());
  while (!encoded.empty() && encoded.back() == ' ') encoded.pop_back();
  // Base64 text is longer than the bytes it encodes, so this size is enough.
  std::string decoded(encoded.size(), '\0');
  size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(decoded.data()), decoded.size(),
                        encoded.data(), encoded.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  decoded.resize(length);
  size_t colon = decoded.find(':');
  // The first colon splits: "ann:a:b" gives "ann" and "a:b", "ann:" an empty password, and ":x" is
  // refused.
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  return Credentials{decoded.substr(0, colon), decoded.substr(colon + 1)};
}

}  // namespace quorbit::service
