// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a timeline store learns the mention text of the signed-in user ("@" followed by the user
// name), so that it can mark the entries that mention the user. None while nobody is signed in.
#include <optional>
#include <string>

class MentionSource {
 public:
  virtual ~MentionSource() = default;
  virtual std::optional<std::u16string> mention() const = 0;
};
