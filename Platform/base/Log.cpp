// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/base/Log.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace logging {
namespace {

constexpr char kVerboseVariable[] = "QUORBIT_VERBOSE";
constexpr std::string_view kHidden = "\xE2\x80\xA6";  // "…"

// -1 until the environment was read; then 0 or 1.
std::atomic<int> verboseState{-1};

void writeLine(std::string_view subsystem, std::string_view message) {
  std::string line = "Quorbit: ";
  line.append(subsystem).append(": ").append(message);
  // One line stays one line whatever the message holds.
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  line += '\n';
  // One write call, so that lines of several threads never interleave.
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t written = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (written <= 0) return;
    done += static_cast<std::size_t>(written);
  }
}

}  // namespace

void setVerbose(bool on) {
  verboseState.store(on ? 1 : 0);
  if (on) {
    setenv(kVerboseVariable, "1", 1);
  } else {
    unsetenv(kVerboseVariable);
  }
}

bool verbose() {
  int state = verboseState.load();
  if (state < 0) {
    const char* value = std::getenv(kVerboseVariable);
    state = value && *value && std::strcmp(value, "0") != 0 ? 1 : 0;
    verboseState.store(state);
  }
  return state == 1;
}

void warn(std::string_view subsystem, std::string_view message) { writeLine(subsystem, message); }

void detail(std::string_view subsystem, std::string_view message) {
  if (verbose()) writeLine(subsystem, message);
}

std::string redactedAddress(std::string_view address) {
  std::string out;
  const std::size_t scheme = address.find("://");
  std::size_t rest = 0;
  if (scheme != std::string_view::npos) {
    rest = scheme + 3;
    out.append(address.substr(0, rest));
    const std::size_t hostEnd = address.find_first_of("/?#", rest);
    const std::string_view authority = address.substr(rest, hostEnd - rest);
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
      out.append(kHidden).append("@");
      rest += at + 1;
    }
  }
  const std::size_t query = address.find('?', rest);
  out.append(address.substr(rest, query - rest));
  if (query == std::string_view::npos) return out;
  const std::size_t fragment = address.find('#', query);
  std::string_view pairs = address.substr(query + 1, fragment - query - 1);
  out += '?';
  while (!pairs.empty()) {
    const std::size_t amp = pairs.find('&');
    const std::string_view pair = pairs.substr(0, amp);
    const std::size_t equals = pair.find('=');
    out.append(pair.substr(0, equals));
    if (equals != std::string_view::npos) out.append("=").append(kHidden);
    if (amp == std::string_view::npos) break;
    out += '&';
    pairs.remove_prefix(amp + 1);
  }
  return out;
}

}  // namespace logging
