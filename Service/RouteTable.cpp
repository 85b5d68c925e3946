// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/RouteTable.h"

#include <chrono>
#include <thread>

#include "Service/AnswerWriter.h"

namespace quorbit::service {
namespace {

// Sends the head and half of the body, then ends the connection: the announced length is never
// reached.
void truncateBody(httplib::Response& res) {
  // Shared ownership keeps the text alive for the provider, which the server calls after this
  // function has returned.
  auto body = std::make_shared<std::string>(std::move(res.body));
  res.body.clear();
  std::string type = res.get_header_value("Content-Type");
  res.set_content_provider(body->size(), type.empty() ? "application/octet-stream" : type,
                           [body](size_t, size_t, httplib::DataSink& sink) {
                             // A 100-byte body is announced as 100 bytes but 50 are written;
                             // returning false then makes the server give up the answer.
                             if (body->size() > 1) sink.write(body->data(), body->size() / 2);
                             return false;
                           });
}

// A complete answer whose body stops half-way and ends in a broken tag.
void malformBody(httplib::Response& res) {
  res.body = res.body.substr(0, res.body.size() / 2) + "<<broken";
}

// The same well-formed answer, made 9 MiB larger by a comment after its XML declaration.
void oversizeBody(httplib::Response& res) {
  const std::size_t declarationEnd = res.body.rfind("?>", 64);
  const std::size_t at = declarationEnd == std::string::npos ? 0 : declarationEnd + 2;
  res.body.insert(at, "<!--" + std::string(9 * 1024 * 1024, ' ') + "-->");
}

// The kept answer of the request, or the handler's, kept when it succeeded. The version is taken
// before the handler reads, so an answer that a write overtook is never kept as current.
void answer(AnswerCache& answers, Store& store, Exchange& exchange,
            const RouteTable::Handler& handler) {
  const httplib::Request& req = exchange.request;
  httplib::Response& res = exchange.response;
  const std::string key =
      answers.key(req.method, req.target, req.get_header_value("Authorization"));
  const std::uint64_t version = store.dataVersion();
  if (auto kept = answers.find(key, version)) {
    res.status = kept->status;
    res.set_content(kept->body, kept->contentType);
    return;
  }
  handler(exchange);
  // Only a plain success is kept: its body and its one header, the content type. An answer with
  // more to it (a challenge, a redirect, a streamed body) is made afresh each time.
  if (res.status != 200 || res.content_provider_ || res.headers.size() != 1) return;
  answers.keep(key, version,
               {res.status, res.get_header_value("Content-Type"), res.body});
}

}  // namespace

RouteTable::RouteTable(LoopbackServer& server, Store& store, FaultTable& faults,
                       AnswerCache& answers, const std::string& base, Dialect dialect,
                       int textLimit)
    : server_(server),
      store_(store),
      faults_(faults),
      answers_(answers),
      base_(base),
      dialect_(dialect),
      textLimit_(textLimit) {}

std::string RouteTable::api(const std::string& path) const {
  // The prefix group does not capture, so a pattern's own groups keep their numbers with and
  // without "/1".
  return dialect_ == Dialect::Twitter2010 ? "(?:/1)?" + path : path;
}

httplib::Server::Handler RouteTable::wrap(Handler handler, bool cached) {
  // The table itself lives only while routes are added; the handlers keep what they use.
  Store* store = &store_;
  FaultTable* faults = &faults_;
  AnswerCache* answers = cached ? &answers_ : nullptr;
  const std::string* base = &base_;
  const LoopbackServer* server = &server_;
  const Dialect dialect = dialect_;
  return [store, faults, answers, base, server, dialect, handler](const httplib::Request& req,
                                                                  httplib::Response& res) {
    std::optional<Fault> fault = faults->find(req.path);
    Exchange exchange(req, res, *store, *base, dialect);
    if (fault && fault->kind == Fault::Kind::Drop) {
      LoopbackServer::dropCurrentConnection();
      return;
    }
    if (fault && fault->kind == Fault::Kind::Delay) {
      // In short steps, so that a stopping service does not wait out a long delay.
      auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(fault->value);
      while (std::chrono::steady_clock::now() < until && !server->stopping()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    if (fault && fault->kind == Fault::Kind::Status) {
      if (fault->value == 401) res.set_header("WWW-Authenticate", "Basic realm=\"Quorbit API\"");
      exchange.fail(fault->value, "Injected fault.");
      return;
    }
    if (answers) {
      answer(*answers, *store, exchange, handler);
    } else {
      handler(exchange);
    }
    if (fault && fault->kind == Fault::Kind::Done) {
      res.headers.clear();
      exchange.fail(fault->value, "Injected fault after the work was done.");
    }
    if (fault && fault->kind == Fault::Kind::Truncate) truncateBody(res);
    if (fault && fault->kind == Fault::Kind::Malformed) malformBody(res);
    if (fault && fault->kind == Fault::Kind::Oversize) oversizeBody(res);
  };
}

void RouteTable::get(const std::string& pattern, Handler handler) {
  server_.Get(pattern, wrap(std::move(handler)));
}

void RouteTable::read(const std::string& pattern, Handler handler) {
  server_.Get(pattern, wrap(std::move(handler), true));
}

void RouteTable::post(const std::string& pattern, Handler handler) {
  server_.Post(pattern, wrap(std::move(handler)));
}

void RouteTable::del(const std::string& pattern, Handler handler) {
  server_.Delete(pattern, wrap(std::move(handler)));
}

void RouteTable::write(const std::string& pattern, Handler handler) {
  post(pattern, std::move(handler));
  get(pattern, [](Exchange& ex) { ex.fail(400, "This method requires a POST."); });
}

void RouteTable::destroy(const std::string& pattern, Handler handler) {
  // Copied here because the next line moves the handler away.
  post(pattern, handler);
  del(pattern, std::move(handler));
  get(pattern, [](Exchange& ex) { ex.fail(400, "This method requires a POST or DELETE."); });
}

}  // namespace quorbit::service
