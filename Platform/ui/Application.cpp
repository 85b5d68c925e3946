// SPDX-License-Identifier: GPL-3.0-or-later
// The application object, the user-interface thread and the queue of calls that other threads hand
// to it. The queue is guarded by a standard mutex and the wake-up is a write to an event file
// descriptor that the user-interface thread watches, so no thread but that one touches Qt's
// objects, and the thread sanitizer sees every hand-over.
#include <sys/eventfd.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/base/Log.h"
#include "Platform/ui/Accessible.h"
#include "Platform/ui/LayerState.h"
#include "Platform/ui/WindowRecord.h"

namespace ui::detail {

struct Task {
  std::function<void()> work;
  std::mutex mutex;
  std::condition_variable doneSignal;
  bool done = false;
  bool ran = false;
};

// One per process, on the user-interface thread; every copy of the layer hands its work to it.
class Dispatcher : public QObject {
 public:
  // False when no wake-up channel could be made.
  bool open() {
    wakeUp_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeUp_ < 0) return false;
    auto* notifier = new QSocketNotifier(wakeUp_, QSocketNotifier::Read, this);
    QObject::connect(notifier, &QSocketNotifier::activated, this, [this] {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t got = read(wakeUp_, &count, sizeof count);
      drain();
    });
    return true;
  }

  bool enqueue(const std::shared_ptr<Task>& task) {
    {
      std::lock_guard lock(mutex_);
      if (closed_) return false;
      queue_.push_back(task);
    }
    arrived_.notify_all();
    signal();
    return true;
  }

  // Sleeps until a call is queued (one may be already) or the dispatcher closes; false once it has
  // closed.
  bool waitForCalls() {
    std::unique_lock lock(mutex_);
    arrived_.wait(lock, [this] { return closed_ || !queue_.empty(); });
    return !closed_;
  }

  // Runs what is queued; tasks queued by a task run in this call too.
  void drain() {
    for (;;) {
      std::shared_ptr<Task> task;
      bool more = false;
      {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return;
        task = std::move(queue_.front());
        queue_.pop_front();
        more = !queue_.empty();
      }
      // The wake-up for the tasks behind this one has been read already; should this task run a
      // nested event loop (a modal dialog, a message box), that loop is woken for them again
      // instead of leaving their threads waiting until the task returns.
      if (more) signal();
      task->work();
      finish(*task, true);
    }
  }

  // Releases every waiting thread; nothing runs any more.
  void close() {
    std::deque<std::shared_ptr<Task>> left;
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
      left.swap(queue_);
    }
    arrived_.notify_all();
    for (auto& task : left) finish(*task, false);
  }

 private:
  void signal() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t put = write(wakeUp_, &one, sizeof one);
  }

  static void finish(Task& task, bool ran) {
    std::lock_guard lock(task.mutex);
    task.ran = ran;
    task.done = true;
    task.doneSignal.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable arrived_;  // a call was queued, or the dispatcher closed
  std::deque<std::shared_ptr<Task>> queue_;
  bool closed_ = false;
  int wakeUp_ = -1;
};

}  // namespace ui::detail

namespace ui {
namespace {

std::vector<std::string>& toolkitArguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

// Qt's own messages join the program's log, one line each under "qt". Its warnings are mostly
// about how a platform plugin works (the off-screen one warns on every dialog), so they join its
// debug and info messages when verbose logging is on; critical and fatal ones always show.
void logToolkitMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  const std::string text = message.toStdString();
  if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) {
    logging::detail("qt", text);
  } else {
    logging::warn("qt", text);
  }
}

using detail::Dispatcher;
using detail::LayerState;
using detail::Task;

constexpr char kStateProperty[] = "quorbitWindowLayer";

// This copy's view of the process-wide state.
std::atomic<bool> ready{false};
std::atomic<std::thread::id> uiThread{};
Dispatcher* dispatcher = nullptr;
LayerState* state = nullptr;

bool hasDisplay() {
  return std::getenv("QT_QPA_PLATFORM") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// Sets the layer up on the application object's thread, which is the user-interface thread.
bool setUpOnApplicationThread() {
  QCoreApplication* application = QCoreApplication::instance();
  const QVariant existing = application->property(kStateProperty);
  if (existing.isValid()) {
    state = static_cast<LayerState*>(existing.value<void*>());
  } else {
    auto fresh = std::make_unique<LayerState>();
    fresh->uiThread = std::this_thread::get_id();
    fresh->dispatcher = new Dispatcher;
    if (!fresh->dispatcher->open()) {
      delete fresh->dispatcher;
      return false;
    }
    Dispatcher* made = fresh->dispatcher;
    QObject::connect(application, &QObject::destroyed, [made] { made->close(); });
    state = fresh.release();
    application->setProperty(kStateProperty, QVariant::fromValue(static_cast<void*>(state)));
    QApplication::setQuitOnLastWindowClosed(false);
    detail::followDpiOverride();
    detail::routeMenuKeyToSoftKeys(*application);
    detail::installKeyGuard(*application);
  }
  detail::installAccessibility();
  dispatcher = state->dispatcher;
  uiThread.store(state->uiThread);
  QObject::connect(application, &QObject::destroyed, [] { ready.store(false); });
  return true;
}

}  // namespace

void setToolkitArguments(std::vector<std::string> arguments) {
  toolkitArguments() = std::move(arguments);
}

bool initialize() {
  static std::mutex settingUp;
  if (ready.load()) return true;
  std::lock_guard lock(settingUp);
  if (ready.load()) return true;
  if (!QCoreApplication::instance()) {
    // Without a display the layer still works, off the screen (the scripted tour and tools).
    if (!hasDisplay()) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qInstallMessageHandler(logToolkitMessage);
    // The application keeps the arguments for its whole life.
    static std::vector<std::string> words;
    static std::vector<char*> argv;
    static int argc = 0;
    words.clear();
    words.push_back("Quorbit");
    words.insert(words.end(), toolkitArguments().begin(), toolkitArguments().end());
    argv.clear();
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    argc = static_cast<int>(words.size());
    new QApplication(argc, argv.data());
  }
  QCoreApplication* application = QCoreApplication::instance();
  if (!qobject_cast<QApplication*>(application)) return false;
  bool ok = false;
  // A copy of the layer that starts on a worker (the library's, whose first call may come from
  // one) still belongs to the thread that runs the application. Usually another copy has set the
  // state up already, and the worker only adopts it; the worker was started after that set-up.
  if (application->thread() == QThread::currentThread()) {
    ok = setUpOnApplicationThread();
  } else if (const QVariant existing = application->property(kStateProperty); existing.isValid()) {
    state = static_cast<LayerState*>(existing.value<void*>());
    dispatcher = state->dispatcher;
    uiThread.store(state->uiThread);
    // This copy's controls are told to a screen reader by this copy's factory. The call goes
    // through the layer's own queue, whose lock the thread checker sees (Qt's is not built with
    // it).
    auto task = std::make_shared<Task>();
    task->work = [] { detail::installAccessibility(); };
    dispatcher->enqueue(task);
    ok = true;
  } else {
    QMetaObject::invokeMethod(
        application, [&ok] { ok = setUpOnApplicationThread(); }, Qt::BlockingQueuedConnection);
  }
  ready.store(ok);
  return ok;
}

bool isUiThread() { return ready.load() && uiThread.load() == std::this_thread::get_id(); }

int runMessageLoop() {
  if (!initialize()) return 0;
  return QApplication::exec();
}

namespace detail {
// Calls handed over while the user-interface thread is already inside one of them (a test's
// script or a wait that pumps messages runs inside such a call) are not woken by the event file
// descriptor again until the outer call returns, so whoever pumps messages runs them too.
void drainPendingCalls() {
  if (isUiThread() && dispatcher) dispatcher->drain();
}
}  // namespace detail

void pumpMessages() {
  if (!isUiThread()) return;
  detail::drainPendingCalls();
  QApplication::processEvents();
}

bool pumpMessagesUntil(const std::function<bool()>& done) {
  if (!isUiThread()) return false;
  for (;;) {
    pumpMessages();
    if (done()) return true;
    // Every other thread's call wakes this; so does the empty call a thread hands over once it
    // has made done() true.
    if (!dispatcher->waitForCalls()) return done();
  }
}

void postQuitMessage(int exitCode) {
  postToUiThread([exitCode] { QCoreApplication::exit(exitCode); });
}

bool runOnUiThread(const std::function<void()>& work) {
  if (!ready.load() && !initialize()) return false;
  if (isUiThread()) {
    work();
    return true;
  }
  auto task = std::make_shared<Task>();
  task->work = work;
  if (!dispatcher->enqueue(task)) return false;
  std::unique_lock lock(task->mutex);
  task->doneSignal.wait(lock, [&] { return task->done; });
  return task->ran;
}

bool postToUiThread(std::function<void()> work) {
  if (!ready.load() && !initialize()) return false;
  auto task = std::make_shared<Task>();
  task->work = std::move(work);
  return dispatcher->enqueue(task);
}

}  // namespace ui

namespace ui::detail {
LayerState& layer() { return *state; }
}  // namespace ui::detail
