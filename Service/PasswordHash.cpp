// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/PasswordHash.h"

#include <sodium.h>

namespace quorbit::service {

std::string PasswordHash::newSalt() {
  std::string salt(16, '\0');
  randombytes_buf(salt.data(), salt.size());
  return salt;
}

std::string PasswordHash::hash(const std::string& password, const std::string& salt) {
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  // The salt goes in before the password; another order would make existing hashes fail to verify.
  crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(salt.data()),
                            salt.size());
  crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(password.data()),
                            password.size());
  std::string out(crypto_hash_sha256_BYTES, '\0');
  crypto_hash_sha256_final(&state, reinterpret_cast<unsigned char*>(out.data()));
  return out;
}

bool PasswordHash::verify(const std::string& password, const std::string& salt,
                          const std::string& expectedHash) {
  std::string actual = hash(password, salt);
  // The sizes are compared first because sodium_memcmp reads actual.size() bytes from both.
  return expectedHash.size() == actual.size() &&
         sodium_memcmp(actual.data(), expectedHash.data(), actual.size()) == 0;
}

std::string PasswordHash::toHex(const std::string& bytes) {
  // One extra byte takes the terminating zero: 16 bytes need 33 here and leave 32.
  std::string out(bytes.size() * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                 bytes.size());
  out.pop_back();
  return out;
}

std::string PasswordHash::fromHex(const std::string& hex) {
  std::string out(hex.size() / 2, '\0');
  size_t length = 0;
  // An odd digit count or a non-hex character fails and gives an empty string.
  if (sodium_hex2bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), hex.data(),
                     hex.size(), nullptr, &length, nullptr) != 0) {
    return {};
  }
  out.resize(length);
  return out;
}

}  // namespace quorbit::service
