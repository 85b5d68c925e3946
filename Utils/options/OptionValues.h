// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the option pages show a stored setting as a choice and store a choice back. A stored value
// that no choice offers (edited by hand, or left by an older version) is shown as the nearest
// choice, so a page always opens on something the user can keep; a choice is only ever stored as
// one of the values the page offers.
#include <cstdint>
#include <optional>
#include <span>

namespace options {

// The index of the value in values nearest to value; a tie goes to the larger value. values is
// sorted ascending and not empty.
int nearestIndex(std::span<const std::int32_t> values, std::int32_t value);

// Text size: 0 small, 1 medium, 2 large.
int fontChoice(std::int32_t font);
// Colour theme: 0 to 6.
int themeChoice(std::int32_t theme);
// Names in the list: 0 display names, 1 screen names.
int namesChoice(std::int32_t showScreenNames);
// Items per request: 20, 50, 100, 200.
int tweetsChoice(std::int32_t tweets);
std::optional<std::int32_t> tweetsFromChoice(int choice);
// The view after sign-in: friends (1), mentions (2), direct messages (3, or 4 for the sent ones),
// favorites (5).
int startupChoice(std::int32_t startup);
std::int32_t startupFromChoice(int choice);
// Minutes between background checks: off (0), 2, 5, 15, 30, 60.
int refreshChoice(std::int32_t minutes);
std::int16_t refreshFromChoice(int choice);
// Retweet style: 0 quoted "RT" status (LegacyRT 1), 1 the service's retweet (LegacyRT 0).
int retweetChoice(std::int32_t legacyRT);

}  // namespace options
