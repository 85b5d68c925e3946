#pragma once
// The local service quorbit-service, started for one test on a free port with a fresh in-memory
// database seeded with the demo data, and stopped when the object ends.
#include <sys/types.h>

#include <string>

namespace api_test {

class ServiceProcess {
 public:
  // The demo users' password for this run; the service takes it from its environment.
  static constexpr const char* kPassword = "utils-test-pass";

  ServiceProcess();
  ~ServiceProcess();
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  bool running() const { return port_ > 0; }
  // "http://127.0.0.1:<port>/".
  std::u16string base() const;

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace api_test
