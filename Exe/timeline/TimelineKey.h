// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key of a tag, group or search timeline: what the user typed or tapped, made into the form
// the server is asked with, and the part of the cache file's name that stands for it.
#include <optional>
#include <string>
#include <string_view>

#include "Exe/timeline/TimelineKind.h"

// The longest key taken, in characters.
inline constexpr std::size_t kMaxTimelineKey = 140;

// The key as typed, without the spaces around it; a tag without its "#" and a group without its
// "!" (tags and groups are one word, so one with a space inside is refused). None for an empty or
// too long key, or a kind without keys.
std::optional<std::u16string> TimelineKeyOf(TimelineKind kind, std::u16string_view typed);

// A file-name part that stands for key alone: ASCII letters and digits as they are, every other
// byte of its UTF-8 form as "%XX", so that no typed text can reach outside the cache folder or
// name another file. A part longer than maxChars is cut and ends in a hash of the whole key.
std::u16string EncodedTimelineKey(std::u16string_view key, std::size_t maxChars);
