// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Points the library's outside addresses at a test server for the lifetime of the object: a
// registry file of its own in a fresh temporary folder, with the given settings stored in it.
#include <initializer_list>
#include <string>
#include <utility>

namespace api_test {

class EndpointScope {
 public:
  using Setting = std::pair<std::u16string_view, std::u16string>;

  explicit EndpointScope(std::initializer_list<Setting> settings);
  ~EndpointScope();
  EndpointScope(const EndpointScope&) = delete;
  EndpointScope& operator=(const EndpointScope&) = delete;

 private:
  std::string folder_;
};

}  // namespace api_test
