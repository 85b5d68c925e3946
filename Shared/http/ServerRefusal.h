// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the server said when it answered a request with a failing status: the status and the text
// of the <error> element of its answer ("User not found."). A refusal is kept per thread, for the
// last request of that thread: every request clears it when it starts, and one that is answered
// with a failing status and an error text leaves it behind, so the caller reads it right after the
// call, on the same thread, to tell the user what the server said instead of blaming the
// connection. Requests that got no answer, or an answer without an error text, leave none.
#include <optional>
#include <string>
#include <string_view>

#include "Platform/http/Request.h"

struct ServerRefusal {
  std::u16string status;  // "404"
  std::u16string text;    // the error text as the server wrote it, never markup
};

namespace server_refusal {

// The refusal of this thread's last request; none when it succeeded or got no error text.
std::optional<ServerRefusal> last();
// The failing status of this thread's last request ("404"), with an error text or without; none
// when it succeeded or got no answer.
std::optional<std::u16string> lastStatus();
void clear();
// Restores a refusal read earlier, after further requests of the same operation cleared it.
void restore(std::optional<ServerRefusal> refusal);
// Reads the beginning of the body of request, answered with the failing status, and keeps its error
// text as this thread's refusal. A body that cannot be read or holds no error text leaves none;
// the status is kept in any case.
void note(http::Request& request, std::u16string_view status);

}  // namespace server_refusal
