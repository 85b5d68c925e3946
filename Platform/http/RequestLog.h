// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The log lines of a request: a failure is a warning ("GET …/friends_timeline.xml failed:
// Couldn't connect to server (Connection refused)"), a server error a warning, every other answer a
// verbose detail with its status and the milliseconds to the answer's head. Addresses lose their
// query values; credentials never reach these functions.
#include <chrono>
#include <string_view>

namespace http::log {

void answered(std::string_view verb, std::string_view url, long status,
              std::chrono::steady_clock::duration took);
// curlCode is libcurl's result, osError the system's error number for it (0 when none).
void failed(std::string_view verb, std::string_view url, int curlCode, long osError,
            std::chrono::steady_clock::duration took);
// The body of an answer stopped before its end.
void bodyFailed(std::string_view verb, std::string_view url, int curlCode);

}  // namespace http::log
