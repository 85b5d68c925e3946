// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <httplib.h>

#include <cstdint>
#include <optional>
#include <string>

#include "Service/Records.h"
#include "Service/ServiceOptions.h"
#include "Service/Store.h"

namespace quorbit::service {

inline constexpr const char* kXmlType = "application/xml; charset=utf-8";

// One request and its answer, with the helpers every route needs: sign-in by Basic credentials,
// parameters, and the XML and error answers.
class Exchange {
 public:
  Exchange(const httplib::Request& request, httplib::Response& response, Store& store,
           const std::string& base, Dialect dialect = Dialect::Twitter2010);

  // The signed-in user's id; on a missing or wrong password the 401 answer is already written.
  std::optional<int64_t> signIn();

  void xml(int status, std::string body);
  // The error answer <hash> with the request it refers to.
  void fail(int status, const std::string& message);
  void redirect(int status, const std::string& location);

  std::string param(const char* name) const;
  bool hasParam(const char* name) const;
  // The path's regular-expression group `index`.
  std::string match(size_t index) const;
  TimelineQuery timelineQuery() const;
  // The user named by screen_name, user_id or id; `viewer` if none of them is given.
  std::optional<User> namedUser(int64_t viewer, bool& named);

  const httplib::Request& request;
  httplib::Response& response;
  Store& store;
  const std::string& base;
  const Dialect dialect;  // the server this service answers like
};

// A decimal id of at most 19 digits that fits 64 bits.
std::optional<int64_t> parseId(const std::string& text);

}  // namespace quorbit::service
