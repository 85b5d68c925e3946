// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/net/AvatarWorker.h"

#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "Exe/timeline/UserItem.h"

AvatarWorker::AvatarWorker(Fetch fetch, Ended ended)
    : state_(std::make_shared<State>(std::move(fetch), std::move(ended))) {}

AvatarWorker::~AvatarWorker() { stop(); }

HRESULT AvatarWorker::start(std::shared_ptr<AvatarRows> rows, bool imagesOn) {
  if (!imagesOn || !rows || rows->users().empty()) return S_OK;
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
    // Decided under the same lock that clears running: a concurrent start either has its startOver
    // seen here or finds running false and makes a new thread, so its rows are not lost.
    if (state->startOver && !state->stopping) continue;
    state->running = false;
    state->rows.reset();
    state->idle.notify_all();
    return;
  }
}

namespace {

// Rows whose pictures arrived are redrawn together, at most this often: pictures found in the
// cache arrive faster than a row can be handed over and drawn, one that is downloaded still shows
// as soon as the next batch goes.
constexpr auto kRedrawInterval = std::chrono::milliseconds(50);

}  // namespace

// One pass over the rows, asked for once; true when a row was redrawn. A long timeline holds many
// statuses of the same few people: the picture one row's fetch found serves every later row of
// the same picture address, so the cache is looked at once per address, not once per row.
bool AvatarWorker::walkRows(State& state, AvatarRows& rows) {
  const std::vector<std::shared_ptr<UserItem>> users = rows.users();
  std::unordered_map<std::u16string, std::u16string> found;  // picture address -> its file
  std::vector<ArrivedRow> arrived;
  bool redrawn = false;
  auto lastRedraw = std::chrono::steady_clock::now();
  for (std::size_t row = 0; !interrupted(state) && row < users.size(); ++row) {
    const std::shared_ptr<UserItem>& user = users[row];
    if (!user) break;
    if (!user->avatarPath().empty()) continue;
    const std::u16string& address = user->profileImageUrl();
    if (const auto known = found.find(address); known != found.end()) {
      user->setAvatarPath(known->second);
    } else if (FAILED(state.fetch(*user))) {
      continue;
    } else if (std::u16string path = user->avatarPath(); !path.empty() && !address.empty()) {
      found.emplace(address, std::move(path));
    }
    arrived.push_back({row, user});
    if (std::chrono::steady_clock::now() - lastRedraw < kRedrawInterval) continue;
    if (!redrawArrived(state, rows, arrived)) return redrawn;
    redrawn = true;
    lastRedraw = std::chrono::steady_clock::now();
  }
  if (!arrived.empty() && redrawArrived(state, rows, arrived)) redrawn = true;
  return redrawn;
}

// False, redrawing nothing, once the run was told to stop or start over.
bool AvatarWorker::redrawArrived(const State& state, AvatarRows& rows,
                                 std::vector<ArrivedRow>& arrived) {
  if (interrupted(state)) return false;
  rows.redrawRows(arrived);
  arrived.clear();
  return true;
}

bool AvatarWorker::interrupted(const State& state) {
  std::lock_guard<std::mutex> guard(state.mutex);
  return state.stopping || state.startOver;
}
