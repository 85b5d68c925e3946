// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/ServiceServer.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "Service/AnswerWriter.h"
#include "Service/BrowseRoutes.h"
#include "Service/DemoData.h"
#include "Service/Exchange.h"
#include "Service/MediaRoutes.h"
#include "Service/OutsideRoutes.h"
#include "Service/ReadRoutes.h"
#include "Service/RouteTable.h"
#include "Service/ServiceDate.h"
#include "Service/WriteRoutes.h"

namespace quorbit::service {
namespace {

constexpr size_t kMaxRequestBody = 8 * 1024 * 1024;
// The most the byte endpoint gives (64 MB, as the README says).
constexpr int64_t kMaxControlBytes = 64 * 1024 * 1024;
constexpr std::string_view kControlPrefix = "/_control/";

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// "127.0.0.1", "[::1]" or "localhost", each alone or with ":PORT".
bool isLoopbackAuthority(std::string_view authority) {
  std::string_view host = authority;
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    host = authority.substr(0, close + 1);
  } else if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
  }
  std::string_view port = authority.substr(host.size());
  if (!port.empty()) {
    port.remove_prefix(1);  // the ":"
    if (authority[host.size()] != ':' || port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return false;
    }
  }
  return host == "127.0.0.1" || host == "[::1]" || equalsIgnoringCase(host, "localhost");
}

// "http://" or "https://" and a loopback authority, nothing after it.
bool isLoopbackOrigin(std::string_view origin) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (origin.size() > scheme.size() &&
        equalsIgnoringCase(origin.substr(0, scheme.size()), scheme)) {
      return isLoopbackAuthority(origin.substr(scheme.size()));
    }
  }
  return false;
}

// The control endpoints change what every client gets; a page in the user's browser must not
// reach them, neither under a name of its own that resolves to this machine (DNS rebinding: its
// Host header names it) nor from a page elsewhere (a cross-site request: its Origin header names
// that page). Scripts and tests send a loopback Host and no Origin.
bool mayControl(const httplib::Request& req) {
  if (!req.has_header("Host") || !isLoopbackAuthority(req.get_header_value("Host"))) return false;
  return !req.has_header("Origin") || isLoopbackOrigin(req.get_header_value("Origin"));
}

// Multipart bodies are read by the photo route itself: the server library's own reader refuses the
// form that clients send (a body that opens with CR LF before the first boundary). The original
// type moves to a header of its own before the library looks at it.
httplib::Server::HandlerResponse keepMultipartRaw(const httplib::Request& req, httplib::Response&) {
  std::string type = req.get_header_value("Content-Type");
  if (type.rfind("multipart/", 0) == 0) {
    auto& writable = const_cast<httplib::Request&>(req);
    writable.headers.erase("Content-Type");
    writable.set_header("Content-Type", "application/octet-stream");
    writable.set_header(kOriginalContentType, type);
  }
  return httplib::Server::HandlerResponse::Unhandled;
}

}  // namespace

ServiceServer::ServiceServer() {
  server_.set_payload_max_length(kMaxRequestBody);
  server_.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    if (std::string_view(req.path).substr(0, kControlPrefix.size()) == kControlPrefix &&
        !mayControl(req)) {
      res.status = 403;
      res.set_content(
          "the control endpoints answer requests from this machine's own address only\n",
          "text/plain");
      return httplib::Server::HandlerResponse::Handled;
    }
    return keepMultipartRaw(req, res);
  });
  // Address reuse only: the library's default also shares the port (SO_REUSEPORT), which would let
  // a second service start on a busy port and take half of its connections.
  server_.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // Paths that no route answers get the service's own error form.
  server_.set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
        if (!res.body.empty() || res.content_provider_) {
          return httplib::Server::HandlerResponse::Unhandled;
        }
        const char* message = res.status == 404   ? "Not found"
                              : res.status == 413 ? "Request too large"
                              : res.status < 500  ? "Bad request"
                                                  : "Internal error";
        res.set_content(AnswerWriter::error(message, req.target), kXmlType);
        return httplib::Server::HandlerResponse::Handled;
      }));
  server_.set_exception_handler(
      [](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content(AnswerWriter::error("Internal error", req.target), kXmlType);
      });
}

ServiceServer::~ServiceServer() { stop(); }

bool ServiceServer::start(const ServiceOptions& options, std::string& error) {
  if (sodium_init() < 0) {
    error = "libsodium cannot start";
    return false;
  }
  for (const std::string& entry : options.faults) {
    if (!faults_.parseAndSet(entry, error)) return false;
  }
  int bound = options.port == 0
                  ? server_.bind_to_any_port("127.0.0.1")
                  : (server_.bind_to_port("127.0.0.1", options.port) ? options.port : -1);
  if (bound <= 0) {
    error = "cannot listen on 127.0.0.1:" + std::to_string(options.port);
    return false;
  }
  port_ = bound;
  server_.raiseBacklog();
  dialect_ = options.dialect;
  textLimit_ = textLimitOf(options);
  base_ = "http://127.0.0.1:" + std::to_string(port_) + "/";

  std::string path = options.database.empty() ? ":memory:" : options.database;
  if (!store_.open(path, error)) return false;
  if (options.seed && !store_.reset()) {
    error = "cannot clear the database";
    return false;
  }
  if (store_.isEmpty()) {
    const char* password = std::getenv("QUORBIT_DEMO_PASSWORD");
    if (!seedDemoData(store_, base_, password ? password : "", nowSeconds(), options.statuses,
                      options.readers)) {
      error = "cannot seed the demo data";
      return false;
    }
  }
  addRoutes();
  addControlRoutes();
  return true;
}

void ServiceServer::addRoutes() {
  RouteTable routes(server_, store_, faults_, answers_, base_, dialect_, textLimit_);
  addReadRoutes(routes);
  if (dialect_ == Dialect::GnuSocial) addBrowseRoutes(routes);
  addWriteRoutes(routes);
  addMediaRoutes(routes, pictures_);
  addOutsideRoutes(routes);
}

void ServiceServer::addControlRoutes() {
  // Loopback-only test controls; not subject to faults themselves.
  server_.Post("/_control/fault", [this](const httplib::Request& req, httplib::Response& res) {
    std::string error;
    if (!faults_.set(req.get_param_value("path"), req.get_param_value("kind"), error)) {
      res.status = 400;
      res.set_content(error + "\n", "text/plain");
      return;
    }
    res.set_content("ok\n", "text/plain");
  });
  server_.Post("/_control/faults/clear", [this](const httplib::Request&, httplib::Response& res) {
    faults_.clear();
    res.set_content("ok\n", "text/plain");
  });
  server_.Get("/_control/connections", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::to_string(server_.acceptedConnections()) + "\n", "text/plain");
  });
  // A body of any size up to 64 MB of fixed bytes, for download measurements; streamed, so that
  // the service's memory stays flat whatever the size.
  server_.Get("/_control/bytes", [](const httplib::Request& req, httplib::Response& res) {
    auto size = parseId(req.get_param_value("size"));
    if (!size || *size > kMaxControlBytes) {
      res.status = 400;
      res.set_content("size must be 0 to " + std::to_string(kMaxControlBytes) + "\n", "text/plain");
      return;
    }
    auto pattern = std::make_shared<std::string>(64 * 26 * 40, '\0');
    for (size_t i = 0; i < pattern->size(); ++i) (*pattern)[i] = static_cast<char>('a' + i % 26);
    res.set_content_provider(static_cast<size_t>(*size), "application/octet-stream",
                             [pattern](size_t offset, size_t length, httplib::DataSink& sink) {
                               const size_t start =
                                   offset % 26;  // the pattern repeats every 26 bytes
                               const size_t piece = std::min(length, pattern->size() - start);
                               return sink.write(pattern->data() + start, piece);
                             });
  });
  server_.Post("/_control/connections/reset",
               [this](const httplib::Request&, httplib::Response& res) {
                 server_.resetConnectionCount();
                 res.set_content("ok\n", "text/plain");
               });
}

bool ServiceServer::run() { return server_.listen_after_bind(); }

void ServiceServer::stop() { server_.shutdown(); }

}  // namespace quorbit::service
