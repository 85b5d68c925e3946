// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A service account remembered on the device: the screen name as typed at sign-in and its password
// (each at most 50 characters), and the address of the server it belongs to (its API base, as
// --service or the sign-in dialog gave it; empty for an account remembered before servers were).
#include <string>

struct Account {
  std::u16string userName;
  std::u16string password;
  std::u16string server;
};
