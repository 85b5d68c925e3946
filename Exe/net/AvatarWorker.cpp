// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/net/AvatarWorker.h"

#include <system_error>
#include <thread>

#include "Exe/timeline/UserItem.h"

AvatarWorker::AvatarWorker(Fetch fetch, Ended ended)
    : state_(std::make_shared<State>(std::move(fetch), std::move(ended))) {}

AvatarWorker::~AvatarWorker() { stop(); }

HRESULT AvatarWorker::start(std::shared_ptr<AvatarRows> rows, bool imagesOn) {
  if (!imagesOn || !rows || rows->rowCount() == 0) return S_OK;
  std::lock_guard<std::mutex> guard(state_->mutex);
  state_->rows = std::move(rows);
  state_->stopping = false;
  if (state_->running) {
    state_->startOver = true;
    return S_OK;
  }
  try {
    std::thread([state = state_] {
      run(state);
      if (state->ended) state->ended();
    }).detach();
  } catch (const std::system_error&) {
    state_->rows.reset();
    return E_FAIL;
  }
  state_->running = true;
  return S_OK;
}

void AvatarWorker::stop() {
  std::lock_guard<std::mutex> guard(state_->mutex);
  state_->stopping = true;
  state_->startOver = false;
}

bool AvatarWorker::running() const {
  std::lock_guard<std::mutex> guard(state_->mutex);
  return state_->running;
}

bool AvatarWorker::waitUntilIdle(std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(state_->mutex);
  return state_->idle.wait_for(lock, timeout, [this] { return !state_->running; });
}

void AvatarWorker::run(const std::shared_ptr<State>& state) {
  for (;;) {
    std::shared_ptr<AvatarRows> rows;
    {
      std::lock_guard<std::mutex> guard(state->mutex);
      if (!state->stopping) {
        state->startOver = false;
        rows = state->rows;
      }
    }
    if (rows && walkRows(*state, *rows) && !interrupted(*state)) rows->paintNow();
    std::lock_guard<std::mutex> guard(state->mutex);
    if (state->startOver && !state->stopping) continue;
    state->running = false;
    state->rows.reset();
    state->idle.notify_all();
    return;
  }
}

// One pass over the rows; true when a row was redrawn.
bool AvatarWorker::walkRows(State& state, AvatarRows& rows) {
  bool redrawn = false;
  for (std::size_t row = 0; !interrupted(state) && row < rows.rowCount(); ++row) {
    std::shared_ptr<UserItem> user = rows.rowUser(row);
    if (!user) break;
    if (!user->avatarPath().empty() || FAILED(state.fetch(*user))) continue;
    if (interrupted(state)) break;
    rows.redrawRow(row);
    redrawn = true;
  }
  return redrawn;
}

bool AvatarWorker::interrupted(const State& state) {
  std::lock_guard<std::mutex> guard(state.mutex);
  return state.stopping || state.startOver;
}
