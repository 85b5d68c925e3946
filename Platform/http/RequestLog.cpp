// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/http/RequestLog.h"

#include <curl/curl.h>

#include <cstring>
#include <string>

#include "Platform/base/Log.h"

namespace http::log {
namespace {

constexpr char kSubsystem[] = "http";
constexpr long kFirstServerError = 500;

std::string head(std::string_view verb, std::string_view url) {
  std::string line(verb);
  line += ' ';
  line += logging::redactedAddress(url);
  return line;
}

std::string milliseconds(std::chrono::steady_clock::duration took) {
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()) +
         " ms";
}

std::string reason(int curlCode, long osError) {
  std::string text = curl_easy_strerror(static_cast<CURLcode>(curlCode));
  if (osError != 0) {
    text += " (";
    text += std::strerror(static_cast<int>(osError));
    text += ')';
  }
  return text;
}

}  // namespace

void answered(std::string_view verb, std::string_view url, long status,
              std::chrono::steady_clock::duration took) {
  const std::string line =
      head(verb, url) + " " + std::to_string(status) + " " + milliseconds(took);
  if (status >= kFirstServerError) {
    logging::warn(kSubsystem, line + " (server error)");
  } else {
    logging::detail(kSubsystem, line);
  }
}

void failed(std::string_view verb, std::string_view url, int curlCode, long osError,
            std::chrono::steady_clock::duration took) {
  logging::warn(kSubsystem, head(verb, url) + " failed after " + milliseconds(took) + ": " +
                                reason(curlCode, osError));
}

void bodyFailed(std::string_view verb, std::string_view url, int curlCode) {
  logging::warn(kSubsystem,
                "the answer to " + head(verb, url) + " broke off: " + reason(curlCode, 0));
}

}  // namespace http::log
