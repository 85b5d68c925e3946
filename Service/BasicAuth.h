// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace quorbit::service {

struct Credentials {
  std::string user;
  std::string password;
};

// Reads an "Authorization: Basic ..." header value. Over-long or broken values give nothing.
std::optional<Credentials> parseBasicAuthorization(const std::string& header);

}  // namespace quorbit::service
