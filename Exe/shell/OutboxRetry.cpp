// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/shell/OutboxRetry.h"

#include <algorithm>
#include <utility>

#include "Platform/registry/StateStore.h"
#include "Platform/ui/Window.h"

OutboxRetry::OutboxRetry(Deliver deliver, outbox::OutboxStore store)
    : deliver_(std::move(deliver)), store_(std::move(store)) {}

OutboxRetry::~OutboxRetry() {
  Detach();
  *alive_ = false;
  Join();
  std::fill(password_.begin(), password_.end(), u'\0');
}

unsigned OutboxRetry::DelayMilliseconds(int attempt) {
  unsigned delay = kFirstDelayMilliseconds;
  for (int i = 0; i < attempt && delay < kMaxDelayMilliseconds; ++i) delay *= 2;
  return std::min(delay, kMaxDelayMilliseconds);
}

// Without NetworkManager the count is not there, which reads as connected.
bool OutboxRetry::Connected() {
  std::uint32_t count = 0;
  const HRESULT hr =
      registry::state::getDword(registry::Root::LocalMachine, registry::state::kConnectionsKey,
                                registry::state::kConnectionsCount, count);
  return FAILED(hr) || count > 0;
}

void OutboxRetry::Attach(WindowHandle window, std::function<void()> changed) {
  window_ = window;
  changed_ = std::move(changed);
  registry::watchValue(
      registry::Root::LocalMachine, registry::state::kConnectionsKey,
      registry::state::kConnectionsCount, registry::anyChange(),
      [alive = alive_, this] {
        ui::postToUiThread([alive, this] {
          if (*alive && Connected()) RetryNow();
        });
      },
      connectionWatch_);
}

void OutboxRetry::Detach() {
  if (connectionWatch_ != 0) registry::closeWatch(connectionWatch_);
  connectionWatch_ = 0;
  if (window_) ui::killTimer(window_, kTimerId);
  scheduled_ = 0;
  window_ = nullptr;
}

void OutboxRetry::SignedIn(std::u16string user, std::u16string password, std::u16string service) {
  Join();
  std::fill(password_.begin(), password_.end(), u'\0');
  user_ = std::move(user);
  password_ = std::move(password);
  service_ = std::move(service);
  attempt_ = 0;
  if (window_) ui::killTimer(window_, kTimerId);
  scheduled_ = 0;
  if (!user_.empty() && !Waiting().empty()) RetryNow();
}

void OutboxRetry::Queued(std::u16string_view sinceId) {
  for (outbox::QueuedPost& post : Waiting()) {
    if (!post.sinceId.empty() || sinceId.empty()) continue;
    post.sinceId = sinceId;
    store_.Replace(post);
  }
  attempt_ = 0;
  Schedule();
}

std::vector<outbox::QueuedPost> OutboxRetry::Waiting() const {
  if (user_.empty()) return {};
  std::vector<outbox::QueuedPost> posts = store_.List(user_);
  std::erase_if(posts, [this](const outbox::QueuedPost& post) { return post.service != service_; });
  return posts;
}

void OutboxRetry::Schedule() {
  if (!window_ || user_.empty()) return;
  const unsigned delay = DelayMilliseconds(attempt_);
  if (!ui::setTimer(window_, kTimerId, delay)) return;
  scheduled_ = delay;
}

bool OutboxRetry::OnTimer(std::uintptr_t id) {
  if (id != kTimerId) return false;
  RetryNow();
  return true;
}

void OutboxRetry::RetryNow() {
  if (window_) ui::killTimer(window_, kTimerId);
  scheduled_ = 0;
  if (user_.empty()) return;
  if (running_.load()) {
    again_ = true;
    return;
  }
  Join();
  std::vector<std::string> names;
  for (const outbox::QueuedPost& post : Waiting()) {
    if (post.refusal.empty()) names.push_back(post.name);
  }
  if (names.empty()) return;
  running_.store(true);
  worker_ = std::thread([this, alive = alive_, names = std::move(names), user = user_,
                         password = password_]() mutable {
    bool unreachable = false;
    for (const std::string& name : names) {
      if (!*alive) break;
      if (deliver_(user, password, name) == S_FALSE) {
        unreachable = true;  // the others would meet the same
        break;
      }
    }
    std::fill(password.begin(), password.end(), u'\0');
    ui::postToUiThread([this, alive, unreachable] {
      if (*alive) RoundEnded(unreachable);
    });
  });
}

// The round's flag is cleared here, on the thread that starts rounds, so no new round can start
// between the worker's end and this report.
HRESULT OutboxRetry::SendOne(const std::string& name, std::u16string& refusal) {
  refusal.clear();
  // A round may be sending this very post; two sends at once could post it twice.
  Join();
  if (user_.empty() || !store_.Load(name)) return E_INVALIDARG;
  const HRESULT hr = deliver_(user_, password_, name);
  if (FAILED(hr)) {
    if (const auto post = store_.Load(name)) refusal = post->refusal;
  }
  if (changed_) changed_();
  return hr;
}

void OutboxRetry::RoundEnded(bool unreachable) {
  Join();
  running_.store(false);
  attempt_ = unreachable ? attempt_ + 1 : 0;
  if (changed_) changed_();
  if (std::exchange(again_, false)) {
    RetryNow();
  } else if (unreachable) {
    Schedule();
  }
}

void OutboxRetry::Join() {
  if (worker_.joinable()) worker_.join();
}
