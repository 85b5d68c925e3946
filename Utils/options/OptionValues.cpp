// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/options/OptionValues.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>

namespace options {

namespace {

constexpr std::array<std::int32_t, 7> kThemes = {0, 1, 2, 3, 4, 5, 6};
constexpr std::array<std::int32_t, 4> kTweets = {20, 50, 100, 200};
constexpr std::array<std::int32_t, 6> kRefreshMinutes = {0, 2, 5, 15, 30, 60};
// The stored view of each startup choice.
constexpr std::array<std::int32_t, 4> kStartupStored = {1, 2, 3, 5};
constexpr std::int16_t kDefaultRefresh = 15;

}  // namespace

// For 10 minutes among 0, 2, 5, 15, 30, 60, both 5 and 15 are 5 away, and the later one, index 3,
// wins.
int nearestIndex(std::span<const std::int32_t> values, std::int32_t value) {
  assert(!values.empty());  // every choice list offers something
  int best = 0;
  for (int i = 1; i < static_cast<int>(values.size()); ++i) {
    // The subtraction is done in 64 bits because a stored value near the 32-bit limits would
    // overflow it.
    const std::int64_t distance = std::llabs(std::int64_t{values[i]} - value);
    const std::int64_t bestDistance = std::llabs(std::int64_t{values[best]} - value);
    if (distance <= bestDistance) best = i;
  }
  return best;
}

// The list draws 11 and 12 points for 1 and 2 and 10 points for any other value, so that is what
// the page shows; a nearest value would show, and on OK store, a size the list never drew.
int fontChoice(std::int32_t font) { return font == 1 || font == 2 ? font : 0; }

int themeChoice(std::int32_t theme) { return nearestIndex(kThemes, theme); }

int namesChoice(std::int32_t showScreenNames) { return showScreenNames != 0 ? 1 : 0; }

int tweetsChoice(std::int32_t tweets) { return nearestIndex(kTweets, tweets); }

// No value for an index outside the table, which leaves the fallback to the caller.
std::optional<std::int32_t> tweetsFromChoice(int choice) {
  if (choice < 0 || choice >= static_cast<int>(kTweets.size())) return std::nullopt;
  return kTweets[static_cast<std::size_t>(choice)];
}

// As the program picks the first view: 2 mentions, 3 or 4 messages, 5 favorites, anything else the
// friends timeline.
int startupChoice(std::int32_t startup) {
  switch (startup) {
    case 2:
      return 1;
    case 3:
    case 4:
      return 2;
    case 5:
      return 3;
    default:
      return 0;
  }
}

// An index outside the table stores 1. Choice 3 stores 5, and choice 2 stores 3, never 4.
std::int32_t startupFromChoice(int choice) {
  if (choice < 0 || choice >= static_cast<int>(kStartupStored.size())) return kStartupStored[0];
  return kStartupStored[static_cast<std::size_t>(choice)];
}

int refreshChoice(std::int32_t minutes) { return nearestIndex(kRefreshMinutes, minutes); }

// An index outside the table stores 15 minutes, not 0, which would mean off.
std::int16_t refreshFromChoice(int choice) {
  if (choice < 0 || choice >= static_cast<int>(kRefreshMinutes.size())) return kDefaultRefresh;
  return static_cast<std::int16_t>(kRefreshMinutes[static_cast<std::size_t>(choice)]);
}

// The order is reversed: a nonzero setting is the first row.
int retweetChoice(std::int32_t legacyRT) { return legacyRT != 0 ? 0 : 1; }

}  // namespace options
