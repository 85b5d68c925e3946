// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells a background check how many followers are new: it reads the first page of the signed-in
// user's followers and counts those it did not see at the previous check of the same account. The
// first check of an account only learns who is there and counts none.
//
// Called by one check worker at a time.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

#include "Platform/base/Result.h"

class ServiceClient;

class FollowerWatch {
 public:
  // The number of new followers, or 0 when the page cannot be had (what was known stays).
  std::int32_t Check(ServiceClient& client, std::u16string_view self);

 private:
  std::mutex lock_;
  std::u16string account_;
  bool primed_ = false;
  std::unordered_set<std::u16string> known_;  // screen names, folded to lower case
};
