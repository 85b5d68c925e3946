// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The requests to end the program that arrive as signals: SIGTERM (a logout, a shutdown, "kill"),
// SIGINT (Ctrl+C in the terminal that started it) and SIGHUP (that terminal closing). While an
// object of this class lives, each of them calls onRequest on a thread of its own instead of ending
// the process at once, so that the program can close as a normal close does: disarming its timed
// start and saving its settings. Destruction puts the default actions back.
#include <functional>
#include <thread>

#include "Platform/base/Result.h"

namespace shell {

class TerminationSignals {
 public:
  TerminationSignals() = default;
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // At most one object catches the signals at a time; E_FAIL for a second one or when the signals
  // cannot be caught (they then keep their default actions).
  HRESULT install(std::function<void()> onRequest);

 private:
  void serve();

  std::function<void()> onRequest_;
  int stopFds_[2] = {-1, -1};
  std::thread listener_;
  bool installed_ = false;
};

}  // namespace shell
