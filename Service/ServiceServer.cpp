#include "Service/ServiceServer.h"

#include <sodium.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "Service/AnswerWriter.h"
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
constexpr int64_t kMaxControlBytes = 1024 * 1024 * 1024;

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
  server_.set_pre_routing_handler(keepMultipartRaw);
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
  RouteTable routes(server_, store_, faults_, base_, dialect_, textLimit_);
  addReadRoutes(routes);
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
  // A body of any size (up to 1 GB) of fixed bytes, for download measurements; streamed, so that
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
