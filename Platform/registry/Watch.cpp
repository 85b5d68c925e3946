// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/registry/Watch.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/registry/Key.h"

namespace registry {
namespace {

// Once in the table only present and last change, so a poll reads the other fields without the
// lock.
struct Watcher {
  Root root;
  std::u16string keyPath;
  std::u16string valueName;
  WatchCondition condition;
  std::function<void()> callback;
  bool present = false;  // guarded by Watchers::mutex, as is last
  RawValue last;
};

struct Watchers {
  std::mutex mutex;
  std::map<WatchHandle, std::shared_ptr<Watcher>> byHandle;
  // Lets pollWatchers return without taking the mutex when nothing is watched.
  std::atomic<std::size_t> count{0};
  WatchHandle next = 1;
};

Watchers& watchers() {
  static Watchers instance;
  return instance;
}

// Failing to open the key and failing to query the value both give false, which the watcher counts
// as absent.
bool readCurrent(const Watcher& w, RawValue& value) {
  Key key;
  return SUCCEEDED(key.open(w.root, w.keyPath)) && SUCCEEDED(key.queryRaw(w.valueName, value));
}

// Joins little-endian byte pairs up to the first zero unit and ignores an odd last byte: 41 00 42
// 00 00 00 gives "AB".
std::u16string asText(const RawValue& v) {
  std::u16string s;
  for (std::size_t i = 0; i + 1 < v.bytes.size(); i += 2) {
    const auto c = static_cast<char16_t>(v.bytes[i] | v.bytes[i + 1] << 8);
    if (c == 0) break;
    s.push_back(c);
  }
  return s;
}

bool isText(ValueType t) { return t == ValueType::Sz || t == ValueType::ExpandSz; }

// -1, 0 or 1 as value compares with the target; false when they cannot be compared.
bool order(const WatchCondition& c, const RawValue& value, int& result) {
  if (c.target.type == ValueType::Dword) {
    if (value.type != ValueType::Dword || value.bytes.size() != 4 || c.target.bytes.size() != 4) {
      return false;
    }
    auto number = [&](const std::vector<std::uint8_t>& b) {
      // The lowest byte comes first, so 01 02 00 00 reads as 513, and a mask of 0xFF leaves 1.
      const std::uint32_t n =
          b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
      return c.mask ? (n & c.mask) : n;
    };
    const std::uint32_t a = number(value.bytes), t = number(c.target.bytes);
    result = a < t ? -1 : a > t ? 1 : 0;
    return true;
  }
  if (isText(c.target.type)) {
    if (!isText(value.type)) return false;
    const int r = asText(value).compare(asText(c.target));
    result = r < 0 ? -1 : r > 0 ? 1 : 0;
    return true;
  }
  return false;
}

bool conditionHolds(const WatchCondition& c, bool present, const RawValue& value) {
  if (c.compare == Compare::AnyChange) return true;
  int r = 0;
  // An absent value, or one whose type does not compare with the target's, stops here, so even
  // NotEqual is false for it.
  if (!present || !order(c, value, r)) return false;
  switch (c.compare) {
    case Compare::Equal:
      return r == 0;
    case Compare::NotEqual:
      return r != 0;
    case Compare::Greater:
      return r > 0;
    case Compare::GreaterOrEqual:
      return r >= 0;
    case Compare::Less:
      return r < 0;
    case Compare::LessOrEqual:
      return r <= 0;
    default:
      return false;
  }
}

// One round over all watchers.
void pollOnce() {
  Watchers& all = watchers();
  std::vector<std::pair<WatchHandle, std::shared_ptr<Watcher>>> list;
  {
    std::lock_guard lock(all.mutex);
    list.assign(all.byHandle.begin(), all.byHandle.end());
  }
  std::vector<std::pair<WatchHandle, std::shared_ptr<Watcher>>> due;
  for (auto& [handle, w] : list) {
    RawValue now;
    const bool present = readCurrent(*w, now);
    std::lock_guard lock(all.mutex);
    // Comparing and updating under one lock means that when two threads read the same change, only
    // the first to get here reports it.
    const bool same = present == w->present &&
                      (!present || (now.type == w->last.type && now.bytes == w->last.bytes));
    if (same) continue;
    // The new contents are remembered even when the condition fails: with Greater than 5, going
    // from 3 to 7 and from 7 to 9 both report, while 9 to 4 is only recorded.
    w->present = present;
    w->last = now;
    if (conditionHolds(w->condition, present, now)) due.emplace_back(handle, w);
  }
  for (auto& [handle, w] : due) {
    {
      std::lock_guard lock(all.mutex);
      // An earlier callback or another thread may have closed this watcher since it was found due.
      if (!all.byHandle.count(handle)) continue;
    }
    w->callback();
  }
}

thread_local bool tlsPolling = false;
thread_local bool tlsPending = false;

}  // namespace

HRESULT watchValue(Root root, std::u16string_view keyPath, std::u16string_view valueName,
                   const WatchCondition& condition, std::function<void()> callback,
                   WatchHandle& handle) {
  if (!callback) return E_INVALIDARG;
  auto w = std::make_shared<Watcher>();
  w->root = root;
  w->keyPath = keyPath;
  w->valueName = valueName;
  w->condition = condition;
  w->callback = std::move(callback);
  // Read before the watcher is in the table, so no lock is needed; contents written after this
  // read differ from last and show up in a later poll.
  w->present = readCurrent(*w, w->last);
  Watchers& all = watchers();
  std::lock_guard lock(all.mutex);
  handle = all.next++;
  all.byHandle.emplace(handle, std::move(w));
  all.count = all.byHandle.size();
  return S_OK;
}

HRESULT closeWatch(WatchHandle handle) {
  Watchers& all = watchers();
  std::lock_guard lock(all.mutex);
  if (all.byHandle.erase(handle) == 0) return E_INVALIDARG;
  all.count = all.byHandle.size();
  return S_OK;
}

void pollWatchers() {
  if (watchers().count == 0) return;
  // A callback that writes a watched value is seen by the next round, not by a nested poll.
  if (tlsPolling) {
    tlsPending = true;
    return;
  }
  tlsPolling = true;
  // Callbacks that keep changing watched values could loop forever; after eight rounds the
  // remaining changes wait for the next poll.
  constexpr int kMaxRounds = 8;
  for (int round = 0; round < kMaxRounds; ++round) {
    tlsPending = false;
    pollOnce();
    if (!tlsPending) break;
  }
  tlsPolling = false;
}

WatchCondition anyChange() { return WatchCondition{}; }

WatchCondition stringGreaterThan(std::u16string_view target) {
  WatchCondition c;
  c.compare = Compare::Greater;
  c.target.type = ValueType::Sz;
  for (char16_t ch : target) {
    c.target.bytes.push_back(static_cast<std::uint8_t>(ch & 0xFF));
    c.target.bytes.push_back(static_cast<std::uint8_t>(ch >> 8));
  }
  c.target.bytes.insert(c.target.bytes.end(), {0, 0});
  return c;
}

namespace detail {
void valuesChanged() { pollWatchers(); }
}  // namespace detail

}  // namespace registry
