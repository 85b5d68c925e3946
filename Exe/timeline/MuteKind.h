// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four kinds of thing a user can mute. The numbers order the kinds in lists and name them in
// the settings; they never change.
#include <array>
#include <optional>
#include <string_view>

enum class MuteKind : int {
  User = 0,     // a screen name, without "@"
  Word = 1,     // a word or a phrase of whole words
  Hashtag = 2,  // a tag, without "#"
  Program = 3,  // the posting application's name (a status's source)
};

inline constexpr std::array<MuteKind, 4> kMuteKinds = {MuteKind::User, MuteKind::Word,
                                                       MuteKind::Hashtag, MuteKind::Program};

// The kind's name in the settings and on the command line: "user", "word", "tag", "program".
std::u16string_view muteKindName(MuteKind kind);
std::optional<MuteKind> muteKindNamed(std::u16string_view name);
