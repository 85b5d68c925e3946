// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace quorbit::service {

// Salted SHA-256 verifiers for the stored passwords. The clear password is never stored.
class PasswordHash {
 public:
  static std::string newSalt();
  static std::string hash(const std::string& password, const std::string& salt);
  // Constant-time comparison of the password's hash with the stored one.
  static bool verify(const std::string& password, const std::string& salt,
                     const std::string& expectedHash);
  static std::string toHex(const std::string& bytes);
  static std::string fromHex(const std::string& hex);
};

}  // namespace quorbit::service
