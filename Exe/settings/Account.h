// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A service account remembered on the device: the screen name as typed at sign-in and its password
// (each at most 50 characters).
#include <string>

struct Account {
  std::u16string userName;
  std::u16string password;
};
