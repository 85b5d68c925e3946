// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/Utils/api/RecordingServer.h"

#include <gtest/gtest.h>

namespace api_test {

RecordingServer::RecordingServer() {
  auto record = [this](const httplib::Request& request, httplib::Response& response) {
    RecordedRequest r;
    r.method = request.method;
    r.target = request.target;
    r.params.insert(request.params.begin(), request.params.end());
    r.authorization = request.get_header_value("Authorization");
    std::function<void()> probe;
    {
      std::lock_guard<std::mutex> guard(mutex_);
      // Copied under the lock but called without it: the mutex is not recursive, so a probe
      // calling answer() or requests() would otherwise block forever.
      probe = probe_;
    }
    if (probe) probe();
    // Locked again only after the probe, so an answer() made by the probe already shapes this
    // reply.
    std::lock_guard<std::mutex> guard(mutex_);
    requests_.push_back(std::move(r));
    response.status = status_;
    response.set_content(body_, "text/xml");
  };
  server_.server().Get(".*", record);
  server_.server().Post(".*", record);
  server_.server().Delete(".*", record);
  server_.start();
}

void RecordingServer::answer(int status, std::string body) {
  std::lock_guard<std::mutex> guard(mutex_);
  status_ = status;
  body_ = std::move(body);
}

void RecordingServer::duringRequest(std::function<void()> probe) {
  std::lock_guard<std::mutex> guard(mutex_);
  probe_ = std::move(probe);
}

std::vector<RecordedRequest> RecordingServer::requests() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return requests_;
}

RecordedRequest RecordingServer::only() const {
  const std::vector<RecordedRequest> all = requests();
  EXPECT_EQ(all.size(), 1u);
  return all.empty() ? RecordedRequest{} : all.back();
}

std::u16string RecordingServer::base(std::string_view path) const {
  return server_.url16("/" + std::string(path));
}

}  // namespace api_test
