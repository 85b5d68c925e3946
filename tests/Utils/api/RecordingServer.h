// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A loopback HTTP server that records every request it gets (verb, request target as it came on
// the request line, decoded query parameters, whether credentials came along) and answers each
// with the status and body the test sets.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/TestServer.h"

namespace api_test {

struct RecordedRequest {
  std::string method;
  std::string target;  // path and query, byte for byte
  std::multimap<std::string, std::string> params;
  std::string authorization;  // the Authorization header, empty when none came
};

class RecordingServer {
 public:
  RecordingServer();

  void answer(int status, std::string body = {});
  // Called on the server's thread while each request is being answered (null: nothing).
  void duringRequest(std::function<void()> probe);
  std::vector<RecordedRequest> requests() const;
  // The one request received; fails the test when there was not exactly one.
  RecordedRequest only() const;
  // "http://127.0.0.1:<port>/" followed by path.
  std::u16string base(std::string_view path = {}) const;

 private:
  testing_support::TestServer server_;
  mutable std::mutex mutex_;
  int status_ = 200;
  std::string body_;
  std::function<void()> probe_;
  std::vector<RecordedRequest> requests_;
};

}  // namespace api_test
