// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/http/ServerRefusal.h"

#include <string>
#include <utility>

#include "Shared/http/ErrorText.h"

namespace server_refusal {
namespace {

// An error answer is a few hundred bytes; a longer body is not one, and is not read further.
constexpr std::size_t kMaxErrorBody = 16 * 1024;

thread_local std::optional<ServerRefusal> lastRefusal;
thread_local std::optional<std::u16string> lastFailingStatus;

// The body up to kMaxErrorBody bytes; empty when it cannot be read to its end within that.
std::string readErrorBody(http::Request& request) {
  std::string body;
  char chunk[4096];
  for (;;) {
    std::size_t count = 0;
    if (FAILED(request.read(chunk, sizeof chunk, count))) return {};
    if (count == 0) return body;
    if (body.size() + count > kMaxErrorBody) return {};
    body.append(chunk, count);
  }
}

}  // namespace

std::optional<ServerRefusal> last() { return lastRefusal; }

std::optional<std::u16string> lastStatus() { return lastFailingStatus; }

void clear() {
  lastRefusal.reset();
  lastFailingStatus.reset();
}

void restore(std::optional<ServerRefusal> refusal) { lastRefusal = std::move(refusal); }

void note(http::Request& request, std::u16string_view status) {
  lastRefusal.reset();
  lastFailingStatus = std::u16string(status);
  std::optional<std::u16string> text = ParseErrorText(readErrorBody(request));
  if (text) lastRefusal = ServerRefusal{std::u16string(status), std::move(*text)};
}

}  // namespace server_refusal
