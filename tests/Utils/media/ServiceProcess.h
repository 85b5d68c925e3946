#pragma once
// The local service quorbit-service, started for one test on a free loopback port with a demo
// password of the test's choosing, and ended (by its process id) when the object goes.
#include <sys/types.h>

#include <string>

class ServiceProcess {
 public:
  // Starts QUORBIT_BIN_DIR/quorbit-service; running() is false when it is not built or did not
  // report its port.
  explicit ServiceProcess(const std::string& demoPassword);
  ~ServiceProcess();
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  bool running() const { return port_ > 0; }
  // "http://127.0.0.1:PORT/"
  std::u16string base() const;

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};
