// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/net/ServiceClient.h"

#include "Platform/shell/SpecialFolders.h"

namespace {

constexpr std::u16string_view kCacheFolderName = u"Quorbit/";

}  // namespace

ServiceClient::ServiceClient(const http::Timeouts& timeouts) : HttpTransport(timeouts) {}

ServiceClient::~ServiceClient() { destroy(); }

void ServiceClient::setHooks(ServiceClientHooks* hooks) {
  // Null is never stored, so hooks() can dereference the pointer without a check.
  hooks_.store(hooks ? hooks : &defaultHooks_);
}

HRESULT ServiceClient::createCacheDirectory() {
  std::u16string folder = shell::applicationDataFolder();
  if (folder.empty()) return E_FAIL;
  if (folder.back() != u'/') folder += u'/';
  folder += kCacheFolderName;
  if (folder.size() >= kMaxPath) return E_FAIL;
  {
    std::lock_guard<std::mutex> guard(stateMutex_);
    cacheDirectory_ = folder;
  }
  return SUCCEEDED(shell::createFolder(folder)) ? S_OK : E_FAIL;
}

std::u16string ServiceClient::cacheDirectory() const {
  std::lock_guard<std::mutex> guard(stateMutex_);
  return cacheDirectory_;
}

std::optional<std::u16string> ServiceClient::mention() const {
  std::lock_guard<std::mutex> guard(stateMutex_);
  return mention_;
}

HRESULT ServiceClient::buildMention() {
  const std::optional<std::u16string> name = userName();
  std::lock_guard<std::mutex> guard(stateMutex_);
  if (!name) return E_INVALIDARG;
  mention_.reset();
  std::u16string text = u"@" + *name;
  // The limit includes the terminator: a name of 48 units gives 49 with the "@" and fits, one of
  // 49 gives 50 and is refused.
  if (text.size() >= kMaxMention) return E_FAIL;
  mention_ = std::move(text);
  return S_OK;
}

void ServiceClient::signOut() {
  ServiceClientHooks& host = hooks();
  host.showWaitCursor(true);
  host.purgeCache(cacheDirectory(), false);
  clearCredentials();
  {
    std::lock_guard<std::mutex> guard(stateMutex_);
    mention_.reset();
  }
  confirmed_.store(0);
  host.showWaitCursor(false);
}

HRESULT ServiceClient::afterLoad(HRESULT loadResult) {
  ServiceClientHooks& host = hooks();
  const std::optional<std::u16string> name = userName();
  const std::optional<std::u16string> secret = password();
  if (authenticationFailed()) {
    host.askSignIn(name, secret);
    return S_OK;
  }
  if (FAILED(loadResult)) return S_OK;
  host.signInAccepted();
  if (confirmed_.load()) return S_OK;
  if (name) learnSiteConfig(*name);
  const HRESULT hr = host.rememberSignIn(name, secret);
  if (FAILED(hr)) return hr;
  confirmed_.store(1);
  host.showOneTimeMessage(kSignInRememberedHint);
  host.showOneTimeMessage(kSignInFollowUpHint);
  return hr;
}

void ServiceClient::learnSiteConfig(std::u16string_view userName) {
  std::optional<std::int32_t> limit;
  bool uploads = false;
  if (FAILED(requestSiteConfig(limit, uploads))) {
    limit.reset();
    uploads = false;
  }
  hooks().textLimitLearned(userName, limit);
  hooks().uploadsLearned(userName, uploads);
}

void ServiceClient::destroy() {
  {
    std::lock_guard<std::mutex> guard(stateMutex_);
    mention_.reset();
  }
  shutdown();
}
