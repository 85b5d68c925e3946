// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one HTTP client of the system. It keeps an internet handle open with the product's user
// agent, sends requests with the signed-in user's Basic credentials, checks the status code, and
// hands back the answer as text, as a file, or as open handles for the caller to read.
//
// One transport may serve several threads at once: the credentials and the internet handle are
// changed and read under one lock, and every request holds its own reference to the internet
// handle, so close() never pulls it from under a request that is still running.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/base/Result.h"
#include "Platform/http/Connection.h"
#include "Platform/http/Internet.h"
#include "Platform/http/Request.h"
#include "Platform/http/Timeouts.h"

class HttpTransport {
 public:
  using OptionalText = std::optional<std::u16string_view>;

  // The header line sent with every request the transport sends itself.
  static constexpr std::u16string_view kFormHeader =
      u"Content-Type:application/x-www-form-urlencoded;charset=utf-8";
  // Upper limit of an answer read into text; longer answers fail.
  static constexpr std::size_t kMaxTextAnswer = 1024 * 1024;
  // Upper limit of a service answer written to a file; longer answers fail.
  static constexpr std::size_t kMaxFileAnswer = 8 * 1024 * 1024;

  explicit HttpTransport(const http::Timeouts& timeouts = {});
  virtual ~HttpTransport();
  HttpTransport(const HttpTransport&) = delete;
  HttpTransport& operator=(const HttpTransport&) = delete;

  // E_INVALIDARG when either is missing, E_FAIL when either is empty; both are replaced together.
  HRESULT setCredentials(OptionalText userName, OptionalText password);
  void clearCredentials();
  // Lets go of the internet handle; requests still running keep theirs until they end.
  void close();
  void shutdown();
  // The program is ending: every request running fails at once, and every later one fails
  // without going out. Safe from any thread.
  void abandon();
  bool abandoned() const;

  // Opens a request for url with verb; with useCredentials the signed-in user's name and password
  // go to the url's server (and only there: redirects are never followed). With send, the request
  // goes out with kFormHeader and no body, and the status decides: "200" S_OK, "401"
  // E_ACCESSDENIED, any other E_UNEXPECTED. Without send the caller sends it. With closeHandles
  // both handles are closed before returning; otherwise on success they pass to the caller through
  // outConnection and outRequest (both required then), which are empty after any failure.
  // E_INVALIDARG for a missing url or verb or, with useCredentials, before sign-in; E_FAIL for a
  // malformed address or a failed send. Every request clears this thread's server refusal; one
  // that the transport sends and that is answered with a failing status notes what the server
  // said (Shared/http/ServerRefusal.h) and whether the server could be reached
  // (Shared/http/Reachability.h), and one whose server showed a certificate that is not trusted
  // notes it (Shared/http/UntrustedCertificate.h). Over https the signed-in user's certificate
  // trusted by hand for the host is accepted as well (Shared/http/CertificateTrust.h).
  HRESULT request(OptionalText url, OptionalText verb, bool useCredentials, bool send,
                  bool closeHandles, std::unique_ptr<http::Connection>* outConnection,
                  std::unique_ptr<http::Request>* outRequest);

  // GET with credentials as asked; the body read in 4096-byte pieces, one character per byte.
  // E_FAIL, with an empty text, when the body cannot be read to its end or exceeds
  // kMaxTextAnswer.
  HRESULT getToString(OptionalText url, std::u16string& outText, bool useCredentials);

  // GET into filePath, of at most maxBytes bytes (E_TOO_LARGE as soon as the answer announces
  // more or the body grows beyond). viaTransport: through request() with credentials, for service answers,
  // which must be XML documents (E_FAIL as soon as the body shows it is not); otherwise through the
  // URL download service without credentials, for profile images. The file is deleted whenever the
  // result is a failure.
  HRESULT downloadToFile(OptionalText url, OptionalText filePath, bool viaTransport,
                         std::uint64_t maxBytes = kMaxFileAnswer);

  // The same for a service answer in JSON (a search), which must begin with "[" or "{".
  HRESULT downloadJsonToFile(std::u16string_view url, std::u16string_view filePath,
                             std::uint64_t maxBytes = kMaxFileAnswer);

  // The form a service answer must have.
  enum class AnswerForm { Xml, Json };

  std::optional<std::u16string> userName() const;
  std::optional<std::u16string> password() const;
  // 1 when the last request ended with HTTP status 401, otherwise 0.
  std::int32_t authenticationFailed() const { return authenticationFailed_.load(); }

 private:
  std::string pinnedCertificate(std::u16string_view scheme, std::u16string_view host) const;
  HRESULT ensureConnected(std::shared_ptr<http::Internet>& internet);
  HRESULT openAndSend(OptionalText url, OptionalText verb, bool useCredentials, bool send,
                      std::unique_ptr<http::Connection>& connection,
                      std::unique_ptr<http::Request>& request);
  HRESULT downloadThroughRequest(std::u16string_view url, std::u16string_view filePath,
                                 std::uint64_t maxBytes, AnswerForm form);

  const http::Timeouts timeouts_;
  mutable std::mutex mutex_;  // guards everything below but authenticationFailed_
  std::optional<std::u16string> userName_;
  std::optional<std::u16string> password_;
  std::shared_ptr<http::Internet> internet_;
  bool abandoned_ = false;  // the program is ending: no request goes out any more
  std::atomic<std::int32_t> authenticationFailed_{0};
};
