// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/options/OptionValues.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>

namespace options {

namespace {

constexpr std::array<std::int32_t, 3> kFonts = {0, 1, 2};
constexpr std::array<std::int32_t, 7> kThemes = {0, 1, 2, 3, 4, 5, 6};
constexpr std::array<std::int32_t, 4> kTweets = {20, 50, 100, 200};
constexpr std::array<std::int32_t, 6> kRefreshMinutes = {0, 2, 5, 15, 30, 60};
// The stored view of each startup choice; 4 (sent messages) shows as the messages choice too.
constexpr std::array<std::int32_t, 5> kStartupValues = {1, 2, 3, 4, 5};
constexpr std::array<int, 5> kStartupChoiceOf = {0, 1, 2, 2, 3};
constexpr std::array<std::int32_t, 4> kStartupStored = {1, 2, 3, 5};
constexpr std::int16_t kDefaultRefresh = 15;

}  // namespace

int nearestIndex(std::span<const std::int32_t> values, std::int32_t value) {
  assert(!values.empty());  // every choice list offers something
  int best = 0;
  for (int i = 1; i < static_cast<int>(values.size()); ++i) {
    const std::int64_t distance = std::llabs(std::int64_t{values[i]} - value);
    const std::int64_t bestDistance = std::llabs(std::int64_t{values[best]} - value);
    if (distance <= bestDistance) best = i;
  }
  return best;
}

int fontChoice(std::int32_t font) { return nearestIndex(kFonts, font); }

int themeChoice(std::int32_t theme) { return nearestIndex(kThemes, theme); }

int namesChoice(std::int32_t showScreenNames) { return showScreenNames != 0 ? 1 : 0; }

int tweetsChoice(std::int32_t tweets) { return nearestIndex(kTweets, tweets); }

std::optional<std::int32_t> tweetsFromChoice(int choice) {
  if (choice < 0 || choice >= static_cast<int>(kTweets.size())) return std::nullopt;
  return kTweets[static_cast<std::size_t>(choice)];
}

int startupChoice(std::int32_t startup) {
  return kStartupChoiceOf[static_cast<std::size_t>(nearestIndex(kStartupValues, startup))];
}

std::int32_t startupFromChoice(int choice) {
  if (choice < 0 || choice >= static_cast<int>(kStartupStored.size())) return kStartupStored[0];
  return kStartupStored[static_cast<std::size_t>(choice)];
}

int refreshChoice(std::int32_t minutes) { return nearestIndex(kRefreshMinutes, minutes); }

std::int16_t refreshFromChoice(int choice) {
  if (choice < 0 || choice >= static_cast<int>(kRefreshMinutes.size())) return kDefaultRefresh;
  return static_cast<std::int16_t>(kRefreshMinutes[static_cast<std::size_t>(choice)]);
}

int retweetChoice(std::int32_t legacyRT) { return legacyRT != 0 ? 0 : 1; }

}  // namespace options
