// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message a failed delete shows. A server that has no way to delete direct messages answers
// the request as unknown (the library's E_NOTIMPL); the user is told so, and the delete stays
// offered for servers that can.
#include "Platform/base/Result.h"

inline constexpr int kRequestFailedMessage = 226;
inline constexpr int kCannotDeleteDirectMessages = 229;

constexpr int deleteFailureMessage(HRESULT result, bool directMessage) {
  return directMessage && result == E_NOTIMPL ? kCannotDeleteDirectMessages : kRequestFailedMessage;
}
