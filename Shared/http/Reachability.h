// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether this thread's last request failed because the server could not be reached: no answer
// came at all (connection refused, time-out, the connection dropped) or a gateway in front of the
// server answered for it (502, 503, 504). Such a failure says nothing about the request itself,
// so a write that met one may be sent again later; any other answer (401, 403, other 4xx) is the
// server's verdict on the request and stays an error. Kept per thread like the server's refusal
// (Shared/http/ServerRefusal.h): every request clears it as it starts.
#include <string_view>

namespace reachability {

bool lastUnreachable();
void clear();
// The request got no answer.
void noteNoAnswer();
// The request was answered with status.
void noteStatus(std::u16string_view status);

}  // namespace reachability
