// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mutes of one account, kept in the settings below "<settings key>\Mutes\<account>": one
// string value per kind (named by muteKindName) holding the kind's values one per line. Every
// change is written at once. Lists that show statuses listen for changes, so that a mute added or
// removed takes effect on the rows already on screen; the statuses themselves stay in their
// stores and cache files.
//
// The list is changed and read on the user-interface thread; filter() is the one call for other
// threads, and hands out a filter that the next change replaces but never alters.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "Exe/timeline/MuteFilter.h"
#include "Exe/timeline/MuteKind.h"
#include "Platform/base/Result.h"

class MuteList {
 public:
  using Listener = std::function<void()>;

  MuteList();
  ~MuteList();
  MuteList(const MuteList&) = delete;
  MuteList& operator=(const MuteList&) = delete;

  // The settings key of account's mutes; empty for a name that names no single key (empty, longer
  // than 255 characters or holding a backslash).
  static std::u16string KeyPath(std::u16string_view account);

  // Reads account's mutes (none stored: an empty list). E_INVALIDARG for a name KeyPath refuses,
  // which leaves the list empty and without an account. Listeners are told.
  HRESULT Load(std::u16string_view account);
  // Forgets the account and its mutes (sign-out); listeners are told.
  void Clear();
  const std::u16string& account() const { return account_; }

  // Adds value (trimmed; a user's "@" and a tag's "#" dropped) and writes the kind: S_FALSE when it
  // is there already in any letter case, E_INVALIDARG when nothing is left of it, a word or tag holds
  // no word, or it holds a line break, E_FAIL without an account or when the settings cannot be written (nothing changes).
  HRESULT Add(MuteKind kind, std::u16string_view value);
  // S_FALSE when it is not there.
  HRESULT Remove(MuteKind kind, std::u16string_view value);
  bool Contains(MuteKind kind, std::u16string_view value) const;
  const std::vector<std::u16string>& Values(MuteKind kind) const;

  // Any thread: the filter of the mutes as they are now.
  std::shared_ptr<const MuteFilter> filter() const;

  // Called on the user-interface thread after every change; the id removes it again.
  std::size_t Listen(Listener listener);
  void StopListening(std::size_t id);

  // The value as it is stored: what Add keeps of it.
  static std::u16string Normalised(MuteKind kind, std::u16string_view value);

 private:
  HRESULT write(MuteKind kind, const std::vector<std::u16string>& values) const;
  void changed();

  std::u16string account_;
  MuteFilter::Values values_;
  mutable std::mutex filterLock_;  // guards filter_ only
  std::shared_ptr<const MuteFilter> filter_;
  std::map<std::size_t, Listener> listeners_;
  std::size_t nextListener_ = 1;
};
