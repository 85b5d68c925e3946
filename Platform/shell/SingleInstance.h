// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One running instance per user. The first process holds a lock file and listens on a local socket
// beside it; a later process finds the lock taken, tells the first one why it was started (the user
// started it again, or the timed wake-up did) and ends.
//
// The lock decides who is first, never the socket file: a socket left behind by a crashed instance
// is replaced by the next process that gets the lock. Both files live in a folder that only the
// user can enter, and the first process also checks each caller's user id, so no other user can
// reach the running instance.
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "Platform/base/Result.h"

namespace shell {

// The user's private folder for the program's run-time files, created when missing:
// "$XDG_RUNTIME_DIR/Quorbit" when that variable names an absolute folder owned by the user and
// closed to everyone else, otherwise "/tmp/quorbit-<uid>". The folder is mode 0700 and owned by the
// user; an existing one that is anything else (another owner, open to others, a link) is refused.
// Empty when no such folder can be had.
std::string runtimeFolder();

// Why a later process was started.
enum class InstanceMessage {
  Activate,  // a start by the user: bring the running instance to the front
  Wake,      // a start by the timed wake-up: run the background check
};

class SingleInstance {
 public:
  // Called on the instance's listener thread once per message; it should hand the message on
  // (post it to a window) and return quickly, since the sender waits for it.
  using Receiver = std::function<void(InstanceMessage)>;

  // folder holds the lock and the socket (empty: runtimeFolder()); name is their common stem.
  explicit SingleInstance(std::string folder = {}, std::string name = "quorbit");
  // A first instance stops listening, removes its socket and only then lets go of the lock.
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Takes the lock or finds it taken. S_OK: otherRunning tells which; when it is false this
  // process is the first one and receiver gets the later processes' messages from now on.
  // E_FAIL when the folder, the lock or the socket cannot be set up; E_UNEXPECTED when called
  // twice.
  HRESULT claim(Receiver receiver, bool& otherRunning);

  // From a later process (after claim found another instance): delivers message and returns once
  // the first instance's receiver has taken it. E_FAIL when it cannot be reached within a few
  // seconds or answers falsely; E_ACCESSDENIED when the listener belongs to another user.
  HRESULT notifyFirst(InstanceMessage message);

  std::string socketPath() const;
  std::string lockPath() const;

 private:
  HRESULT listen();
  void serve();
  void answer(int connection);

  std::string folder_;
  std::string name_;
  int lockFd_ = -1;
  int listenFd_ = -1;
  int stopFds_[2] = {-1, -1};  // self-pipe that wakes the listener thread to stop
  bool claimed_ = false;
  bool first_ = false;
  Receiver receiver_;
  std::thread listener_;
};

}  // namespace shell
