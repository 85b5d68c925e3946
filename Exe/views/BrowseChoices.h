// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one account keeps of the Browse menu, below its account key ("...\Accts\<user>\Browse"):
// the kinds its server has been found not to answer (their entries stay greyed), and the tag,
// group and search timelines the user pinned to the menu, in the order they were pinned. The
// state goes with the account when it is deleted.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Exe/timeline/TimelineKind.h"
#include "Platform/base/Result.h"

class BrowseChoices {
 public:
  static constexpr std::size_t kMaxPins = 10;

  struct Pin {
    TimelineKind kind = TimelineKind::None;
    std::u16string key;
    bool operator==(const Pin&) const = default;
  };

  // userName: the signed-in account; without one (or one that names no account key) nothing is
  // read or kept, every kind counts as answered and nothing is pinned.
  explicit BrowseChoices(std::optional<std::u16string> userName);

  bool answered(TimelineKind kind) const;
  HRESULT markNotAnswered(TimelineKind kind);

  std::vector<Pin> pins() const;
  bool pinned(const Pin& pin) const;
  // S_FALSE when it is pinned already; E_FAIL when kMaxPins are, or it cannot be kept.
  HRESULT pin(const Pin& pin);
  // S_FALSE when it was not pinned.
  HRESULT unpin(const Pin& pin);

 private:
  std::u16string keyPath() const;
  HRESULT savePins(const std::vector<Pin>& pins);

  std::optional<std::u16string> userName_;
};
