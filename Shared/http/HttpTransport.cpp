// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/http/HttpTransport.h"

#include <cstdio>
#include <vector>

#include "Platform/base/Text.h"
#include "Platform/http/Url.h"
#include "Platform/http/UrlDownload.h"
#include "Shared/http/CertificateTrust.h"
#include "Shared/http/Reachability.h"
#include "Shared/http/ServerRefusal.h"
#include "Shared/http/UntrustedCertificate.h"

namespace {

constexpr std::u16string_view kUserAgent = u"Quorbit";
// Bodies are read and written in large pieces: fewer calls, the same flat memory.
constexpr std::size_t kChunk = 64 * 1024;
// Host name and path (with its query) each fit a buffer of 2084 units with the terminator.
constexpr std::size_t kMaxAddressPart = 2083;

HRESULT statusResult(std::u16string_view status) {
  if (status == u"200") return S_OK;
  if (status == u"401") return E_ACCESSDENIED;
  return E_UNEXPECTED;
}

void deleteFile(std::u16string_view path) { std::remove(text::toUtf8(path).c_str()); }

// Whether the first bytes of a body can begin an XML document: an optional byte-order mark, white
// space, then "<" (for a JSON document "[" or "{", in UTF-8). Unknown while the bytes so far could
// still go either way.
enum class XmlStart { Unknown, Yes, No };

XmlStart xmlStart(std::string_view head, HttpTransport::AnswerForm form) {
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  if (head.size() < kUtf8Mark.size() && kUtf8Mark.starts_with(head)) return XmlStart::Unknown;
  if (head.starts_with(kUtf8Mark)) head.remove_prefix(kUtf8Mark.size());
  const bool json = form == HttpTransport::AnswerForm::Json;
  // UTF-16 text, with its mark or without: the parser decides.
  if (!json && !head.empty() && (head[0] == '\xFF' || head[0] == '\xFE' || head[0] == '\0')) {
    return XmlStart::Yes;
  }
  const std::size_t first = head.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return XmlStart::Unknown;
  const char c = head[first];
  return (json ? c == '[' || c == '{' : c == '<') ? XmlStart::Yes : XmlStart::No;
}

// Judges a body from its first bytes, as they come in pieces of any size.
class XmlStartCheck {
 public:
  explicit XmlStartCheck(HttpTransport::AnswerForm form) : form_(form) {}

  // False once the body cannot be an XML document.
  bool feed(std::string_view bytes) {
    if (state_ != XmlStart::Unknown) return state_ != XmlStart::No;
    head_.append(bytes.substr(0, kMaxHead - head_.size()));
    state_ = xmlStart(head_, form_);
    // A long run of white space is left to the parser.
    if (state_ == XmlStart::Unknown && head_.size() == kMaxHead) state_ = XmlStart::Yes;
    return state_ != XmlStart::No;
  }

 private:
  static constexpr std::size_t kMaxHead = 64;
  HttpTransport::AnswerForm form_;
  std::string head_;
  XmlStart state_ = XmlStart::Unknown;
};

}  // namespace

HttpTransport::HttpTransport(const http::Timeouts& timeouts) : timeouts_(timeouts) {}

HttpTransport::~HttpTransport() { shutdown(); }

HRESULT HttpTransport::setCredentials(OptionalText userName, OptionalText password) {
  if (!userName || !password) return E_INVALIDARG;
  if (userName->empty() || password->empty()) return E_FAIL;
  std::u16string name(*userName);
  std::u16string secret(*password);
  std::lock_guard<std::mutex> guard(mutex_);
  userName_ = std::move(name);
  password_ = std::move(secret);
  return S_OK;
}

void HttpTransport::clearCredentials() {
  std::lock_guard<std::mutex> guard(mutex_);
  userName_.reset();
  password_.reset();
}

void HttpTransport::close() {
  std::shared_ptr<http::Internet> released;  // let go outside the lock
  std::lock_guard<std::mutex> guard(mutex_);
  released = std::move(internet_);
}

void HttpTransport::abandon() {
  std::lock_guard<std::mutex> guard(mutex_);
  abandoned_ = true;
  if (internet_) internet_->abandon();
}

bool HttpTransport::abandoned() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return abandoned_;
}

void HttpTransport::shutdown() {
  clearCredentials();
  close();
}

std::optional<std::u16string> HttpTransport::userName() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return userName_;
}

std::optional<std::u16string> HttpTransport::password() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return password_;
}

// The certificate the signed-in user trusted by hand for host; only https needs one.
std::string HttpTransport::pinnedCertificate(std::u16string_view scheme,
                                             std::u16string_view host) const {
  if (scheme != u"https") return {};
  const std::optional<std::u16string> user = userName();
  return user ? text::toUtf8(TrustedCertificate(*user, host)) : std::string();
}

// No connection manager exists here: being connected means holding the internet handle, opened
// once and kept until close().
HRESULT HttpTransport::ensureConnected(std::shared_ptr<http::Internet>& internet) {
  std::lock_guard<std::mutex> guard(mutex_);
  if (abandoned_) return E_FAIL;
  if (!internet_) internet_ = http::Internet::open(kUserAgent, timeouts_);
  if (!internet_) return E_FAIL;
  internet = internet_;
  return S_OK;
}

HRESULT HttpTransport::request(OptionalText url, OptionalText verb, bool useCredentials, bool send,
                               bool closeHandles, std::unique_ptr<http::Connection>* outConnection,
                               std::unique_ptr<http::Request>* outRequest) {
  if (outConnection) outConnection->reset();
  if (outRequest) outRequest->reset();
  std::unique_ptr<http::Connection> connection;
  std::unique_ptr<http::Request> request;
  server_refusal::clear();
  reachability::clear();
  untrusted_certificate::clear();
  HRESULT hr = (!closeHandles && (!outConnection || !outRequest))
                   ? E_INVALIDARG
                   : openAndSend(url, verb, useCredentials, send, connection, request);
  authenticationFailed_.store(hr == E_ACCESSDENIED ? 1 : 0);
  if (SUCCEEDED(hr) && !closeHandles) {
    *outConnection = std::move(connection);
    *outRequest = std::move(request);
  }
  return hr;
}

HRESULT HttpTransport::openAndSend(OptionalText url, OptionalText verb, bool useCredentials,
                                   bool send, std::unique_ptr<http::Connection>& connection,
                                   std::unique_ptr<http::Request>& request) {
  if (!url || !verb) return E_INVALIDARG;
  std::optional<http::Credentials> credentials;
  if (useCredentials) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!userName_ || !password_) return E_INVALIDARG;
    credentials = http::Credentials{*userName_, *password_};
  }
  auto address = http::splitUrl(*url);
  if (!address || address->host.size() > kMaxAddressPart ||
      address->path.size() > kMaxAddressPart) {
    return E_FAIL;
  }
  std::shared_ptr<http::Internet> internet;
  HRESULT hr = ensureConnected(internet);
  if (FAILED(hr)) return hr;

  connection = http::Connection::open(std::move(internet), *address, std::move(credentials),
                                      pinnedCertificate(address->scheme, address->host));
  if (!connection) return E_FAIL;
  request = http::Request::open(*connection, *verb, address->path);
  if (!request) return E_FAIL;
  if (!send) return S_OK;

  std::u16string status;
  if (FAILED(request->send(kFormHeader)) || FAILED(request->statusCode(status))) {
    reachability::noteNoAnswer();
    untrusted_certificate::note(*request);
    return E_FAIL;
  }
  reachability::noteStatus(status);
  hr = statusResult(status);
  if (FAILED(hr)) server_refusal::note(*request, status);
  return hr;
}

HRESULT HttpTransport::getToString(OptionalText url, std::u16string& outText, bool useCredentials) {
  outText.clear();
  std::unique_ptr<http::Connection> connection;
  std::unique_ptr<http::Request> request;
  HRESULT hr = this->request(url, u"GET", useCredentials, true, false, &connection, &request);
  if (FAILED(hr)) return hr;
  std::vector<char> chunk(kChunk);
  for (;;) {
    std::size_t count = 0;
    // A body cut short is no answer: half a reply must never pass for the whole one.
    if (FAILED(request->read(chunk.data(), chunk.size(), count))) hr = E_FAIL;
    if (FAILED(hr) || count == 0) break;
    if (outText.size() + count > kMaxTextAnswer) {
      hr = E_FAIL;
      break;
    }
    text::appendLatin1(outText, std::string_view(chunk.data(), count));
  }
  if (FAILED(hr)) outText.clear();
  return hr;
}

HRESULT HttpTransport::downloadToFile(OptionalText url, OptionalText filePath, bool viaTransport,
                                      std::uint64_t maxBytes) {
  if (!filePath || maxBytes == 0) return E_INVALIDARG;
  HRESULT hr = E_INVALIDARG;
  if (url && viaTransport) {
    hr = downloadThroughRequest(*url, *filePath, maxBytes, AnswerForm::Xml);
  } else if (url) {
    std::shared_ptr<http::Internet> internet;
    hr = ensureConnected(internet);
    // A picture on a server whose certificate the user trusted comes with that same trust.
    const std::optional<http::Url> address = http::splitUrl(*url);
    const std::string pinned =
        address ? pinnedCertificate(address->scheme, address->host) : std::string();
    if (SUCCEEDED(hr)) hr = http::downloadUrlToFile(internet, *url, *filePath, maxBytes, pinned);
  }
  // A failed download leaves no stale answer behind.
  if (FAILED(hr)) deleteFile(*filePath);
  return hr;
}

HRESULT HttpTransport::downloadJsonToFile(std::u16string_view url, std::u16string_view filePath,
                                          std::uint64_t maxBytes) {
  if (filePath.empty() || maxBytes == 0) return E_INVALIDARG;
  const HRESULT hr = downloadThroughRequest(url, filePath, maxBytes, AnswerForm::Json);
  if (FAILED(hr)) deleteFile(filePath);
  return hr;
}

HRESULT HttpTransport::downloadThroughRequest(std::u16string_view url, std::u16string_view filePath,
                                              std::uint64_t maxBytes, AnswerForm form) {
  std::unique_ptr<http::Connection> connection;
  std::unique_ptr<http::Request> request;
  HRESULT hr = this->request(url, u"GET", true, true, false, &connection, &request);
  if (FAILED(hr)) return hr;
  const std::optional<std::uint64_t> announced = request->contentLength();
  if (announced && *announced > maxBytes) return E_TOO_LARGE;
  std::FILE* file = std::fopen(text::toUtf8(filePath).c_str(), "wb");
  if (!file) return E_FAIL;
  std::vector<char> chunk(kChunk);
  std::uint64_t total = 0;
  XmlStartCheck xml(form);
  for (;;) {
    std::size_t count = 0;
    if (FAILED(request->read(chunk.data(), chunk.size(), count))) {
      hr = E_FAIL;
      break;
    }
    if (count == 0) break;
    // Service answers are XML documents of bounded size: anything else fails at once instead of
    // filling the disk and the parser.
    total += count;
    if (total > maxBytes) {
      hr = E_TOO_LARGE;
      break;
    }
    if (!xml.feed({chunk.data(), count})) {
      hr = E_FAIL;
      break;
    }
    if (std::fwrite(chunk.data(), 1, count, file) != count) {
      hr = E_FAIL;
      break;
    }
  }
  if (std::fclose(file) != 0) hr = E_FAIL;
  return hr;
}
