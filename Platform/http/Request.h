// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A request handle opened on a connection. It is sent once, with its header lines and body; then
// its status code is read and its body pulled in pieces as the reader asks for them. The body
// streams: between the network and the reader at most kBufferLimit bytes are held, and the
// transfer waits while that much is unread. Closing or destroying the handle ends the transfer;
// a connection whose body was read to the end stays open for the next request to its server.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/base/Result.h"
#include "Platform/http/CertificateFailure.h"
#include "Platform/http/Connection.h"

namespace http {

class Request {
 public:
  enum class Redirects {
    Refuse,  // a redirect is an answer like any other (the service's requests)
    Follow,  // followed over http and https, at most 5 times; never with credentials
  };

  // libcurl hands the body over in pieces of up to kTransferPiece bytes; the buffer holds two
  // of them and a reader's chunk, so a reader of 64 KiB pieces keeps the transfer flowing.
  static constexpr std::size_t kTransferPiece = 96 * 1024;
  static constexpr std::size_t kBufferLimit = 256 * 1024;

  // Null for a verb that is not a plain upper-case word, a path that does not start with "/" or
  // holds white space or control characters, or when no transfer can be made. Characters outside
  // ASCII in the path are sent percent-encoded as UTF-8.
  static std::unique_ptr<Request> open(const Connection& connection, std::u16string_view verb,
                                       std::u16string_view path,
                                       Redirects redirects = Redirects::Refuse);
  ~Request();
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;

  // Sends the request and waits for the answer's status line and headers. headers: header lines
  // separated by CR LF, each "Name:value" in 8-bit characters. The body pieces are sent one after
  // the other and are needed only during the call. E_INVALIDARG for a malformed header line or a
  // body on GET or HEAD; E_FAIL when the request was already sent or no answer came (no
  // connection, time-out, the server closed the connection).
  HRESULT send(std::u16string_view headers, std::initializer_list<std::string_view> body = {});

  // The status code of the answer as decimal text ("200"); E_FAIL before an answer.
  HRESULT statusCode(std::u16string& code) const;

  // The body's length as the answer's head announces it (Content-Length); nothing before an
  // answer or when the head names none (chunked or ended by the connection's close).
  std::optional<std::uint64_t> contentLength() const;

  // Up to capacity bytes of the body. S_OK with 0 bytes at its end; E_FAIL when the body cannot
  // be read to its end (the connection dropped, fewer bytes came than announced, time-out) once
  // the bytes that did arrive have been read. E_INVALIDARG without room for a byte.
  HRESULT read(char* buffer, std::size_t capacity, std::size_t& bytesRead);

  // The server's certificate that the handshake refused; none when there was none to refuse
  // (plain http, no connection at all, or a certificate that held).
  std::optional<CertificateFailure> certificateFailure() const;

  void close();

 private:
  struct State;
  explicit Request(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace http
