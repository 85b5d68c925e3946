// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/shell/SingleInstance.h"
#include "tests/Platform/shell/instance/ShellTestFolder.h"

namespace {

using shell::InstanceMessage;
using shell::SingleInstance;

// Messages a first instance received, in order.
class Inbox {
 public:
  SingleInstance::Receiver receiver() {
    // The receiver keeps a pointer to this inbox, so the inbox must outlive the instance; the
    // tests declare it first for that reason. It runs while the test thread is blocked waiting for
    // the answer, thus on another thread, hence the mutex.
    return [this](InstanceMessage message) {
      std::lock_guard<std::mutex> guard(mutex_);
      messages_.push_back(message);
    };
  }
  std::vector<InstanceMessage> messages() {
    std::lock_guard<std::mutex> guard(mutex_);
    return messages_;
  }

 private:
  std::mutex mutex_;
  std::vector<InstanceMessage> messages_;
};

sockaddr_un addressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The structure starts zeroed and its last byte is never written, so the path stays terminated.
  // A path must fit into sun_path, or it would be cut to a different name.
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  return address;
}

// Sends raw bytes as a caller would and gives back what the first instance answered.
std::string exchange(const std::string& socketPath, const std::string& line) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = addressOf(socketPath);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    close(fd);
    // Kept apart from the empty string, so a test can tell that nobody listens from a listener
    // that hung up without answering.
    return "unreachable";
  }
  (void)!send(fd, line.data(), line.size(), MSG_NOSIGNAL);
  // Ends the sending side only: the listener sees the end of input even after a line without a
  // newline, while the answer can still come back.
  shutdown(fd, SHUT_WR);
  char buffer[32] = {};
  ssize_t count = read(fd, buffer, sizeof(buffer) - 1);
  close(fd);
  return count > 0 ? std::string(buffer, static_cast<std::size_t>(count)) : std::string();
}

TEST(SingleInstance, LaterStartsHandTheirReasonToTheFirstInOrder) {
  ShellTestFolder folder;
  Inbox inbox;
  SingleInstance first(folder.path());
  // Starts as the opposite of what is expected, so the check fails if claim leaves it untouched.
  bool otherRunning = true;
  ASSERT_EQ(first.claim(inbox.receiver(), otherRunning), S_OK);
  EXPECT_FALSE(otherRunning);

  for (InstanceMessage message : {InstanceMessage::Activate, InstanceMessage::Wake}) {
    // All instances live in this process, so the claim has to hold between two objects and not
    // just between two processes.
    SingleInstance later(folder.path());
    ASSERT_EQ(later.claim(nullptr, otherRunning), S_OK);
    EXPECT_TRUE(otherRunning);
    // The answer comes only after the receiver has run, so the message is there at once.
    EXPECT_EQ(later.notifyFirst(message), S_OK);
  }
  EXPECT_EQ(inbox.messages(),
            (std::vector<InstanceMessage>{InstanceMessage::Activate, InstanceMessage::Wake}));
}

TEST(SingleInstance, LeftoversOfACrashedInstanceDoNotStopTheNextStart) {
  ShellTestFolder folder;
  {
    // A crash leaves the lock file and a socket file that nobody listens on.
    SingleInstance names(folder.path());
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    // This instance never claims; it only tells where the files belong.
    sockaddr_un address = addressOf(names.socketPath());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // Closing the descriptor does not remove the file that bind created, and a plain bind to the
    // same path would then fail with "address in use".
    close(fd);
    std::FILE* lock = std::fopen(names.lockPath().c_str(), "w");
    std::fclose(lock);
  }
  Inbox inbox;
  bool otherRunning = true;
  {
    SingleInstance next(folder.path());
    ASSERT_EQ(next.claim(inbox.receiver(), otherRunning), S_OK);
    EXPECT_FALSE(otherRunning);
    SingleInstance later(folder.path());
    ASSERT_EQ(later.claim(nullptr, otherRunning), S_OK);
    EXPECT_TRUE(otherRunning);
    EXPECT_EQ(later.notifyFirst(InstanceMessage::Wake), S_OK);
  }
  EXPECT_EQ(inbox.messages().size(), 1u);
  // Once the first has ended, the next start is the first again, and finds nobody to notify.
  SingleInstance after(folder.path());
  ASSERT_EQ(after.claim(nullptr, otherRunning), S_OK);
  EXPECT_FALSE(otherRunning);
  // Used for its path only. The answer comes from the instance above, which shows that a null
  // receiver does not keep a message from being acknowledged.
  SingleInstance stray(folder.path());
  EXPECT_EQ(exchange(stray.socketPath(), "wake\n"), "ok\n");
}

TEST(SingleInstance, LinesThatAreNoMessageAreIgnoredAndTheListenerGoesOn) {
  ShellTestFolder folder;
  Inbox inbox;
  SingleInstance first(folder.path());
  bool otherRunning = false;
  ASSERT_EQ(first.claim(inbox.receiver(), otherRunning), S_OK);
  // In turn: wrong case, no newline, two messages at once, a longer line that starts with a known
  // word, and nothing at all. The expected empty answer also proves that the listener was reached,
  // as a failed connection would give "unreachable".
  for (const char* line :
       {"Wake\n", "wake", "wake\nwake\n", "activate-everything-now-please\n", ""}) {
    EXPECT_EQ(exchange(first.socketPath(), line), "") << line;
  }
  EXPECT_TRUE(inbox.messages().empty());
  EXPECT_EQ(exchange(first.socketPath(), "activate\n"), "ok\n");
  EXPECT_EQ(inbox.messages().size(), 1u);
}

TEST(SingleInstance, EndsPromptlyWhileACallerSaysNothing) {
  ShellTestFolder folder;
  auto first = std::make_unique<SingleInstance>(folder.path());
  bool otherRunning = false;
  ASSERT_EQ(first->claim(nullptr, otherRunning), S_OK);
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = addressOf(first->socketPath());
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the listener is reading it now
  const auto asked = std::chrono::steady_clock::now();
  // The caller is still connected and has neither sent nor shut down anything. Its descriptor is
  // closed only after the measurement, so the destructor itself must get the listener out of its
  // wait.
  first.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(500));
  close(fd);
}

TEST(SingleInstance, AnotherUserIsRefusedEvenWhenTheFolderLetsThemIn) {
  if (getuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  ShellTestFolder folder;
  Inbox inbox;
  SingleInstance first(folder.path());
  bool otherRunning = false;
  ASSERT_EQ(first.claim(inbox.receiver(), otherRunning), S_OK);
  // Open the way on purpose, so that only the check of the caller's user id stands in between.
  ASSERT_EQ(chmod(folder.path().c_str(), 0711), 0);
  ASSERT_EQ(chmod(first.socketPath().c_str(), 0777), 0);
  const std::string path = first.socketPath();
  // Built before the fork, because the child of a process with several threads must not allocate
  // memory.
  sockaddr_un address = addressOf(path);

  pid_t child = fork();
  // The group id changes first: once the user id is no longer root's, the process may not change
  // its group.
  if (child == 0) {
    // Only async-signal-safe calls in the child; raw system calls for the ids.
    if (syscall(SYS_setgid, 65534) != 0 || syscall(SYS_setuid, 65534) != 0) _exit(3);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) _exit(2);
    // The first instance may hang up before the line is out; that must not kill the child.
    (void)!send(fd, "wake\n", 5, MSG_NOSIGNAL);
    char answer[4];
    // An end of input and a read error both count as refused; only received bytes give 1.
    _exit(read(fd, answer, sizeof(answer)) > 0 ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered, 2: could not connect, 3: no id change";
  EXPECT_TRUE(inbox.messages().empty());
}

TEST(RuntimeFolder, OnlyAPrivateRuntimeFolderIsUsed) {
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  // Copied, because the setenv calls below may invalidate the pointer that getenv returned.
  const std::string savedValue = saved ? saved : "";
  ShellTestFolder runtime;
  const std::string fallback = "/tmp/quorbit-" + std::to_string(getuid());
  struct Case {
    mode_t mode;
    std::string expected;
  };
  // Mode 0700 is accepted and gives the Quorbit folder inside it; 0755 lets others read, so the
  // folder under /tmp named after the user id is expected instead.
  for (const Case& c : {Case{0700, runtime.path() + "/Quorbit"}, Case{0755, fallback}}) {
    chmod(runtime.path().c_str(), c.mode);
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    const std::string folder = shell::runtimeFolder();
    EXPECT_EQ(folder, c.expected);
    struct stat info {};
    // lstat does not follow a link, so the mode and owner checked are those of the path itself.
    ASSERT_EQ(lstat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, getuid());
  }
  if (saved) {
    ::setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
  } else {
    ::unsetenv("XDG_RUNTIME_DIR");
  }
}

}  // namespace
