// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The avatar worker of a list: after each load it walks the list's rows once on a thread of its
// own, fetches every missing profile image and has each row whose image arrived redrawn.
//
// The rows' records are shared with the list and its store, so a record stays alive while the
// worker fetches for it even when a refresh replaces it meanwhile. A download can take as long as
// the transport's time-outs allow; stopping therefore never waits for one: the run is told to
// stop, touches the rows no more once its current download ends, and ends by itself.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/base/Result.h"

class UserItem;

// A row whose picture has arrived, with the user it showed when the walk began.
struct ArrivedRow {
  std::size_t row = 0;
  std::shared_ptr<UserItem> user;
};

// What the worker needs of a list; called on the worker's thread (users also by start, on the
// caller's). Each call is one hand-over to the user-interface thread through the implementation,
// which must stay callable until the run ends (a list that is gone answers no rows and redraws
// nothing). A load that changes the rows starts the worker over, so one list of the rows serves
// a walk; a row that shows another user by the time it is redrawn is left alone.
class AvatarRows {
 public:
  virtual ~AvatarRows() = default;
  // The users of the rows, in row order (null where a row's record cannot be had).
  virtual std::vector<std::shared_ptr<UserItem>> users() = 0;
  // Redraws the rows whose pictures have arrived.
  virtual void redrawRows(const std::vector<ArrivedRow>& rows) = 0;
  // Paints the redrawn rows at once.
  virtual void paintNow() = 0;
};

class AvatarWorker {
 public:
  using Fetch = std::function<HRESULT(UserItem& user)>;
  using Ended = std::function<void()>;

  // fetch must stay usable while a run may still be in it (the program's service client does).
  // ended, when given, is the last thing each run's thread does, after running() turned false (so
  // that a thread waiting for the run can be woken); it must stay callable as long as fetch.
  explicit AvatarWorker(Fetch fetch, Ended ended = {});
  // Stops a run without waiting for it.
  ~AvatarWorker();
  AvatarWorker(const AvatarWorker&) = delete;
  AvatarWorker& operator=(const AvatarWorker&) = delete;

  // S_OK without a run when images are off or rows has no rows. Otherwise starts a run over rows;
  // a run that is still going starts over with rows from the first row instead, so that one list
  // never has two runs writing the same files. E_FAIL when no thread can be started.
  HRESULT start(std::shared_ptr<AvatarRows> rows, bool imagesOn);
  // The run ends after the row it is at; it redraws nothing more. Returns at once.
  void stop();
  bool running() const;
  // Waits until no run is left, at most timeout; true when none is.
  bool waitUntilIdle(std::chrono::milliseconds timeout) const;

 private:
  struct State {
    State(Fetch f, Ended e) : fetch(std::move(f)), ended(std::move(e)) {}
    const Fetch fetch;
    const Ended ended;
    mutable std::mutex mutex;  // guards the fields below
    mutable std::condition_variable idle;
    std::shared_ptr<AvatarRows> rows;
    bool running = false;
    bool stopping = false;
    bool startOver = false;
  };

  static void run(const std::shared_ptr<State>& state);
  static bool walkRows(State& state, AvatarRows& rows);
  static bool redrawArrived(const State& state, AvatarRows& rows, std::vector<ArrivedRow>& arrived);
  static bool interrupted(const State& state);

  std::shared_ptr<State> state_;
};
