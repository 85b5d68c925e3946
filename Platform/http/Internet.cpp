// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/http/Internet.h"

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>

#include "Platform/base/Text.h"
#include "Platform/http/TransferPool.h"

namespace http {
namespace {

// call_once lets several threads open handles at the same time; a failed setup is remembered, not
// retried.
bool initialiseCurl() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ready;
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::shared_ptr<Internet> Internet::open(std::u16string_view userAgent, const Timeouts& timeouts) {
  if (!initialiseCurl()) return nullptr;
  auto pool = std::make_unique<TransferPool>();
  if (!pool->valid()) return nullptr;
  // make_shared could not reach the private constructor.
  return std::shared_ptr<Internet>(
      new Internet(text::toUtf8(userAgent), timeouts, std::move(pool)));
}

Internet::Internet(std::string userAgent, const Timeouts& timeouts,
                   std::unique_ptr<TransferPool> pool)
    : userAgent_(std::move(userAgent)),
      timeouts_(timeouts),
      pool_(std::move(pool)),
      authorityFile_(environment("SSL_CERT_FILE")),
      authorityFolder_(environment("SSL_CERT_DIR")) {}

// Defined here because unique_ptr needs the complete TransferPool type to delete it.
Internet::~Internet() = default;

void Internet::abandon() {
  abandoned_.store(true);
  pool_->wakeAll();
}

}  // namespace http
