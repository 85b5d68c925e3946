// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/Exchange.h"

#include "Service/AnswerWriter.h"
#include "Service/BasicAuth.h"

namespace quorbit::service {
namespace {

constexpr int kMaxCount = 200;

// Ids of the since_id form: decimal digits. Longer than any id the service hands out means that
// nothing is newer.
int64_t parseBound(const std::string& text, int64_t whenMissing) {
  // Text that is empty or not all digits counts as missing, while digits that parseId refuses,
  // such as twenty nines, become the largest id.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
    return whenMissing;
  }
  if (auto id = parseId(text)) return *id;
  return INT64_MAX;
}

}  // namespace

std::optional<int64_t> parseId(const std::string& text) {
  if (text.empty() || text.size() > 19) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    int digit = c - '0';
    // Tested before multiplying, as signed overflow is undefined. With 922337203685477580 read so
    // far, a final 7 still fits and an 8 is refused.
    if (value > (INT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

Exchange::Exchange(const httplib::Request& request, httplib::Response& response, Store& store,
                   const std::string& base, Dialect dialect)
    : request(request), response(response), store(store), base(base), dialect(dialect) {}

std::optional<int64_t> Exchange::signIn() {
  if (auto credentials = parseBasicAuthorization(request.get_header_value("Authorization"))) {
    if (auto id = store.authenticate(credentials->user, credentials->password)) return id;
  }
  response.set_header("WWW-Authenticate", "Basic realm=\"Quorbit API\"");
  fail(401, "Could not authenticate you.");
  return std::nullopt;
}

void Exchange::xml(int status, std::string body) {
  response.status = status;
  response.set_content(std::move(body), kXmlType);
}

void Exchange::fail(int status, const std::string& message) {
  xml(status, AnswerWriter::error(message, request.target));
}

void Exchange::redirect(int status, const std::string& location) {
  response.status = status;
  response.set_header("Location", location);
  response.set_content("<a href=\"" + XmlWriter::escape(location) + "\">moved here</a>",
                       "text/html; charset=utf-8");
}

std::string Exchange::param(const char* name) const { return request.get_param_value(name); }

bool Exchange::hasParam(const char* name) const { return request.has_param(name); }

std::string Exchange::match(size_t index) const {
  return index < request.matches.size() ? request.matches[index].str() : std::string();
}

TimelineQuery Exchange::timelineQuery() const {
  TimelineQuery q;
  // A count that is no positive number gives the default; a large one the service's maximum.
  std::string count = param("count");
  // "-5", "abc" and "0" leave the query's default count, "50" gives 50, and "500" or a number too
  // long for parseId gives 200.
  if (!count.empty() && count.find_first_not_of("0123456789") == std::string::npos) {
    auto value = parseId(count);
    if (!value || *value > kMaxCount) {
      q.count = kMaxCount;
    } else if (*value > 0) {
      q.count = static_cast<int>(*value);
    }
  }
  q.sinceId = parseBound(param("since_id"), 0);
  // maxId stays untouched without the parameter; a malformed value sets it to the largest id,
  // which excludes nothing.
  if (hasParam("max_id")) {
    int64_t max = parseBound(param("max_id"), INT64_MAX);
    q.maxId = max;
  }
  return q;
}

// The first parameter present decides, even if it finds nobody. An empty result with named set
// means the request named an unknown user. For "id" a screen name goes before a number, so an
// account whose name is all digits hides the account with that id.
std::optional<User> Exchange::namedUser(int64_t viewer, bool& named) {
  named = true;
  if (hasParam("screen_name")) return store.userByName(param("screen_name"), viewer);
  if (hasParam("user_id")) {
    auto id = parseId(param("user_id"));
    return id ? store.userById(*id, viewer) : std::nullopt;
  }
  if (hasParam("id")) {
    std::string id = param("id");
    if (auto byName = store.userByName(id, viewer)) return byName;
    auto number = parseId(id);
    return number ? store.userById(*number, viewer) : std::nullopt;
  }
  named = false;
  return store.userById(viewer, viewer);
}

}  // namespace quorbit::service
