// SPDX-License-Identifier: GPL-3.0-or-later
#include <signal.h>

#include <cstdio>
#include <thread>

#include "Service/ServiceServer.h"

using quorbit::service::ServiceOptions;
using quorbit::service::ServiceServer;

int main(int argc, char** argv) {
  ServiceOptions options;
  std::string error;
  if (!quorbit::service::parseServiceOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "quorbit-service: %s\n%s", error.c_str(),
                 quorbit::service::serviceUsage());
    return 2;
  }
  if (options.help) {
    std::fputs(quorbit::service::serviceUsage(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("quorbit-service %s\n", QUORBIT_VERSION);
    return 0;
  }

  // SIGINT and SIGTERM are taken by one thread that stops the server; the workers never see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  ServiceServer server;
  if (!server.start(options, error)) {
    std::fprintf(stderr, "quorbit-service: %s\n", error.c_str());
    return 1;
  }
  std::printf("listening 127.0.0.1:%d\n", server.port());
  std::fflush(stdout);

  std::thread waiter([&server, stopSignals] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
  });
  const bool served = server.run();
  // The serving ends as soon as stop() closes the listener, while the waiter may still be inside
  // stop(): it finishes before the server goes. When the serving ended by itself, a stop signal
  // of our own ends the waiter's wait.
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  return served ? 0 : 1;
}
