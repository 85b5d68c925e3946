// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace quorbit::service {

// The pictures the service makes up. Each is the same for the same input, so a client's cache
// stays valid between runs.
class Pictures {
 public:
  // A profile image of `size` pixels square, coloured after the screen name. Kept once made.
  std::string avatar(const std::string& screenName, int size);
  static std::string photo(uint32_t seed, int width, int height);
  // A map-like picture with a marker in the middle; the colours follow the position.
  static std::string map(double latitude, double longitude, int zoom, int width, int height);
  static std::string background();

 private:
  std::mutex mutex_;
  std::map<std::pair<std::string, int>, std::string> avatars_;
};

}  // namespace quorbit::service
